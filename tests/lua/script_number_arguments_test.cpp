// Numbers from scripts that the game keeps or passes on: what is not finite or out of range is refused
// with a line naming the function and the calling script, and nothing changes.

#include "lua_test_fixture.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

using ScriptNumberArguments = LuaTest;

// Each bad call runs as a script file of its own, and three things are checked: the log names
// place and function, no counted service was reached, and the global state's time-outs are as many
// as before. Calls with no counter here, such as GamePlayAnimation, are judged by the log alone.
TEST_F(ScriptNumberArguments, NonFiniteAndOutOfRangeNumbersAreRefusedAndChangeNothing)
{
    struct Case
    {
        const char* call;
        // The open parenthesis ends the name, so a longer function name with the same start cannot
        // match.
        const char* function; // as the report names it
    };
    // In Lua 1/0 is infinity and 0/0 is NaN. 1e39 is finite as a double but above the largest
    // float, about 3.4e38, and 4294967296 is 2^32, one past the largest 32-bit unsigned value.
    const Case cases[] = {
        {"GameScreenshake(1/0)", "GameScreenshake("},
        {"GameScreenshake(0/0)", "GameScreenshake("},
        {"GameScreenshake(-1/0, 1, 2)", "GameScreenshake("},
        {"GameScreenshake(5, 0/0, 2)", "GameScreenshake("},
        {"GameScreenshake(5, 1, 1e39)", "GameScreenshake("}, // beyond a float
        {"SetTimeOut(0/0, 'data/t.lua', 'f')", "SetTimeOut("},
        {"SetTimeOut(1/0, 'data/t.lua', 'f')", "SetTimeOut("},
        {"GamePlaySound('bank', 'event', 0/0, 0)", "GamePlaySound("},
        {"GameTriggerMusicEvent('event', true, 0, 1/0)", "GameTriggerMusicEvent("},
        {"GameTriggerMusicFadeOutAndDequeueAll(0/0)", "GameTriggerMusicFadeOutAndDequeueAll("},
        {"GameEntityPlaySound(1/0, 'event')", "GameEntityPlaySound("},
        {"GamePlayAnimation(1, 'walk', 0/0)", "GamePlayAnimation("},
        {"BiomeMapSetSize(4294967296, 2)", "BiomeMapSetSize("},
        {"BiomeMapGetName(0/0, 0)", "BiomeMapGetName("},
    };
    int calls = 0;
    ScriptServices& services = GetScriptServices();
    services.screen_shake = [&calls](float, const kuvo::math::CVector2<float>&) { ++calls; };
    services.play_sound = [&calls](const std::string&, const std::string&, float, float) { ++calls; };
    services.trigger_music_event = [&calls](const std::string&, bool, float, float) { ++calls; };
    services.fade_out_all_music = [&calls](float) { ++calls; };
    // Compared with a starting count, not zero, since SetTimeOut adds to the shared global state
    // and not to the manager below.
    const size_t timeouts = GetGlobalLuaManager()->GetTimeoutCount();
    LuaManager manager("test");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        Write("data/numbers.lua", std::string("x = 1\n") + c.call);
        TakeLog();
        // A refusal is logged, not raised, so the script itself still succeeds.
        EXPECT_TRUE(manager.DoFile("data/numbers.lua"));
        const std::string log = TakeLog();
        EXPECT_NE(log.find("LUA Error in ([string \"data/numbers.lua\"]:2): " + std::string(c.function)),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find(" is refused: "), std::string::npos) << log;
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(GetGlobalLuaManager()->GetTimeoutCount(), timeouts);

    // The edges that stay allowed: colours up to 2^32 - 1, any finite strength.
    EXPECT_TRUE(Run(manager, "GameScreenshake(-3) GameScreenshake(1e30, 1, 2)"));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(TakeLog(), "");
}

// NaN compares false with every number, so an entry due at NaN could never be found due and might
// block those queued behind it.
TEST_F(ScriptNumberArguments, ARefusedTimeOutDoesNotHoldBackLaterOnes)
{
    LuaManager global("timeouts");
    Write("data/t.lua", "function f() ran = (ran or 0) + 1 end");
    ASSERT_TRUE(Run(global, "SetTimeOut(0/0, 'data/t.lua', 'f') SetTimeOut(0.5, 'data/t.lua', 'f')"));
    global.AddTimeout(std::numeric_limits<float>::quiet_NaN(), "data/t.lua",
                      "f"); // from the game itself: refused all the same
    // 60 frames of 1/60 s make one second, past the 0.5 s of the valid time-out.
    mFrame += 60;
    GetGlobalLuaManager()->RunTimeouts();
    EXPECT_EQ(Global(*GetGlobalLuaManager(), "ran"), "1");
    EXPECT_EQ(GetGlobalLuaManager()->GetTimeoutCount(), 0u);
    // This manager's own time-outs were never run, so zero means AddTimeout did not take the NaN
    // at all.
    EXPECT_EQ(global.GetTimeoutCount(), 0u);
}
