// Resetting all progress: which save and progress files go and which stay, and the statistics the
// exit will write afterwards (the all-time totals, without the progress counters).
#include "component_updators/wands/gun_shot_state.h"
#include "game/application/menus/menu_flow.h"
#include "lua/gun_script_functions.h"
#include "lua/lua_manager.h"
#include "persistence/biome_visit_stats.h"
#include "persistence/game_stats_files.h"
#include "support/log_capture.h"
#include "support/scratch_working_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <lua.hpp>
#include <memory>

namespace {

// Gives each test a scratch working folder and fresh statistics. ResetProgress takes no path, so
// the files it deletes have to lie where the working folder leads it.
class ResetProgressTest : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        mFolder = std::make_unique<ScratchWorkingFolder>("reset_progress");
        // These records are shared by the whole process; counts left by an earlier test would
        // otherwise show up in this one's.
        GetGlobalStats() = GlobalStats();
        GetPlayerStatsRecord() = impl::ConfigPlayerStats();
    }
    void TearDown() override
    {
        // The source a test installs would outlast it and go on reporting that test's run, so it
        // is taken out here.
        SetCurrentGameStatsSource(nullptr);
        GetGlobalStats() = GlobalStats();
        GetPlayerStatsRecord() = impl::ConfigPlayerStats();
        mFolder.reset();
        LogCapture::TearDown();
    }
    void Put(const std::string& path)
    {
        const std::filesystem::path full = mFolder->Root() / path;
        // Opening a file for writing does not create its folders. The content doesn't matter,
        // since the tests ask only whether the file exists.
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full) << "x";
    }
    bool Has(const std::string& path) const { return std::filesystem::exists(mFolder->Root() / path); }

    std::unique_ptr<ScratchWorkingFolder> mFolder;
};

TEST_F(ResetProgressTest, SavesProgressAndStatisticsGoWhileIdentifiedItemsAndNewOrbsStay)
{
    const struct
    {
        const char* path;
        // Several rows are near misses of one another: player.xml goes but player1.xml stays, orbs
        // goes but orbs_new stays, and magic_numbers.xml survives in a world folder whose other
        // file is deleted. Clearing whole folders or matching by prefix would break these.
        bool stays;
    } files[] = {{"save00/world/world_0_0.png_tovik", false},
                 {"save00/world/magic_numbers.xml", true},
                 {"save00/player.xml", false},
                 {"save00/world_state.vadiriruv", false},
                 {"save00/player1.xml", true},
                 {"save00/persistent/bones/wand_0.xml", false},
                 {"save00/persistent/flags/card_unlocked_x", false},
                 {"save00/persistent/orbs/orb_3", false},
                 {"save00/persistent/orbs_new/orb_4", true},
                 {"save00/persistent/identified_items/BOLT", true},
                 {"save_stats/_stats.xml", false},
                 {"save_stats/_stats.vadiriruv", false},
                 {"save_stats/session_kills.xml", true}};
    for (const auto& file : files) {
        Put(file.path);
    }
    GetGlobalStats().KEY_VALUE_STATS["progress"] = 3;
    GetGlobalStats().global.enemies_killed = 40;
    // Stands in for a run in progress, and still reports 5 kills and 120 gold after the reset.
    SetCurrentGameStatsSource([] {
        GameStats run;
        run.enemies_killed = 5;
        run.gold = 120;
        return run;
    });

    ResetProgress();

    for (const auto& file : files) {
        EXPECT_EQ(Has(file.path), file.stays) << file.path;
    }
    // The progress counters go; the all-time totals stay, for the exit to write back.
    EXPECT_TRUE(GetGlobalStats().KEY_VALUE_STATS.empty());
    // The total survives in memory even though _stats.xml was deleted above.
    EXPECT_EQ(GetGlobalStats().global.enemies_killed, 40);
    // The run so far is the baseline: the biome's statistics begin again at nothing.
    EXPECT_EQ(GetPlayerStatsRecord().biome_baseline.enemies_killed, 5);
    EXPECT_EQ(GetPlayerStatsRecord().biome_baseline.gold, 120);
    // The run still reports 5 kills, and 5 less the baseline of 5 gives 0. A baseline cleared to
    // zero would leave 5 here.
    EXPECT_EQ(GetBiomeStats().enemies_killed, 0);
}

// The run's counts of the actions the player played begin again with the progress.
TEST_F(ResetProgressTest, TheCountsOfPlayedActionsGoWithTheProgress)
{
    LuaManager gun("GunSystem");
    RegisterGunScriptFunctions(gun);
    // The shot state is shared too, so it starts from its defaults here and is put back at the
    // end.
    GetGunShotState() = GunShotState();
    GetGunShotState().shooter_is_player = true;
    lua_State* state = gun.GetState();
    // Goes through the registered script function, as a gun script would. luaL_dostring returns 0
    // on success, so a script error stops the test here.
    ASSERT_EQ(luaL_dostring(state, "OnActionPlayed('BOLT') OnActionPlayed('BOLT')"), 0);
    // Checked before the reset as well: without the 2 here, the 0 below could just mean that
    // nothing was ever counted.
    EXPECT_EQ(GetFlagCounter("action_BOLT"), 2);
    ResetProgress();
    EXPECT_EQ(GetFlagCounter("action_BOLT"), 0);
    GetGunShotState() = GunShotState();
}

} // namespace
