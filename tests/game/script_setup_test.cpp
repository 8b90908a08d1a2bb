// What the game installs for its scripts: a player kill counted in the run's statistics record, the
// world functions answering neutrally while no game world runs, and the time-outs' clock.

#include "game/application/room_wiring/script_setup.h"
#include "game/application/world/game_world.h"
#include "game/frame_platform.h"
#include "lua/lua_manager.h"
#include "lua/script_services.h"
#include "persistence/biome_visit_stats.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>
#include <lua.hpp>

namespace {

// Runs small scripts against the services that InstallScripting provides. SetUp fills them in
// before a test, and TearDown replaces them with an empty set and resets the statistics record,
// since both outlive a single test. No interpreter is made here, so a test that runs a script
// creates its own LuaManager.
class ScriptSetup : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        InstallScripting();
    }
    void TearDown() override
    {
        SetScriptServices({});
        GetPlayerStatsRecord() = impl::ConfigPlayerStats();
        LogCapture::TearDown();
    }
    // The load leaves the compiled chunk on the stack for lua_pcall to take; text that does not
    // compile is never called.
    static bool Run(LuaManager& manager, const char* code)
    {
        lua_State* state = manager.GetState();
        return luaL_loadstring(state, code) == 0 && lua_pcall(state, 0, 0, 0) == 0;
    }
};

TEST_F(ScriptSetup, APlayerKillCountsInTheRunRecord)
{
    const int before = GetPlayerStatsRecord().stats.enemies_killed;
    LuaManager manager("test");
    // The second call passes two arguments and still counts one kill, hence before + 2.
    ASSERT_TRUE(Run(manager, "StatsLogPlayerKill() StatsLogPlayerKill(1, 2)"));
    EXPECT_EQ(GetPlayerStatsRecord().stats.enemies_killed, before + 2);
}

TEST_F(ScriptSetup, WithoutAGameWorldTheWorldFunctionsHaveNothingToRead)
{
    ASSERT_EQ(GetGameWorld(), nullptr);
    EXPECT_EQ(ScriptWorldGenerator(), nullptr);
    EXPECT_EQ(ScriptCameraCenter().x, 0.0f);
    EXPECT_EQ(ScriptCameraCenter().y, 0.0f);
}

TEST_F(ScriptSetup, TimeOutsFallDueByThePlatformsClockAndInAPlaybackByItsFrames)
{
    FramePlatform platform;
    zoru::IPlatform* previous = zoru::IPlatform::SetInstance(&platform);
    LuaManager global("timeouts");
    platform.time = 3.0;
    global.AddTimeout(0.5f, "data/scripts/none.lua", "");
    // Due at 3.0 + 0.5 = 3.5, which the clock passes at 3.6.
    platform.time = 3.6;
    global.RunTimeouts();
    EXPECT_EQ(global.GetTimeoutCount(), 0u) << "the clock ran on without a game frame";

    platform.playing_back = true;
    platform.frame = 600;
    global.AddTimeout(0.5f, "data/scripts/none.lua", "");
    // The clock leaps far past the half second, yet nothing falls due until the frame count has
    // moved on.
    platform.time = 100.0;
    global.RunTimeouts();
    EXPECT_EQ(global.GetTimeoutCount(), 1u) << "a playback counts the platform's frames";
    platform.frame += 31;
    global.RunTimeouts();
    EXPECT_EQ(global.GetTimeoutCount(), 0u);
    // The platform is a local of this test, so the instance must not go on pointing to it.
    zoru::IPlatform::SetInstance(previous);
}

} // namespace
