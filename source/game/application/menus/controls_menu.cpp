/*
 * Draws one row per rebindable action and edits the live keyboard configuration in place. One
 * capture state serves all rows, so at most one column waits for input at a time. Each frame a row
 * draws its two buttons from that state and then steps both columns, which start, cancel or finish
 * the capture. A binding changed in a step therefore shows on the next frame. Leaving the page
 * ends the capture, through the return button or the back callback.
 */
#include "game/application/menus/controls_menu.h"

#include "game/application/game_state/screen_hooks.h"
#include "game/application/menus/menu_flow.h"
#include "persistence/key_bindings.h"
#include "persistence/selkor_app_config.h"
#include "ui/gui_environment.h"
#include "ui/imgui_context.h"
#include "ui/menus/input_listener.h"
#include "ui/menus/key_binding_name.h"
#include "ui/menus/menu_gui.h"
#include "zoru/iplatform.h"
#include "zoru/mouse.h"

namespace {

// The rows stand close, so that the longest page fits the screen; groups of rows stand apart by this.
constexpr float kRowGap = 4.0f;
constexpr float kRowHeight = 11.0f; // GUI units
const kuvo::CColorFloat kDefaultColour{0.0f, 0.0f, 0.0f, 0.0f};
constexpr float kPrimaryX = 10.0f;
constexpr float kSecondaryX = 105.0f;
// Rows take every second id: row 0 has 99 and row 22 has 99 + 2 * 22 = 143, just below the reset
// button's 145. A 24th row would collide with it.
constexpr uint64_t kFirstRowId = 99;
// Puts the second column at 1099 to 1143, clear of the other ids on the page.
constexpr uint64_t kSecondaryIdOffset = 1000;
constexpr uint64_t kResetAllId = 145;
constexpr uint64_t kReturnId = 147;
// Shared by all text lines, as no result of theirs is read.
constexpr uint64_t kTextId = 1;

KeyCaptureState gCapture;

struct ControlRow
{
    const char* label;
    KeyBinding KeyBindingsConfig::*binding;
};

// The position in this table is the row number used by the capture state and the widget ids. The
// array size is fixed by kControlRows, so a new action needs that constant raised too, or the list
// no longer compiles.
const ControlRow kRows[kControlRows] = {
    {"$controls_up", &KeyBindingsConfig::key_up},
    {"$controls_down", &KeyBindingsConfig::key_down},
    {"$controls_left", &KeyBindingsConfig::key_left},
    {"$controls_right", &KeyBindingsConfig::key_right},
    {"$controls_usewand", &KeyBindingsConfig::key_use_wand},
    {"$controls_sprayflask", &KeyBindingsConfig::key_spray_flask},
    {"$controls_throw", &KeyBindingsConfig::key_throw},
    {"$controls_kick", &KeyBindingsConfig::key_kick},
    {"$controls_inventory", &KeyBindingsConfig::key_inventory},
    {"$controls_use", &KeyBindingsConfig::key_interact},
    {"$controls_itemnext", &KeyBindingsConfig::key_item_next},
    {"$controls_itemprev", &KeyBindingsConfig::key_item_prev},
    {"$controls_itemslot1", &KeyBindingsConfig::key_item_slot1},
    {"$controls_itemslot2", &KeyBindingsConfig::key_item_slot2},
    {"$controls_itemslot3", &KeyBindingsConfig::key_item_slot3},
    {"$controls_itemslot4", &KeyBindingsConfig::key_item_slot4},
    {"$controls_itemslot5", &KeyBindingsConfig::key_item_slot5},
    {"$controls_itemslot6", &KeyBindingsConfig::key_item_slot6},
    {"$controls_itemslot7", &KeyBindingsConfig::key_item_slot7},
    {"$controls_itemslot8", &KeyBindingsConfig::key_item_slot8},
    {"$controls_itemslot9", &KeyBindingsConfig::key_item_slot9},
    {"$controls_itemslot10", &KeyBindingsConfig::key_item_slot10},
    {"$controls_replayeditopen", &KeyBindingsConfig::key_replayedit_open},
};

const KeyBindingsConfig& KeyboardDefaults()
{
    static const KeyBindingsConfig defaults(true);
    return defaults;
}

// Code 0 stands for no binding, whatever the name says; any other code without a name is still a
// binding.
std::string BindingText(int code, const std::string& name)
{
    if (code == 0) {
        return "Unbound";
    }
    return name.empty() ? "Unknown" : name;
}

bool LeftPressedThisFrame()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    zoru::Mouse* mouse = platform ? platform->GetMouse() : nullptr;
    return mouse && mouse->IsButtonJustDown(zoru::Mouse::BUTTON_LEFT);
}

