// The column of wand boxes on the open inventory screen: each wand of the quick inventory with its
// name, picture, two settings and the row of its cards.
#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "component_updators/items/item_names.h"
#include "components/items/item_component.h"
#include "components/wands/ability_component.h"
#include "game_utils/actionscript/sprite.h"
#include "ui/game_log.h"
#include "ui/imgui_context.h"
#include "ui/imgui_draw_queue.h"
#include "ui/inventory/inventory_grid.h"
#include "ui/inventory/inventory_gui_frame.h"
#include "ui/inventory/inventory_gui_settings.h"
#include "ui/inventory/inventory_moves.h"
#include "ui/inventory/item_tooltip.h"

#include <algorithm>

namespace {

constexpr const char* kInactiveOverlay = "data/ui_gfx/inventory_large/inventory_box_inactive_overlay.png";
constexpr const char* kFrameImage = "data/ui_gfx/decorations/9piece0.png";
constexpr const char* kFrameGrayImage = "data/ui_gfx/decorations/9piece0_gray.png";
constexpr float kPictureScale = 2.0f;
// Just above the game log's lines: the column reaches down to where the log writes, and a box must
// cover the lines behind it rather than have them run through its texts.
constexpr float kFrameDepth = kGameLogTextDepth - 0.5f;
// The nine-piece frame's border lies outside its rectangle: a third of the 24-pixel image.
constexpr float kFrameBorder = 8.0f;
constexpr float kBoxGap = 2.5f; // between the frames of neighbouring boxes

GuiVec2 PictureSize(const std::string& file)
{
    as::Sprite* sprite = GetGuiImage(file);
    const GuiVec2 size = sprite ? sprite->GetTextureSize() : GuiVec2{0.0f, 0.0f};
    return {size.x * kPictureScale, size.y * kPictureScale};
}

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

void DrawSettings(ImGuiContext& gui, const AbilityComponent& ability, float label_x, float y)
{
    const float value_x = label_x + 70.0f + GetInventoryGuiSettings().wand_info_offset1;
    const kuvo::CColorFloat colour = gui.GetTheme().text_colour;
    gui.Text(1, label_x, y + 13.0f, "$inventory_shuffle", 0, 0.0f, 1.0f, ImGuiFontRef{}, colour);
    gui.Text(1, value_x, y + 13.0f, ability.gun_config.shuffle_deck_when_empty ? "$menu_yes" : "$menu_no", 0,
             0.0f, 1.0f, ImGuiFontRef{}, colour);
    gui.Text(1, label_x, y + 21.0f, "$inventory_actionspercast", 0, 0.0f, 1.0f, ImGuiFontRef{}, colour);
    gui.Text(1, value_x, y + 21.0f, std::to_string(ability.gun_config.actions_per_round), 0, 0.0f, 1.0f,
             ImGuiFontRef{}, colour);
}

struct WandBox
{
    ZEF::Entity* wand = nullptr;
    std::string picture;
    GuiVec2 picture_size{0.0f, 0.0f};
    float x = 0.0f, y = 0.0f; // the title's place; the frame lies 5 units outside it
    float w = 0.0f, h = 0.0f; // the frame's width; the head's height (the frame is 30 taller)
    int n = 0;                // the cells of the wand's row
};

// Four wands' boxes are taller than a 360 units high GUI screen leaves them under the HUD bars: a column
// whose last frame would reach past the screen's bottom closes up until it ends the gap above it. The
// frames then overlap where their borders lie, but never so far that one reaches into its neighbour's
// box; a column too tall even so keeps that least spacing.
void FitColumnOnScreen(std::vector<WandBox>& boxes, float screen_height)
{
    if (boxes.size() < 2) {
        return;
    }
    const WandBox& last = boxes.back();
    const float over = last.y - 5.0f + last.h + 30.0f + kFrameBorder + kBoxGap - screen_height;
    if (over <= 0.0f) {
        return;
    }
    const float gap = std::max(kBoxGap - over / static_cast<float>(boxes.size() - 1), -kFrameBorder);
    for (size_t i = 1; i < boxes.size(); ++i) {
        const WandBox& above = boxes[i - 1];
        boxes[i].y = above.y + above.h + 30.0f + 2.0f * kFrameBorder + gap;
    }
}

std::vector<WandBox> LayOutWandBoxes(ZEF::EntityManager& manager, ZEF::Entity& quick, float screen_height)
{
    const InventoryGuiSettings& settings = GetInventoryGuiSettings();
    const float slot = static_cast<float>(GetInventoryGuiFrame().slot_size);
    std::vector<WandBox> boxes;
    float y = settings.bars_pos_y + slot + 15.0f;
    for (ZEF::Entity* wand : *quick.mChildren) {
        if (!IsWandWithSlots(manager, wand) || wand->mParent != &quick) {
            continue;
        }
        WandBox box;
        box.wand = wand;
        box.picture = GetItemUiSprite(manager, wand);
        box.picture_size = PictureSize(box.picture);
        box.x = settings.bars_pos_x + 5.0f;
        box.y = y;
        box.h = std::max(35.0f, box.picture_size.y + 18.0f);
        box.n = GetInventoryCapacity(manager, wand);
        box.w = settings.wand_info_offset1 + 110.0f +
                std::max(box.picture_size.x + 5.0f, std::max(0.0f, static_cast<float>(box.n - 5) * slot));
        boxes.push_back(box);
        y += box.h + 30.0f + 2.0f * kFrameBorder + kBoxGap;
    }
    FitColumnOnScreen(boxes, screen_height);
    return boxes;
}

void DrawWandBox(ImGuiContext& gui, const WandBox& box, bool can_edit)
{
    InventoryGuiFrame& frame = GetInventoryGuiFrame();
    ZEF::EntityManager& manager = *frame.manager;
    ZEF::Entity* wand = box.wand;
    const float x = box.x;
    const float y = box.y;
    const int n = box.n;
    if (n > 0 && manager.GetFirstComponentIncludingDisabled<ItemComponent>(wand)) {
        InventorySlotGridArgs row;
        row.id = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(wand));
        row.x = x;
        row.y = y + box.h;
        row.columns = n;
        row.container = wand;
        row.editable = true;
        row.item_flags = can_edit ? InventoryItemFlags::kDraggable : InventoryItemFlags::kNoHoverGrowth;
        row.grid_flags = 1;
        row.wand_row = true;
        const ImGuiWidgetResult grid = DrawInventoryItemSlot(gui, row);
        // The overlays cover the cells, whose pitch is the cell image's.
        const float pitch = grid.w / static_cast<float>(n);
        for (int i = 0; !can_edit && i < n; ++i) {
            gui.ImageFile(1, grid.x + static_cast<float>(i) * pitch, grid.y, kInactiveOverlay, 1.0f, -10.0f,
                          1.0f, ImGuiFlags::kNotClickable, 0.0f);
        }
    }
    const bool active = wand == frame.active_item;
    const ImGuiWidgetResult frame_box =
        gui.Image(1, x - 5.0f, y - 5.0f, box.w, box.h + 30.0f, active ? kFrameImage : kFrameGrayImage, 1.0f,
                  kFrameDepth, 1, "");
    gui.Text(1, x, y, Upper(GetItemDisplayName(manager, wand)), 0, 0.0f, 1.0f, ImGuiFontRef{},
             gui.GetTheme().text_colour);
    const auto* ability = manager.GetFirstComponentIncludingDisabled<AbilityComponent>(wand);
    if (ability && ability->use_gun_script) {
        gui.ImageFile(1, x, y + 13.0f, box.picture, 1.0f, 0.0f, kPictureScale, ImGuiFlags::kNotClickable,
                      0.0f);
        DrawSettings(gui, *ability, x + box.picture_size.x + 5.0f, y);
    }
    if (frame_box.hovered && !gui.IsDragActive()) {
        const float f = n >= 22 ? 0.75f : 1.1f;
        ItemTooltipArgs tooltip;
        tooltip.anchor = {frame_box.x + frame_box.w * f + 5.0f, frame_box.y};
        tooltip.item = wand;
        tooltip.offset = {8.0f, 32.0f};
        tooltip.box_flags = 1;
        tooltip.keep_on_screen = true;
        tooltip.compare_with = frame.active_item;
        DrawWandTooltip(gui, tooltip);
    }
}

} // namespace

void DrawInventoryBox(ImGuiContext& gui, bool can_edit)
{
    InventoryGuiFrame& frame = GetInventoryGuiFrame();
    if (!frame.manager || !frame.quick || !frame.quick->mChildren) {
        return;
    }
    // Every box is laid out before any row is drawn: a card dragged from one wand's row may be let go
    // in any box, and the row that handles the release must know them all.
    const std::vector<WandBox> boxes =
        LayOutWandBoxes(*frame.manager, *frame.quick, gui.GetVirtualScreenSize().y);
    frame.wand_boxes.clear();
    for (const WandBox& box : boxes) {
        frame.wand_boxes.push_back(
            {box.x - 5.0f, box.y - 5.0f, box.x - 5.0f + box.w, box.y - 5.0f + box.h + 30.0f});
    }
    for (const WandBox& box : boxes) {
        // A drop on an earlier row may have taken the wand elsewhere.
        if (box.wand->mParent == frame.quick) {
            DrawWandBox(gui, box, can_edit);
        }
    }
}
