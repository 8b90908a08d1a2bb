#pragma once
// The pause menu and what the game installs for the menus: the back action behind Escape, the paused
// frame's menu step, the input listener the controls menu binds from. Main thread only.

#include <functional>
#include <string>

namespace as {
class Sprite;
}
class ImGuiContext;

// What the menus ask of the application: its UI root (which holds the fade sprite), a new look at the
// cursor's visibility, and the height where the last player died (where the game-over screen looks).
struct MenuHostHooks
{
    std::function<as::Sprite*()> ui_root;
    std::function<void()> refresh_cursor;
    std::function<float()> death_height;
};
// Hooks the menus into the application.
void InstallMenus(MenuHostHooks host);
// The sprite parent of the fade; null before InstallMenus.
as::Sprite* GetMenuSpriteRoot();
// The application applies the cursor visibility again on its next update.
void RequestCursorRefresh();

// One frame while the pause-menu reason is set: the top screen of the stack, or the menu itself.
void DrawPauseMenu();
// The line at the lower left: build, demo mode, seed and the biome at the camera.
std::string PauseMenuBuildLine();

// [SECTION] Panels of the menus (menu_panels.cpp)
// The keyboard-and-mouse or the gamepad help picture at the layout cursor.
void DrawControlsHelp(ImGuiContext& context);
// The corner notice while the update check knows a newer version; a click opens the release notes page.
void DrawUpdateNotice(ImGuiContext& context);
// The release notes for one frame; modal: with an OK button, false on the frame it closes.
bool DrawReleaseNotes(ImGuiContext& context, bool modal);
void ShowReleaseNotesFromMenu(ImGuiContext& context);
// The release notes before the game of a new version starts: 1 while they stay open, 0 once closed.
int ShowReleaseNotesAtStart();
