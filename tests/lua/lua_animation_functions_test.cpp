// The sprite animation function: its arguments reach the animator through the script services, the
// follow-up only as a pair, and a missing entity plays nothing.

#include "component_framework/entity_manager.h"
#include "lua_test_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Runs short Lua texts against a play_animation service that writes each call down as a line of
// text instead of animating anything. SetUp puts this recorder in place after the base fixture's
// own setup, and the tests compare mPlayed with the exact lines expected, so a changed argument, a
// changed order or an extra call fails. Calls that are turned down are checked by an empty mPlayed
// and by the exact text of the log.
class LuaAnimationFunctionsTest : public LuaTest
{
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        InitEntitySystem(false);
        GetScriptServices().play_animation = [this](ZEF::Entity* entity, const std::string& name,
                                                    int32_t priority, const std::string& followup,
                                                    int32_t followup_priority) {
            // The brackets keep an empty follow-up visible: a call without one ends in "[] 0", a
            // full one in "[stand] 1".
            mPlayed.push_back(std::to_string(entity->mId) + " " + name + " " + std::to_string(priority) +
                              " [" + followup + "] " + std::to_string(followup_priority));
        };
    }

    std::vector<std::string> mPlayed;
};

} // namespace

TEST_F(LuaAnimationFunctionsTest, PlaysWithAFollowUpOnlyWhenBothOfItsArgumentsAreGiven)
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* entity = entities->CreateEntity();
    const std::string id = std::to_string(entity->mId);
    LuaManager manager("test");
    // The second call names a follow-up but gives no priority for it, so 'stand' is dropped and
    // the service gets an empty name and 0, just as for the third call.
    ASSERT_TRUE(Run(manager, "GamePlayAnimation(" + id + ", 'attack', 2, 'stand', 1)\n" +
                                 "GamePlayAnimation(" + id + ", 'walk', 1, 'stand')\n" +
                                 "GamePlayAnimation(" + id + ", 'jump', 3)\n"));
    EXPECT_EQ(mPlayed, (std::vector<std::string>{id + " attack 2 [stand] 1", id + " walk 1 [] 0",
                                                 id + " jump 3 [] 0"}));
    entities->DestroyEntity(entity);
}

TEST_F(LuaAnimationFunctionsTest, ShortCallsAndMissingEntitiesPlayNothing)
{
    LuaManager manager("test");
    // Empties the log first, since the comparison below is with the whole text.
    TakeLog();
    // Run still succeeds: a refused call is logged and the script goes on to the next one. The
    // second call is reported for its two arguments alone, with nothing said of its id.
    ASSERT_TRUE(Run(manager, "GamePlayAnimation(987654, 'attack', 2)\nGamePlayAnimation(1, 'attack')\n"));
    EXPECT_TRUE(mPlayed.empty());
    EXPECT_EQ(TakeLog(), "LUA - GamePlayAnimation( entity_id, name, priority, [followup_name], "
                         "[followup_priority] ) - couldn't find entity with id: 987654\n"
                         "LUA Error in (): GamePlayAnimation( entity_id, name, priority, [followup_name], "
                         "[followup_priority] ) requires 3 params, only 2 given\n");
}

// The refills of item uses name a missing entity, as every other function of the kind does.
TEST_F(LuaAnimationFunctionsTest, TheUseRefillsReportAMissingEntity)
{
    LuaManager manager("test");
    TakeLog();
    // Three different ids tie each logged line to its own call.
    ASSERT_TRUE(Run(manager, "GameRegenItemAction(987654)\nGameRegenItemActionsInContainer(987655)\n"
                             "GameRegenItemActionsInPlayer(987656)\n"));
    EXPECT_EQ(TakeLog(), "LUA - Lua_GameRegenItemAction( entity_id ) - couldn't find entity with id: 987654\n"
                         "LUA - Lua_GameRegenItemActionsInContainer( entity_id ) - couldn't find entity with id: 987655\n"
                         "LUA - Lua_GameRegenItemActionsInPlayer( entity_id ) - couldn't find entity with id: 987656\n");
}
