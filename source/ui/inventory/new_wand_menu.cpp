/*
 * Lets a player choose what happens to a wand they want to pick up: take it, swap it for a carried
 * one or leave it. OpenNewWandPickMenu stores both entities as ids and asks for the pause;
 * DrawNewWandPickMenu then draws and handles one frame per call. The three blocks are drawn from
 * top to bottom and write the player's answer into one Choice, which is carried out after the last
 * of them. MenuState holds what must last between frames, such as the hovered wand, which the row
 * finds in one frame and the offered panel compares with in the next.
 */
#include "ui/inventory/new_wand_menu.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/message_types_items.h"
#include "component_updators/items/item_pick_up_rules.h"
#include "component_updators/items/item_pick_upper_system.h"
#include "component_updators/items/item_placement.h"
#include "component_updators/items/item_queries.h"
#include "components/items/inventory_gui_component.h"
#include "components/items/item_component.h"
#include "components/items/item_pick_upper_component.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "ui/imgui_context.h"
#include "ui/inventory/inventory_gui_frame.h"
#include "ui/inventory/inventory_gui_settings.h"
#include "ui/inventory/item_tooltip.h"
#include "ui/inventory/item_tooltip_rows.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kWandSlots = 4;
constexpr int kKeyE = 8;
constexpr int kKeyC = 6;
constexpr float kEmptyBoxSide = 118.0f;
constexpr float kRowGap = 5.0f;     // between neighbouring boxes of the wand row
constexpr float kThrowRise = 50.0f; // world units above the shoot position
constexpr float kWorldDim = 0.75f;
constexpr const char* kGrayFrame = "data/ui_gfx/decorations/9piece0_gray.png";
constexpr const char* kFrame = "data/ui_gfx/decorations/9piece0.png";
constexpr const char* kMessageFrame = "data/ui_gfx/decorations/3piece_important_msg.png";

// Entities are held as ids and not as pointers, since one may be killed between two frames; Live
// turns an id back into an entity or null. Id 0 stands for none. Opening the menu sets picker,
// wand and fade anew and leaves the scroll values as they were.
struct MenuState
{
    uint32_t picker = 0;
    uint32_t wand = 0;
    float fade = 0.0f;
    uint32_t hovered = 0;
    float row_scroll = 0.0f;
    int32_t last_scroll_target = -1;
};

MenuState& State()
{
    static MenuState state;
    return state;
}

// Gives null for id 0, for an id the registry no longer knows and for an entity already marked as
// killed, so callers need a single test.
ZEF::Entity* Live(uint32_t id)
{
    ZEF::Entity* entity = id ? EntityRegistry::GetEntity(id) : nullptr;
    return entity && !entity->IsKilled() ? entity : nullptr;
}

// The settings hold callbacks that may be unset; without this one the menu behaves as for keyboard
// and mouse.
bool Gamepad()
{
    const InventoryGuiSettings& s = GetInventoryGuiSettings();
    return s.gamepad_connected && s.gamepad_connected();
}

std::string Label(const std::function<std::string()>& label, const char* fallback)
{
    return label ? label() : fallback;
}

void ClosePause()
{
    const InventoryGuiSettings& s = GetInventoryGuiSettings();
    if (s.set_wand_choice_pause) {
        s.set_wand_choice_pause(false);
    }
}

// One frame's answer. done alone closes the menu without taking the wand, pick takes it, and
// chosen names the carried wand that has to make way for it.
struct Choice
{
    bool pick = false;
    bool done = false;
    ZEF::Entity* chosen = nullptr;
    // The pointer (or the gamepad focus) rests on the offered wand's panel.
    bool offered_hovered = false;
};

