/*
 * Keeps one set of hooks, which SetGameScreenHooks replaces as a whole, and answers the gamepad
 * and configuration queries straight from the platform.
 */
#include "game/application/game_state/screen_hooks.h"

#include "persistence/selkor_app_config.h"
#include "zoru/iplatform.h"
#include "zoru/joystick.h"

namespace {

GameScreenHooks gScreenHooks;

} // namespace

void SetGameScreenHooks(GameScreenHooks hooks)
{
    gScreenHooks = std::move(hooks);
}

const GameScreenHooks& GetGameScreenHooks()
{
    return gScreenHooks;
}

bool IsAnyGamepadConnected()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    for (int i = 0; i < platform->GetJoystickCount(); ++i) {
        zoru::Joystick* joystick = platform->GetJoystick(i);
        // An index within the count may still give no joystick, so null is tested before the state
        // is read.
        if (joystick && joystick->GetConnected()) {
            return true;
        }
    }
    return false;
}

SelkorAppConfig* GetUserConfig()
{
    return dynamic_cast<SelkorAppConfig*>(zoru::IPlatform::Instance()->GetApplicationConfig());
}
