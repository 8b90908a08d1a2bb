// A second player joining a running game: a gamepad plugged in while somebody plays gives its empty slot
// a player, and the game turns coop.

#include "component_framework/entity.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/player/player_slots.h"
#include "ui/game_log.h"
#include "utils/logger/logger.h"
#include "zoru/iplatform.h"
#include "zoru/joystick.h"

namespace {

constexpr int32_t kCoopMode = 1;

bool IsJoystickConnected(int index)
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    if (!platform || index < 0 || index >= platform->GetJoystickCount()) {
        return false;
    }
    const zoru::Joystick* joystick = platform->GetJoystick(index);
    return joystick && joystick->GetConnected();
}

} // namespace

void PlayerSlots::StepJoinRequest()
{
    if (!mJoinRequested) {
        return;
    }
    mJoinRequested = false;
    // With nobody in the world the spawn passes bring the first player; the toggle's players stay out.
    if (mPlayersRemovedForDebug || CountLivingPlayers() == 0) {
        return;
    }
    // Gamepads switched off in the options bring nobody.
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    if (!platform || !platform->GetJoysticksEnabled()) {
        return;
    }
    GameGlobals& globals = GetGameGlobals();
    const bool was_coop = globals.game_mode == kCoopMode;
    // A partner who died waits for the coop countdown; a device plugged in meanwhile (which announces every
    // pad again) must not bring it back new.
    if (was_coop && globals.coop_respawn_countdown >= 0) {
        return;
    }
    for (size_t i = 0; i < mPlayers.size(); ++i) {
        const int slot = static_cast<int>(i);
        if (mPlayers[i] || !IsJoystickConnected(slot)) {
            continue;
        }
        logger << "SpawnPlayer, because joystick " << slot << " joined\n";
        // A new player: a save of this slot belongs to another session's coop, maybe to another world.
        LoadPlayer(slot, nullptr, true);
    }
    if (CountLivingPlayers() > 1) {
        globals.game_mode = kCoopMode;
    }
    if (!was_coop && globals.game_mode == kCoopMode && globals.game_log) {
        AddGameLogMessage(globals.game_log, "$log_coop_started", "");
    }
}