void TopBlock(ImGuiContext& gui, ZEF::Entity* wand, ZEF::Entity* picker, bool room, Choice& choice)
{
    MenuState& state = State();
    ZEF::EntityManager& manager = *GetInventoryGuiFrame().manager;
    const GuiVec2 screen = gui.GetVirtualScreenSize();
    gui.LayoutBegin(ImGuiLayoutKind::kVertical, screen.x / 2.0f, screen.y * 0.03f, 2.0f, 2.0f);
    // Covers a third of the remaining way each frame: 0, 0.33, 0.56, 0.70 and so on towards 1.
    state.fade += (1.0f - state.fade) / 3.0f;
    gui.PushStyle();
    gui.FadeIn(311, 0.1f, 0.0f, false);
    gui.Text(313, 0.0f, 0.0f, "$menu_newwand_title", ImGuiFlags::kCentreX, 0.0f, 1.0f, ImGuiFontRef{},
             gui.GetTheme().text_colour);
    gui.PopStyle();
    gui.LayoutAddVerticalSpacing();
    const auto* picker_part = manager.GetFirstComponent<ItemPickUpperComponent>(picker);
    const GuiVec2 start = picker_part ? picker_part->mLatestItemOverlapInfoBoxPosition : GuiVec2{0.0f, 0.0f};
    ItemTooltipArgs panel;
    panel.item = wand;
    panel.centre_on_layout = true;
    // Without room the offered wand can't simply be taken, so its panel is passive; the result of
    // the draw call is tested against room as well.
    panel.box_flags = room ? ImGuiFlags::kInteractiveImage : 1;
    panel.keep_on_screen = true;
    // This id comes from WandRow in the frame before, because the row is drawn after this block.
    // When no carried wand was hovered it is null, and the panel compares the wand with itself.
    panel.compare_with = Live(state.hovered);
    panel.previous_anchor = picker_part ? &start : nullptr;
    panel.smoothing = state.fade;
    panel.row_explanations = true;
    uint64_t panel_id = 0;
    panel.out_id = &panel_id;
    panel.out_hovered = &choice.offered_hovered;
    if (DrawWandTooltip(gui, panel) && room) {
        choice.pick = choice.done = true;
    }
    if (room) {
        // A gamepad starts on the offered wand: with room, picking it is the question asked.
        gui.SetDefaultFocus(panel_id);
    }
    gui.LayoutEnd();
    // Cleared after its use above and before WandRow sets it again. Without this the comparison
    // would stay on a wand the pointer has left.
    state.hovered = 0;
}

// Must run after TopBlock in the same frame: the wording of the message depends on
// offered_hovered, which that block fills in.
void MiddleBlock(ImGuiContext& gui, bool room, Choice& choice)
{
    const InventoryGuiSettings& s = GetInventoryGuiSettings();
    const GuiVec2 screen = gui.GetVirtualScreenSize();
    const kuvo::CColorFloat colour = gui.GetTheme().text_colour;
    constexpr uint32_t kPopCentred = ImGuiFlags::kPopIn | ImGuiFlags::kCentreX;
    gui.LayoutBegin(ImGuiLayoutKind::kVertical, screen.x / 2.0f, screen.y * 0.5f, 2.0f, 2.0f);
    std::string message = Gamepad() ? "$menu_newwand_whichwand_gamepad" : "$menu_newwand_whichwand_keyboard";
    if (room) {
        // Pressing A again picks while the offered panel has the focus; elsewhere it only cancels.
        const bool cancels = Gamepad() && !choice.offered_hovered;
        message =
            TranslateWithParam(cancels ? "$menu_newwand_pressagain_cancel" : "$menu_newwand_pressagain_pick",
                               Label(s.interact_key_label, "[E]"));
    }
    // The two cases use different ids, 315 and 321, so the question with room and the one without
    // are separate widgets.
    const ImGuiWidgetResult text =
        gui.Text(room ? 315 : 321, 0.0f, 0.0f, message, kPopCentred, 0.0f, 1.0f, ImGuiFontRef{}, colour);
    // Drawn after the text because the frame takes its position and size from where the text ended
    // up.
    gui.ImageThreeSlice(text.drawn_x, text.drawn_y, text.drawn_w, text.drawn_h, kMessageFrame, 1.0f, 0.0f);
    // The key takes the wand only while there is room. Without room a carried wand has to be
    // chosen first, so the key does nothing here.
    if (room && GuiKeyJustDown(kKeyE) && !choice.done) {
        choice.pick = choice.done = true;
    }
    for (int i = 0; i < 3; ++i) {
        gui.LayoutAddVerticalSpacing();
    }
    const std::string cancel = TranslateWithParam("$menu_cancel", Label(s.cancel_key_label, "[ESC]"));
    if (gui.Button(room ? 319 : 325, 0.0f, 0.0f, cancel, kPopCentred, 0.0f, 1.0f, ImGuiFontRef{}, colour)
            .clicked) {
        choice.done = true;
    }
    gui.LayoutEnd();
}

// Places each wand at the index of its own slot, so gaps stay visible as null entries. Items
// without the ability flag, and wands whose slot lies outside 0 to 3, are left out.
std::array<ZEF::Entity*, kWandSlots> CurrentWands(ZEF::EntityManager& manager, ZEF::Entity* picker)
{
    std::array<ZEF::Entity*, kWandSlots> slots{};
    ForEachInventoryItem(
        picker,
        [&](ZEF::Entity* item) {
            const auto* own = manager.GetFirstComponentIncludingDisabled<ItemComponent>(item);
            if (own && AbilityFlagOfEntity(manager, item) && own->inventory_slot.x >= 0 &&
                own->inventory_slot.x < kWandSlots) {
                slots[static_cast<size_t>(own->inventory_slot.x)] = item;
            }
            return true;
        },
        false); // first to last: of two wands in one slot, the later one shows
    return slots;
}

