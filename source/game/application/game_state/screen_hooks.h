#pragma once
// What the screens and rooms below the application object tell it or ask of the platform, without
// knowing the application: the screens' hooks it runs (installed by the menus, the inventory and the
// start-up), whether a gamepad is connected, and the user configuration. Main thread only.

#include <functional>

class SelkorAppConfig;

// The menus' side of the application: the back action (opens the pause menu when it is closed, closes
// it when it is open) and whether the inventory screen is open. Unset: nothing happens, no inventory.
// The start-up screens answer 1 while they stay open; unset, they count as closed.
struct GameScreenHooks
{
    std::function<void()> menu_back;
    std::function<bool()> inventory_open;
    std::function<int()> test_save_chooser;
    std::function<int()> release_notes;
    std::function<int()> old_savegame_prompt;
    std::function<int()> autosave_prompt;
    // Opens the replay clip editor for its key and gamepad button; unset: the editor itself.
    std::function<void()> open_replay_editor;
};
void SetGameScreenHooks(GameScreenHooks hooks);
const GameScreenHooks& GetGameScreenHooks();

// True when a joystick reports itself connected.
bool IsAnyGamepadConnected();
// The user configuration, or null when the platform holds none.
SelkorAppConfig* GetUserConfig();
