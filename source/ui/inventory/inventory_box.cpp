// The column of wand boxes on the open inventory screen: each wand of the quick inventory with its
// name, picture, two settings and the row of its cards.
#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "component_updators/items/item_names.h"
#include "components/items/item_component.h"
#include "components/wands/ability_component.h"
#include "game_utils/actionscript/sprite.h"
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
constexpr float kFrameDepth = 100.0f;
// The nine-piece frame's border lies outside its rectangle: a third of the 24-pixel image.
constexpr float kFrameBorder = 8.0f;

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

} // namespace

void DrawInventoryBox(ImGuiContext& gui, bool can_edit)
{
    InventoryGuiFrame& frame = GetInventoryGuiFrame();
    if (!frame.manager || !frame.quick || !frame.quick->mChildren) {
        return;
    }
    ZEF::EntityManager& manager = *frame.manager;
    const InventoryGuiSettings& settings = GetInventoryGuiSettings();
    const float slot = static_cast<float>(frame.slot_size);
    float y = settings.bars_pos_y + slot + 15.0f;
    const float x = settings.bars_pos_x + 5.0f;
    const std::vector<ZEF::Entity*> wands = *frame.quick->mChildren;
    for (ZEF::Entity* wand : wands) {
        if (!IsWandWithSlots(manager, wand) || wand->mParent != frame.quick) {
            continue;
        }
        const std::string picture = GetItemUiSprite(manager, wand);
        const GuiVec2 picture_size = PictureSize(picture);
        const float h = std::max(35.0f, picture_size.y + 18.0f);
        const int n = GetInventoryCapacity(manager, wand);
        if (n > 0 && manager.GetFirstComponentIncludingDisabled<ItemComponent>(wand)) {
            InventorySlotGridArgs row;
            row.id = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(wand));
            row.x = x;
            row.y = y + h;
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
                gui.ImageFile(1, grid.x + static_cast<float>(i) * pitch, grid.y, kInactiveOverlay, 1.0f,
                              -10.0f, 1.0f, ImGuiFlags::kNotClickable, 0.0f);
            }
        }
        const float w = settings.wand_info_offset1 + 110.0f +
                        std::max(picture_size.x + 5.0f, std::max(0.0f, static_cast<float>(n - 5) * slot));
        const bool active = wand == frame.active_item;
        const ImGuiWidgetResult box =
            gui.Image(1, x - 5.0f, y - 5.0f, w, h + 30.0f, active ? kFrameImage : kFrameGrayImage, 1.0f,
                      kFrameDepth, 1, "");
        gui.Text(1, x, y, Upper(GetItemDisplayName(manager, wand)), 0, 0.0f, 1.0f, ImGuiFontRef{},
                 gui.GetTheme().text_colour);
        const auto* ability = manager.GetFirstComponentIncludingDisabled<AbilityComponent>(wand);
        if (ability && ability->use_gun_script) {
            gui.ImageFile(1, x, y + 13.0f, picture, 1.0f, 0.0f, kPictureScale, ImGuiFlags::kNotClickable,
                          0.0f);
            DrawSettings(gui, *ability, x + picture_size.x + 5.0f, y);
        }
        if (box.hovered && !gui.IsDragActive()) {
            const float f = n >= 22 ? 0.75f : 1.1f;
            ItemTooltipArgs tooltip;
            tooltip.anchor = {box.x + box.w * f + 5.0f, box.y};
            tooltip.item = wand;
            tooltip.offset = {8.0f, 32.0f};
            tooltip.box_flags = 1;
            tooltip.keep_on_screen = true;
            tooltip.compare_with = frame.active_item;
            DrawWandTooltip(gui, tooltip);
        }
        y += h + 30.0f + 2.0f * kFrameBorder + 2.5f;
    }
}
