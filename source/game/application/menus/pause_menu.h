#pragma once
// The pause menu and what the game installs for the menus: the back action behind Escape, the paused
// frame's menu step, the input listener the controls menu binds from. Main thread only.

#include "game/application/menus/menu_flow.h"

#include <string>

// Hooks the menus into the application.
void InstallMenus(MenuHostHooks host);

// One frame while the pause-menu reason is set: the top screen of the stack, or the menu itself.
void DrawPauseMenu();
// The line at the lower left: build, demo mode, seed and the biome at the camera.
std::string PauseMenuBuildLine();
