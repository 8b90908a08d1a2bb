// Whether a run's statistics are recorded: a daily run always records, the debug interface stops it.

#include "debug/debug_settings.h"
#include "game/application/game_state/command_line.h"
#include "game/application/room_wiring/status_context_install.h"

#include <gtest/gtest.h>

TEST(RunStatsEnabled, DebugModeStopsTheRecordExceptInADailyRun)
{
    DebugSettingsToviksDontTouchAndDontMoveToHeader& debug = *GetDebugSettingsToviks();
    const DebugSettingsToviksDontTouchAndDontMoveToHeader kept = debug;
    DailyRunState& daily = GetDailyRunState();
    const bool kept_daily = daily.on;

    daily.on = false;
    EXPECT_TRUE(AreRunStatsEnabled());
    // Debug mode alone (F5) is enough: the slider-only keys switch plays no part.
    debug.mDebugEnabled = true;
    debug.mDebugKeysEnabled = false;
    EXPECT_FALSE(AreRunStatsEnabled());
    daily.on = true;
    EXPECT_TRUE(AreRunStatsEnabled());
    daily.on = false;
    debug.mDebugEnabled = false;
    debug.mDebugKeysEnabled = true;
    EXPECT_TRUE(AreRunStatsEnabled());

    debug = kept;
    daily.on = kept_daily;
}
