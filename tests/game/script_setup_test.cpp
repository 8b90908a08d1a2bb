// What the game installs for its scripts: a player kill counted in the run's statistics record, and
// the world functions answering neutrally while no game world runs.

#include "game/application/room_wiring/script_setup.h"
#include "game/application/world/game_world.h"
#include "lua/lua_manager.h"
#include "lua/script_services.h"
#include "persistence/biome_visit_stats.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>
#include <lua.hpp>

namespace {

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

} // namespace