// Moves the row sideways when it is wider than the screen. Hovering the last wand makes its end
// the target and hovering the first makes the start the target; last_scroll_target keeps the
// movement going after the pointer has left. WandRow calls this just for slots that hold a wand.
void Scroll(int i, bool hovered, float row_width, float screen_width)
{
    MenuState& state = State();
    bool set = false;
    float target = 0.0f;
    if (i == kWandSlots - 1) {
        // At the last slot row_width covers the whole row. A row of 700 on a screen of 640 gives
        // over = 60 and a target of -70, the 10 being a margin at the right edge.
        const float over = row_width - screen_width;
        if (over > 0.0f && (hovered || state.last_scroll_target == 3)) {
            state.last_scroll_target = 3;
            target = -over - 10.0f;
            set = true;
        } else if (over <= 0.0f) {
            // The row fits, so the target stays 0 and an offset left from a wider row shrinks
            // away.
            set = true;
        }
    } else if (i == 0 && (hovered || state.last_scroll_target == 0)) {
        state.last_scroll_target = 0;
        set = true;
    }
    if (set) {
        // Goes a tenth of the remaining way each frame: towards -70 from 0 the offset becomes -7,
        // then -13.3.
        state.row_scroll += (target - state.row_scroll) * 0.1f;
    }
}

void WandRow(ImGuiContext& gui, ZEF::Entity* wand, ZEF::Entity* picker, bool room, bool close, Choice& choice)
{
    MenuState& state = State();
    ZEF::EntityManager& manager = *GetInventoryGuiFrame().manager;
    const GuiVec2 screen = gui.GetVirtualScreenSize();
    const std::array<ZEF::Entity*, kWandSlots> slots = CurrentWands(manager, picker);
    // Uses the offset as the last frame left it, since Scroll runs further down, once the panel
    // widths are known.
    gui.LayoutBegin(ImGuiLayoutKind::kHorizontal, screen.x * 0.01f + state.row_scroll, screen.y * 0.59f,
                    kRowGap, kRowGap);
    float row_width = 0.0f;
    for (int i = 0; i < kWandSlots; ++i) {
        ZEF::Entity* current = slots[static_cast<size_t>(i)];
        if (!current) {
            GuiVec2 at{0.0f, 0.0f};
            // Asks the layout for the place once, so that the box and the label centred in it
            // share the same coordinates.
            gui.PlaceWidget(at, kEmptyBoxSide, kEmptyBoxSide, ImGuiFlags::kFollowLayout);
            gui.LayoutPushGroup(false);
            const ImGuiWidgetResult box =
                gui.Image(327 + 2 * static_cast<uint64_t>(i), at.x, at.y, kEmptyBoxSide, kEmptyBoxSide,
                          kGrayFrame, 1.0f, 1.0f, Gamepad() ? 1u : ImGuiFlags::kInteractiveImage, kFrame);
            gui.Text(1, at.x + kEmptyBoxSide / 2.0f, at.y + kEmptyBoxSide / 2.0f,
                     TranslateWithParam("$menu_newwand_emptyslot", std::to_string(i + 1)),
                     ImGuiFlags::kHalfAlpha | ImGuiFlags::kCentreX, 0.0f, 1.0f, ImGuiFontRef{},
                     gui.GetTheme().text_colour);
            gui.LayoutPopGroup();
            if (box.clicked) {
                choice.pick = choice.done = true;
            }
            row_width += kEmptyBoxSide + kRowGap;
            continue;
        }
        ItemTooltipArgs panel;
        panel.item = current;
        GuiVec2 position;
        GuiVec2 size;
        bool hovered = false;
        panel.box_flags = Gamepad() && room ? 1u : ImGuiFlags::kInteractiveImage;
        panel.out_position = &position;
        panel.out_size = &size;
        panel.out_hovered = &hovered;
        panel.compare_with = wand;
        panel.row_explanations = true;
        uint64_t panel_id = 0;
        panel.out_id = &panel_id;
        // close is already settled when the row is drawn, so a click in the frame that closes the
        // menu swaps nothing.
        if (DrawWandTooltip(gui, panel) && !close) {
            choice.chosen = current;
        }
        if (hovered) {
            // Kept for the next frame's TopBlock, where the offered wand is then coloured against
            // this one.
            state.hovered = EntityRegistry::AddEntity(current);
        }
        // With room no wand has to go, so a half-transparent gray frame of the panel's own size is
        // laid over each carried wand.
        if (room) {
            gui.LayoutPushGroup(false);
            gui.Image(1, position.x, position.y, size.x, size.y, kGrayFrame, 0.5f, -1001.0f, 1, "");
            gui.LayoutPopGroup();
        } else {
            // Without room the question is which wand goes: a gamepad starts on the first one.
            gui.SetDefaultFocus(panel_id);
        }
        row_width += size.x + kRowGap;
        Scroll(i, hovered, row_width, screen.x);
    }
    gui.LayoutEnd();
}

