#pragma once
// Death_MessageListener: the record of the last player death (a copy of its Message_Death, where the
// player died and the play time then), kept by one handler of Message_Death made by each world's
// load (on the loading thread, as the systems are, before the main thread sends any message). It never
// claims a message, so every other handler still gets it; it hears them on the main thread.

#include "component_framework/message_handler.h"
#include "component_framework/message_types_combat.h"
#include "utils/math/vector2.h"

#include <string>

// "h:mm:ss" of the game frame at the last player death; empty until one.
extern std::string DEATH_PLAYTIME_TEXT;

struct LastPlayerDeath
{
    Message_Death message;
    kuvo::math::CVector2<float> position{0.0f, 0.0f};
};
const LastPlayerDeath& GetLastPlayerDeath();

class Death_MessageListener : public IMessageHandler<Message_Death>
{
public:
    using IMessageHandler<Message_Death>::HandleMessage;
    // Only an entity tagged "player_unit" is recorded.
    void HandleMessage(ZEF::Entity* entity, Message_Death* message) override;
    bool MayHear(const ZEF::Entity* entity) override;
};

// Every world load makes a listener; the newest is kept and the one before it leaves the list, so a
// death is recorded once.
void InstallDeathMessageListener();
// The newest listener; null before the first load.
Death_MessageListener* GetDeathMessageListener();
