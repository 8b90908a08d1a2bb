#pragma once
// The state that the game application's files (start-up, frame, input, exit) share, and the small
// platform queries they all ask. Private to the application object: only death_match*.cpp include it.

#include "game/application/session/death_match.h"

#include <functional>

class SelkorAppConfig;

namespace death_match_detail {

// Start-up screens still to show; while one is up, escape does nothing.
extern bool gReleaseNotesPending;
extern bool gOldSavegamePromptPending;
extern bool gAutosavePromptPending;
// The pause menu was opened by a loss of the window's focus.
extern bool gFocusPaused;
// Frames of idleness left before the demo mode resets the game.
extern int gDemoIdleCountdown;
extern std::function<void(DeathMatch&, ZEF::Entity*, int)> gPlayerDeathHook;
extern std::function<void(DeathMatch&)> gStartNewGameHook;
extern WorldExitHooks gWorldExitHooks;

// The user configuration, or null when the platform holds none.
SelkorAppConfig* GetConfig();
bool IsGamepadConnected();
// The mouse moved within the last 30 frames.
bool IsMouseRecentlyUsed();

} // namespace death_match_detail
