#pragma once
// The one GUI context of every menu screen ("Menu gui", priority 70) and the stack of screens the pause
// menu opens. The context is made on first use and destroyed when the menus close, so every opening
// starts with fresh widget state; the stack and the back callback live for the program. Also the
// pieces every screen shares: the return button and the yes/no dialog. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ImGuiContext;

// The grey framed panel of the menus' dialogs, tooltips and text pages (make_menu_images).
inline constexpr const char* kMenuPanelFrame = "data/ui_gfx/decorations/menu_panel_gray.png";

// A screen draws itself once per frame into the context it is given.
using MenuScreen = std::function<void(ImGuiContext&)>;

// The context, made on first use; each call starts its frame (gamepad navigation on).
ImGuiContext& GetMenuGui();
// Null while no menu has drawn since the last DestroyMenuGui.
ImGuiContext* FindMenuGui();
void DestroyMenuGui();

// [SECTION] Screen stack
std::vector<MenuScreen>& GetMenuScreenStack();
void PushMenuScreen(MenuScreen screen);
// Pops up to count screens; fewer when the stack holds fewer.
void PopMenuScreens(int count);
// Calls the top screen with the context (a copy of it, so that the screen may pop itself); false
// when the stack is empty.
bool DrawTopMenuScreen(ImGuiContext& context);

// [SECTION] Back callback: what leaving the top screen by the back action cleans up. It always holds
// a callable; running it puts back the empty one.
void SetMenuBackCallback(std::function<void()> callback);
void RunMenuBackCallback();

// [SECTION] Shared widgets
// The "$menu_return" button at 4 % from the left and 7 % from the bottom, outside any open layout.
bool MenuReturnButton(ImGuiContext& context, uint64_t id);
// One frame of the question with "$menu_yes" and "$menu_no" side by side, fading and popping in; the
// answer's callable runs within the call. The default answer takes the gamepad focus.
void ShowMenuYesNo(ImGuiContext& context, const std::string& question, const std::function<void()>& on_yes,
                   const std::function<void()>& on_no, bool default_yes);

// Steps value towards target by step, stopping on the target.
float ApproachValue(float value, float target, float step);
