// The game application's keys, mouse, gamepads and window focus: escape and the pause menu, the replay
// editor's key, the developer's return key, the demo mode's idle count.
#include "game/application/game_state/game_globals.h"
#include "game/application/replay_edit/replay_edit_screen.h"
#include "game/application/room_wiring/debug_ui_install.h"
#include "game/application/session/death_match.h"
#include "game/application/session/demo_idle.h"
#include "game/application/session/startup_screens.h"
#include "game/application/start/start_overlay.h"
#include "game_utils/actionscript/sprite.h"
#include "persistence/magic_numbers.h"
#include "persistence/selkor_app_config.h"
#include "utils/logger/logger.h"
#include "zoru/iplatform.h"

namespace {

constexpr int kReturnScancode = 40;
constexpr int kEscapeScancode = 41;
// Escape does nothing in the first frames, so a key held at start-up opens no menu.
constexpr int kFirstEscapeFrame = 11;
constexpr int32_t kPauseReplayEditor = 16;
// The gamepad button that opens the replay editor.
constexpr int kReplayEditorButton = 25;

void MenuBack()
{
    if (GetGameScreenHooks().menu_back) {
        GetGameScreenHooks().menu_back();
    }
}

// Over a paused game the editor would open under the pause menu, or in place of a choice screen.
void OpenReplayEditorFromKey()
{
    if (IsGamePaused()) {
        return;
    }
    if (GetGameScreenHooks().open_replay_editor) {
        GetGameScreenHooks().open_replay_editor();
    } else {
        replay_edit::OpenReplayEditor();
    }
}

bool IsReplayEditorKey(const SelkorAppConfig& config, int key)
{
    const KeyBinding& binding = config.keyboard_controls.key_replayedit_open;
    return key != 0 && (key == binding.primary || key == binding.secondary);
}

// The pause menu was opened by a loss of the window's focus.
bool gFocusPaused = false;

} // namespace

void DeathMatch::MouseMove(const zoru::MousePos& pos)
{
    RestartDemoIdleCountdown();
    if (mCursorSprite) {
        mCursorSprite->SetPosition(pos.x, pos.y);
    }
}

void DeathMatch::MouseButtonDown(const zoru::MousePos& /*pos*/, int /*button*/)
{
    RestartDemoIdleCountdown();
}

void DeathMatch::MouseButtonUp(const zoru::MousePos& /*pos*/, int /*button*/)
{
    RestartDemoIdleCountdown();
}

void DeathMatch::OnKeyUp(int /*key*/, int /*keycode*/)
{
    RestartDemoIdleCountdown();
}

void DeathMatch::OnJoystickConnected(zoru::Joystick* /*joystick*/)
{
    logger << "OnJoystickConnected()\n";
    // The platform tells of a device arriving from inside its event pump: the join waits for the frame's
    // spawning step.
    mSlots.RequestJoin();
}

void DeathMatch::OnJoystickDisconnected(zoru::Joystick* /*joystick*/)
{
    logger << "OnJoystickDisconnected()\n";
}

void DeathMatch::OnKeyDown(int key, int keycode)
{
    RestartDemoIdleCountdown();
    // The developer's quick way out comes before everything else, start-up screens included.
    if (key == kEscapeScancode && ESC_QUITS_GAME) {
        zoru::IPlatform::Instance()->Exit();
        return;
    }
    if (HandleDebugKey(key)) {
        return;
    }
    if (key == kReturnScancode && mWorldLoaded && IsDebugActive()) {
        ToggleDebugPlayerRemoval(GetDebugMouseWorld());
        return;
    }
    const SelkorAppConfig* config = GetUserConfig();
    if (mWorldLoaded && config && IsReplayEditorKey(*config, key)) {
        OpenReplayEditorFromKey();
        return;
    }
    if (key != kEscapeScancode || IsAnyStartupScreenPending()) {
        return;
    }
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    const int32_t* pause = GetGameGlobals().pause_state;
    const bool editor_open = pause && (*pause & kPauseReplayEditor) != 0;
    const bool inventory_open = GetGameScreenHooks().inventory_open && GetGameScreenHooks().inventory_open();
    if (editor_open || (!inventory_open && platform->GetFrameNum() >= kFirstEscapeFrame)) {
        HideStartOverlay();
        MenuBack();
    }
}

void DeathMatch::OnJoystickButtonDown(zoru::Joystick* /*joystick*/, int button)
{
    RestartDemoIdleCountdown();
    if (button == kReplayEditorButton) {
        const bool inventory_open =
            GetGameScreenHooks().inventory_open && GetGameScreenHooks().inventory_open();
        if (mWorldLoaded && !inventory_open) {
            OpenReplayEditorFromKey();
        }
        return;
    }
    if (button == zoru::Joystick::JOY_START) {
        HideStartOverlay();
        MenuBack();
    }
}

void DeathMatch::ListenToJoysticks(bool listen)
{
    if (listen == mListeningToJoysticks) {
        return;
    }
    mListeningToJoysticks = listen;
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    const int count = platform ? platform->GetJoystickCount() : 0;
    for (int i = 0; i < count; ++i) {
        if (zoru::Joystick* joystick = platform->GetJoystick(i)) {
            if (listen) {
                joystick->AddJoystickListener(this);
            } else {
                joystick->RemoveJoystickListener(this);
            }
        }
    }
}

void DeathMatch::OnWindowFocusChanged(bool focused)
{
    if (DEBUG_NO_PAUSE_ON_WINDOW_FOCUS_LOST || !mWorldLoaded || focused != gFocusPaused ||
        !GetGameGlobals().pause_state) {
        return;
    }
    if (IsGamePaused() == gFocusPaused) {
        HideStartOverlay();
        MenuBack();
        gFocusPaused = !focused;
    }
}
