// The last player death: a player's Message_Death is copied with where and when it died; any other
// entity's leaves it as it was, and the message goes on to the other handlers either way.

#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/event_manager.h"
#include "component_framework/message_handler.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/player/death_message_listener.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Counts the deaths that reach it. It is made after the listener is installed, so a message the
// listener kept to itself would show as a missing count.
class LaterHandler : public IMessageHandler<Message_Death>
{
public:
    using IMessageHandler<Message_Death>::HandleMessage;
    void HandleMessage(ZEF::Entity*, Message_Death*) override { heard += 1; }
    int heard = 0;
};

TEST(DeathMessageListener, APlayersDeathIsRecordedWithItsPlaceAndPlayTime)
{
    ZEF::EventManager events;
    ZEF::EntityManager entities(&events);
    // The frame number is global and gives the play time, so it is kept here and put back at the
    // end.
    const int32_t frame = GetGameGlobals().frame_number;
    InstallDeathMessageListener();
    Death_MessageListener* first = GetDeathMessageListener();
    InstallDeathMessageListener(); // the next world's load
    EXPECT_NE(GetDeathMessageListener(), first) << "each load makes its own";
    std::vector<Death_MessageListener*> listening;
    // The list holds every handler of the message type, so the cast picks out the death listeners.
    for (IMessageHandler<Message_Death>* handler : MessageHandlerList<Message_Death>()) {
        if (auto* listener = dynamic_cast<Death_MessageListener*>(handler)) {
            listening.push_back(listener);
        }
    }
    // Comparing whole vectors checks both number and identity: a listener left from the first
    // install would make two entries.
    EXPECT_EQ(listening, std::vector<Death_MessageListener*>{GetDeathMessageListener()})
        << "the newest alone records a death";
    LaterHandler later;
    ZEF::Entity* player = entities.CreateEntity();
    entities.AddTag(player, "player_unit");
    player->SetPosition({120.0f, -40.0f});
    ZEF::Entity* creature = entities.CreateEntity();
    creature->SetPosition({5.0f, 5.0f});
    // 60 frames a second for 3725 seconds, which is 3600 + 2 * 60 + 5.
    GetGameGlobals().frame_number = 60 * 3725; // 1:02:05

    Message_Death death;
    death.damage_message = "$damage_fire";
    death.drop_items = false;
    entities.SendMessage(player, &death);
    EXPECT_EQ(GetLastPlayerDeath().message.damage_message, "$damage_fire");
    EXPECT_FALSE(GetLastPlayerDeath().message.drop_items);
    EXPECT_EQ(GetLastPlayerDeath().position.x, 120.0f);
    EXPECT_EQ(DEATH_PLAYTIME_TEXT, "1:02:05");

    Message_Death other;
    other.damage_message = "$damage_melee";
    // With the frame number at 0, recording the creature's death by mistake would also change the
    // play time text, not just the message and place.
    GetGameGlobals().frame_number = 0;
    entities.SendMessage(creature, &other);
    EXPECT_EQ(GetLastPlayerDeath().message.damage_message, "$damage_fire");
    EXPECT_EQ(GetLastPlayerDeath().position.x, 120.0f);
    EXPECT_EQ(DEATH_PLAYTIME_TEXT, "1:02:05");
    EXPECT_EQ(later.heard, 2) << "the listener claims no message";
    GetGameGlobals().frame_number = frame;
}

} // namespace