// One column of a row: its click starts or cancels a capture, its right click restores the action's
// defaults, and while it captures the last input of the frame becomes its binding.
void StepColumn(ImGuiContext& context, const ImGuiWidgetResult& result, KeyBinding& binding, int32_t row,
                bool primary, bool& captures)
{
    // Read before the click changes gCapture. It is also true when the row's other column
    // captures, and then a click here cancels that capture instead of moving it.
    const bool row_captures = gCapture.row == row;
    // A click on a column that already captures is ignored, so that the mouse button itself can
    // become the binding.
    if (result.clicked && !captures) {
        captures = !row_captures;
        gCapture.row = row_captures ? kNoCapture : row;
        gCapture.primary = primary;
    }
    if (result.right_clicked && !captures) {
        // Restores both the primary and the secondary binding, whichever column was clicked.
        binding = KeyboardDefaults().*(kRows[row].binding);
    }
    const std::vector<InputListenerEvent>* inputs = GetInputListenerEvents();
    if (!captures || !inputs || inputs->empty()) {
        return;
    }
    // Of several inputs in one frame only the last one counts; the earlier ones are dropped.
    const InputListenerEvent& input = inputs->back();
    (primary ? binding.primary : binding.secondary) = input.code;
    (primary ? binding.primary_name : binding.secondary_name) = KeyBindingName(input.code, input.value);
    gCapture.row = kNoCapture;
    captures = false;
    // When the left button has just gone down, its release is still to come and could click the
    // button under the pointer, starting a new capture.
    if (LeftPressedThisFrame()) {
        context.SuppressNextRelease();
    }
}

} // namespace

KeyCaptureState& GetKeyCaptureState()
{
    return gCapture;
}

std::string ControlLabelKey(int32_t row)
{
    return row >= 0 && row < kControlRows ? kRows[row].label : "";
}

KeyBinding* ControlRowBinding(KeyBindingsConfig& bindings, int32_t row)
{
    return row >= 0 && row < kControlRows ? &(bindings.*(kRows[row].binding)) : nullptr;
}

void DrawKeyBindingRow(ImGuiContext& context, uint64_t id, KeyBinding& binding, int32_t row)
{
    const bool row_captures = gCapture.row == row;
    bool primary_captures = row_captures && gCapture.primary;
    bool secondary_captures = row_captures && !gCapture.primary;
    context.Text(kTextId, 0.0f, 0.0f, ControlLabelKey(row),
                 ImGuiFlags::kRightAlignX | ImGuiFlags::kNoVerticalAdvance, 0.0f, 1.0f, ImGuiFontRef{},
                 kDefaultColour);
    const std::string press = "Press something";
    const ImGuiWidgetResult primary = context.Button(
        id, kPrimaryX, 0.0f, primary_captures ? press : BindingText(binding.primary, binding.primary_name),
        ImGuiFlags::kNoVerticalAdvance, 0.0f, 1.0f, ImGuiFontRef{}, kDefaultColour);
    const ImGuiWidgetResult secondary =
        context.Button(id + kSecondaryIdOffset, kSecondaryX, 0.0f,
                       secondary_captures ? press : BindingText(binding.secondary, binding.secondary_name),
                       ImGuiFlags::kNoVerticalAdvance, 0.0f, 1.0f, ImGuiFontRef{}, kDefaultColour);
    // Every row equally high, whatever the glyphs of its texts reach.
    context.LayoutAddVerticalOffset(kRowHeight);
    StepColumn(context, primary, binding, row, true, primary_captures);
    StepColumn(context, secondary, binding, row, false, secondary_captures);
}

void DrawControlsMenu(ImGuiContext& context)
{
    SelkorAppConfig* config = GetMenuConfig();
    if (!config) {
        return;
    }
    KeyBindingsConfig& bindings = config->keyboard_controls;
    const GuiVec2 top = context.GetAnchoredPosition(2, 8.0f);
    context.LayoutBegin(ImGuiLayoutKind::kVertical, top.x - 50.0f, top.y, 4.0f, 2.0f);
    const char* hint = IsAnyGamepadConnected() ? "$menuoptions_configurecontrols_hint_gamepad"
                                               : "$menuoptions_configurecontrols_hint_keyboard";
    context.Text(kTextId, kPrimaryX, 0.0f, hint, 0, 0.0f, 1.0f, ImGuiFontRef{}, kDefaultColour);
    context.LayoutAddVerticalOffset(kRowGap);
    context.Text(kTextId, kPrimaryX, 0.0f, "Primary", ImGuiFlags::kNoVerticalAdvance, 0.0f, 1.0f,
                 ImGuiFontRef{}, kDefaultColour);
    context.Text(kTextId, kSecondaryX, 0.0f, "Secondary", 0, 0.0f, 1.0f, ImGuiFontRef{}, kDefaultColour);
    context.LayoutAddVerticalOffset(kRowGap);
    for (int32_t row = 0; row < kControlRows; ++row) {
        // The pointer is never null here, as the loop stays within 0 to 22.
        DrawKeyBindingRow(context, kFirstRowId + 2 * static_cast<uint64_t>(row),
                          *ControlRowBinding(bindings, row), row);
    }
    context.LayoutAddVerticalOffset(kRowGap);
    if (context
            .Button(kResetAllId, kPrimaryX, 0.0f, GuiTranslate("$menuoptions_configurecontrols_reset_all"), 0,
                    0.0f, 1.0f, ImGuiFontRef{}, kDefaultColour)
            .clicked) {
        // Replaces the whole record through the reference, so bindings without a row are reset as
        // well.
        bindings = KeyBindingsConfig(true);
    }
    context.LayoutAddVerticalOffset(kRowGap);
    context.SetDefaultFocus(kReturnId);
    if (MenuReturnButton(context, kReturnId)) {
        PopMenuScreens(1);
        gCapture.row = kNoCapture;
    }
    context.LayoutEnd();
    // Registered anew each frame. The back action does not pass through the return button's code,
    // so the capture has to end here too; one left behind would take the first input when the page
    // opens again.
    SetMenuBackCallback([] { gCapture.row = kNoCapture; });
}
