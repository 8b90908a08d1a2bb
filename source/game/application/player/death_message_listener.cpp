/*
 * Records the latest death of a player-tagged entity in a static object kept apart from the
 * listener, so replacing the listener at a new world load does not lose it. One static owning
 * pointer holds the current listener.
 */
#include "game/application/player/death_message_listener.h"

#include "component_framework/entity.h"
#include "component_framework/game_utils.h"
#include "game/application/game_state/game_globals.h"

#include <memory>

std::string DEATH_PLAYTIME_TEXT;

namespace {

constexpr const char* kPlayerUnitTag = "player_unit";

LastPlayerDeath& LastDeath()
{
    static LastPlayerDeath death;
    return death;
}

} // namespace

const LastPlayerDeath& GetLastPlayerDeath()
{
    return LastDeath();
}

void Death_MessageListener::HandleMessage(ZEF::Entity* entity, Message_Death* message)
{
    if (!entity || !message || !entity->HasTag(kPlayerUnitTag)) {
        return;
    }
    LastPlayerDeath& death = LastDeath();
    // Copied by value, so the record does not depend on the message object after the handler
    // returns. Each later player death overwrites it.
    death.message = *message;
    death.position = entity->GetPosition();
    DEATH_PLAYTIME_TEXT = FormatFramesAsTime(GetGameGlobals().frame_number);
}

bool Death_MessageListener::MayHear(const ZEF::Entity* entity)
{
    // The same tag test as in HandleMessage; the two must agree.
    return entity && entity->HasTag(kPlayerUnitTag);
}

namespace {

std::unique_ptr<Death_MessageListener>& NewestDeathListener()
{
    static std::unique_ptr<Death_MessageListener> listener;
    return listener;
}

} // namespace

void InstallDeathMessageListener()
{
    // The new one is made before the earlier one goes, so it takes the earlier one's place in the list.
    NewestDeathListener() = std::make_unique<Death_MessageListener>();
}

Death_MessageListener* GetDeathMessageListener()
{
    return NewestDeathListener().get();
}
