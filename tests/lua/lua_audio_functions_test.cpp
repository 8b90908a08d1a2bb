// The sound and music functions: their arguments reach the game's audio through the script services,
// and an entity sound needs a living entity.

#include "component_framework/entity_manager.h"
#include "lua_test_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Checks the audio calls of Lua scripts by putting recorders in the place of four audio services.
// Each recorder adds one line to mHeard, opening with a word for its kind, so a single list shows
// which service was called, with what and in which order. Refused calls must leave that list empty
// and explain themselves in the log.
class LuaAudioFunctionsTest : public LuaTest
{
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        InitEntitySystem(false);
        // A reference, not a copy: the assignments below must change the shared services that the
        // Lua functions call.
        ScriptServices& services = GetScriptServices();
        services.play_sound = [this](const std::string& bank, const std::string& event, float x, float y) {
            mHeard.push_back("sound " + bank + " " + event + " " + Number(x) + " " + Number(y));
        };
        // The script passes an id, but the service receives the entity already looked up.
        services.play_entity_sound = [this](ZEF::Entity* entity, const std::string& event) {
            mHeard.push_back("entity " + std::to_string(entity->mId) + " " + event);
        };
        services.trigger_music_event = [this](const std::string& event, bool fades, float x, float y) {
            mHeard.push_back("music " + event + " " + (fades ? "fades" : "stays") + " " + Number(x) + " " +
                             Number(y));
        };
        services.fade_out_all_music = [this](float speed) { mHeard.push_back("fade " + Number(speed)); };
    }
    // Keeps one decimal as a whole number, so the expected texts need no float formatting: 1.5
    // gives "15" and -2 gives "-20". Further decimals are cut off, not rounded.
    static std::string Number(float v) { return std::to_string(static_cast<int>(v * 10.0f)); }

    std::vector<std::string> mHeard;
};

} // namespace

TEST_F(LuaAudioFunctionsTest, CallsReachTheGamesAudioWithTheirArguments)
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* entity = entities->CreateEntity();
    const int32_t id = entity->mId;
    LuaManager manager("test");
    // nil counts as false for the fade flag and the number 1 as true. The first fade-out leaves
    // out its speed to show the default.
    ASSERT_TRUE(Run(manager, "GamePlaySound('data/audio/Desktop/ui.snd', 'ui/button_click', 1.5, -2)\n"
                             "GameEntityPlaySound(" +
                                 std::to_string(id) +
                                 ", 'land')\n"
                                 "GameTriggerMusicEvent('music/caves/01', nil, 3, 4)\n"
                                 "GameTriggerMusicEvent('music/caves/02', 1, 0, 0)\n"
                                 "GameTriggerMusicCue('boss')\n"
                                 "GameTriggerMusicFadeOutAndDequeueAll()\n"
                                 "GameTriggerMusicFadeOutAndDequeueAll(2.5)\n"));
    // Seven calls leave six lines, as the music cue reaches none of the recorders. The fade-out
    // without a speed arrives as 1.0, written "fade 10".
    EXPECT_EQ(mHeard, (std::vector<std::string>{"sound data/audio/Desktop/ui.snd ui/button_click 15 -20",
                                                "entity " + std::to_string(id) + " land",
                                                "music music/caves/01 stays 30 40",
                                                "music music/caves/02 fades 0 0", "fade 10", "fade 25"}));
    entities->DestroyEntity(entity);
}

TEST_F(LuaAudioFunctionsTest, ShortCallsAndMissingEntitiesPlayNothing)
{
    LuaManager manager("test");
    TakeLog();
    // Three calls are one argument short and one names a missing entity; each logs its own line
    // and the script still runs to its end.
    ASSERT_TRUE(Run(manager, "GamePlaySound('b', 'e', 1)\n"
                             "GameEntityPlaySound(987654, 'land')\n"
                             "GameTriggerMusicEvent('m', true, 1)\n"
                             "GameTriggerMusicCue()\n"));
    EXPECT_TRUE(mHeard.empty());
    EXPECT_EQ(TakeLog(),
              "LUA Error in (): GamePlaySound( bank_filename, event_path, x, y ) requires 4 params, "
              "only 3 given\n"
              "LUA - GameEntityPlaySound( entity, event_name ) - couldn't find entity with id: 987654\n"
              "LUA Error in (): GameTriggerMusicEvent( event_path, can_be_faded, x, y ) requires 4 "
              "params, only 3 given\n"
              "LUA Error in (): GameTriggerMusicCue( name ) requires 1 params, only 0 given\n");
    // Without the game's audio every call is silent.
    SetScriptServices({});
    // Both calls have all the arguments they need, so they are not refused for their count and
    // must cope with services that are not set.
    EXPECT_TRUE(Run(manager, "GamePlaySound('b', 'e', 1, 2) GameTriggerMusicFadeOutAndDequeueAll()"));
}