// Prepares the swap and sends the old wand away; picking up the new one is left to the caller,
// which must do it afterwards.
void ReplaceWand(ZEF::EntityManager& manager, ZEF::Entity* picker, ZEF::Entity* wand, ZEF::Entity* chosen)
{
    auto* offered = manager.GetFirstComponentIncludingDisabled<ItemComponent>(wand);
    const auto* replaced = manager.GetFirstComponentIncludingDisabled<ItemComponent>(chosen);
    if (offered) {
        // Hands the old wand's slot to the offered one before the throw message goes out, so the
        // new wand is meant for the same place in the row. A chosen entity without an item
        // component gives (-1, -1), which is no slot.
        offered->inventory_slot = replaced ? replaced->inventory_slot : kuvo::math::CVector2<int>(-1, -1);
    }
    kuvo::math::CVector2<float> shoot;
    GetEntityHotspotPosition(shoot, picker, "shoot_pos", &manager);
    Message_ThrowItem message;
    message.mPos = MessageVector2(shoot.x, shoot.y);
    // Y grows downwards, so subtracting aims up: from a shoot position of (100, 200) the target is
    // (100, 150), straight above.
    message.mTarget = MessageVector2(shoot.x, shoot.y - kThrowRise);
    manager.SendMessage(chosen, &message);
    PlayGuiSound("ui/item_remove");
}

} // namespace

void OpenNewWandPickMenu(ZEF::EntityManager& manager, ZEF::Entity* picker, ZEF::Entity* wand)
{
    if (!picker || !wand) {
        return;
    }
    SortInventoryItems(manager, picker);
    MenuState& state = State();
    state.picker = EntityRegistry::AddEntity(picker);
    state.wand = EntityRegistry::AddEntity(wand);
    state.fade = 0.0f;
    const InventoryGuiSettings& s = GetInventoryGuiSettings();
    // The pause asked for here is ended by ClosePause, which DrawNewWandPickMenu calls when a
    // choice is made or when it can no longer draw.
    if (s.set_wand_choice_pause) {
        s.set_wand_choice_pause(true);
    }
    PlayGuiSound("ui/button_select");
}

void DrawNewWandPickMenu(ZEF::EntityManager& manager)
{
    MenuState& state = State();
    ZEF::Entity* picker = Live(state.picker);
    ZEF::Entity* wand = Live(state.wand);
    auto* component = picker ? manager.GetFirstComponent<InventoryGuiComponent>(picker) : nullptr;
    // If the player or the wand is gone, or there is no GUI to draw with, the pause is lifted at
    // once; otherwise the game would stay paused with no menu to leave it by.
    if (!component || !component->imgui || !wand) {
        ClosePause();
        return;
    }
    ImGuiContext& gui = *component->imgui;
    // Has to come before the blocks: TopBlock and WandRow dereference the manager of the inventory
    // frame without testing it.
    PrepareInventoryGuiFrame(manager, picker);
    gui.StartFrame(1);
    gui.SetAlpha(1.0f);
    const bool room = CountInventoryWands(manager, picker) < kWandSlots;
    Choice choice;
    TopBlock(gui, wand, picker, room, choice);
    MiddleBlock(gui, room, choice);
    // Taken between the blocks on purpose: it holds the answers of the two upper blocks and the
    // closing key, and WandRow needs it to ignore clicks on carried wands.
    const bool close = GuiKeyJustDown(kKeyC) || choice.done;
    WandRow(gui, wand, picker, room, close, choice);
    // An empty box of the row picks and closes too, after the close test above.
    bool closing = close || choice.done;
    const InventoryGuiSettings& s = GetInventoryGuiSettings();
    if (s.set_world_overlay_alpha) {
        s.set_world_overlay_alpha(kWorldDim);
    }
    // The swap comes before the pick-up, so the offered wand has its slot and the old one has been
    // told to leave when PickUpItem runs. With four wands and a click on the one in slot 2, the
    // offered wand gets slot 2, the old one is thrown, and the new one is picked up.
    if (choice.chosen) {
        ReplaceWand(manager, picker, wand, choice.chosen);
        choice.pick = true;
        closing = true;
    }
    // Cancelling leaves pick false, so the menu closes and the offered wand is not picked up.
    if (choice.pick) {
        int32_t flags = 0;
        PickUpItem(manager, picker, wand, flags, true);
    }
    if (closing) {
        ClosePause();
    }
}
