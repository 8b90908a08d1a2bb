/*
 * Checks the path from an entity's destruction to the player slots: the entity manager reports
 * through its event manager, the listening DeathMatch empties the matching slot, and the death
 * hook receives that slot's index. The application must listen before the entity is destroyed.
 */
#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/event_manager.h"
#include "game/application/session/death_match.h"
#include "game/application/session/session_hooks.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace {

class PlayerEvents : public LogCapture
{
protected:
    void TearDown() override
    {
        // The hook outlives the test body, and its lambda refers to a local vector there, so it
        // must be cleared.
        SetPlayerDeathHook({});
        LogCapture::TearDown();
    }
};

TEST_F(PlayerEvents, DestroyedPlayerEmptiesItsSlotAndRunsTheDeathHandlingOnce)
{
    ZEF::EventManager events;
    ZEF::EntityManager entities(&events);
    DeathMatch application;
    application.ListenToEntityEvents(&events);
    ZEF::Entity* first = entities.CreateEntity();
    ZEF::Entity* second = entities.CreateEntity();
    entities.AddTag(second, "HAX_polymorph_death");
    // The gap at index 1 shows that slots keep their positions: the hook must report 2.
    application.GetPlayers() = {first, nullptr, second};
    std::vector<int> deaths;
    SetPlayerDeathHook([&](DeathMatch&, ZEF::Entity*, int slot) { deaths.push_back(slot); });
    // Drops earlier log output.
    TakeLog();

    entities.DestroyEntity(second);
    EXPECT_EQ(application.GetPlayers(), (std::vector<ZEF::Entity*>{first, nullptr, nullptr}));
    EXPECT_EQ(deaths, std::vector<int>{2});
    const std::string log = TakeLog();
    EXPECT_NE(log.find("HAX_polymorph_death - HAX_POLYMORPH_LOOK = 1\n"), std::string::npos);
    EXPECT_NE(log.find("HandleEvent - Player Entity Destroyed\n"), std::string::npos);

    // An entity that is no player changes nothing.
    entities.DestroyEntity(entities.CreateEntity());
    EXPECT_EQ(deaths, std::vector<int>{2});
    EXPECT_EQ(application.GetPlayers()[0], first);
    application.ListenToEntityEvents(nullptr);
}

} // namespace
