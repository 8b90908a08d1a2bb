#pragma once
// The controls page: the keyboard and mouse bindings of the live configuration, two per action. A
// click on a binding starts a capture that the next key or button press ends (read from the input
// listener, ui/menus/input_listener.h); a right click restores the action's defaults. Main thread only.

#include <cstdint>
#include <string>

class ImGuiContext;
class KeyBindingsConfig;
struct KeyBinding;

constexpr int32_t kControlRows = 23;
constexpr int32_t kNoCapture = kControlRows; // the capture row when nothing is captured

struct KeyCaptureState
{
    int32_t row = kNoCapture;
    bool primary = false;
};

KeyCaptureState& GetKeyCaptureState();

// The label key of a row ("$controls_up" ...); empty outside 0 to 22.
std::string ControlLabelKey(int32_t row);
// The row's action in the record; null outside 0 to 22 (key_drop_item has no row).
KeyBinding* ControlRowBinding(KeyBindingsConfig& bindings, int32_t row);

void DrawControlsMenu(ImGuiContext& context);
void DrawKeyBindingRow(ImGuiContext& context, uint64_t id, KeyBinding& binding, int32_t row);
