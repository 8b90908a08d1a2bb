// The biome-visit statistics: the difference of two run records and the statistics since the
// baseline stored in the player-statistics record.

#include "persistence/biome_visit_stats.h"

#include <gtest/gtest.h>

namespace {

// Nearly every member differs from its counterpart in Earlier(), so a value taken from the wrong
// record, or a subtraction the wrong way round, shows in the result.
GameStats Later()
{
    GameStats run;
    run.dead = false;
    run.death_count = 3;
    // Larger than a signed 32-bit integer can hold (2147483647), so a seed passed through one
    // would come out changed.
    run.world_seed = 4000000001u;
    run.killed_by = "later killer";
    run.killed_by_extra = "later extra";
    run.death_pos = {10.5f, -4.0f};
    run.playtime = 300.25;
    run.playtime_str = "5:00";
    run.places_visited = 7;
    run.enemies_killed = 20;
    run.heart_containers = 2;
    run.hp = 250;
    run.gold = 40;
    run.gold_all = 900;
    run.gold_infinite = true;
    run.items = 5;
    run.projectiles_shot = 1000;
    run.kicks = 12;
    return run;
}

GameStats Earlier()
{
    GameStats run;
    run.death_count = 1;
    run.world_seed = 17u;
    run.killed_by = "earlier killer";
    run.killed_by_extra = "earlier extra";
    run.death_pos = {0.5f, 6.0f};
    run.playtime = 100.0;
    run.playtime_str = "1:40";
    run.places_visited = 2;
    run.enemies_killed = 5;
    run.heart_containers = 1;
    run.hp = 180;
    run.gold = 140; // spent since: the difference goes negative
    run.gold_all = 600;
    run.gold_infinite = true;
    run.items = 1;
    run.projectiles_shot = 400;
    run.kicks = 2;
    return run;
}

// Members fall into three groups: counters, times and positions are later minus earlier, the seed
// is the later record's, and the killer texts are the earlier record's.
TEST(BiomeVisitStats, SubtractTakesEachMemberFromItsSide)
{
    const GameStats diff = SubtractGameStats(Later(), Earlier());
    EXPECT_EQ(diff.death_count, 2);
    EXPECT_EQ(diff.world_seed, 4000000001u);
    EXPECT_EQ(diff.killed_by, "earlier killer");
    EXPECT_EQ(diff.killed_by_extra, "earlier extra");
    EXPECT_FLOAT_EQ(diff.death_pos.x, 10.0f);
    EXPECT_FLOAT_EQ(diff.death_pos.y, -10.0f);
    EXPECT_DOUBLE_EQ(diff.playtime, 200.25);
    EXPECT_EQ(diff.places_visited, 5);
    EXPECT_EQ(diff.enemies_killed, 15);
    EXPECT_EQ(diff.heart_containers, 1);
    // 40 - 140: the difference is kept negative and not cut off at zero.
    EXPECT_EQ(diff.gold, -100);
    EXPECT_EQ(diff.gold_all, 300);
    EXPECT_EQ(diff.items, 4);
    EXPECT_EQ(diff.projectiles_shot, 600);
    EXPECT_EQ(diff.kicks, 10);
    // Never taken from either record.
    EXPECT_EQ(diff.hp, 100);
    // Both records hold a text here, "5:00" and "1:40", yet the result has neither. In the same
    // way hp is the 100 of a new record and not 250 - 180 = 70.
    EXPECT_EQ(diff.playtime_str, "");
    // True in both records, and still false in the result.
    EXPECT_FALSE(diff.gold_infinite);
}

// The flag is no difference but an "or" of both records: dead in the earlier one alone is enough.
TEST(BiomeVisitStats, DeadWhenDeadAtEitherMoment)
{
    const struct
    {
        bool later, earlier, expected;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    for (const auto& c : cases) {
        GameStats a;
        GameStats b;
        a.dead = c.later;
        b.dead = c.earlier;
        EXPECT_EQ(SubtractGameStats(a, b).dead, c.expected) << c.later << " " << c.earlier;
    }
}

// The source of the current run and the stored baseline are shared by the process. The fixture
// lends its own mCurrent as the run and clears both afterwards.
class BiomeStatsSinceBaseline : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The function reads mCurrent at each call, so a test may change the member later and the
        // statistics follow.
        SetCurrentGameStatsSource([this] { return mCurrent; });
    }
    void TearDown() override
    {
        // The installed function holds a pointer to this fixture, so it must be gone before the
        // fixture is destroyed.
        SetCurrentGameStatsSource({});
        GetPlayerStatsRecord().biome_baseline = GameStats();
    }
    GameStats mCurrent = Earlier();
};

TEST_F(BiomeStatsSinceBaseline, RightAfterTheResetEveryCounterIsZero)
{
    // The baseline is a copy: raising the playtime afterwards leaves it at 100, and the difference
    // is 42.5.
    GetPlayerStatsRecord().biome_baseline = GetCurrentGameStats();
    mCurrent.playtime += 42.5;

    const GameStats since = GetBiomeStats();
    EXPECT_EQ(since.death_count, 0);
    EXPECT_EQ(since.enemies_killed, 0);
    EXPECT_EQ(since.gold, 0);
    EXPECT_EQ(since.kicks, 0);
    EXPECT_EQ(since.death_pos.x, 0.0f);
    EXPECT_EQ(since.death_pos.y, 0.0f);
    EXPECT_DOUBLE_EQ(since.playtime, 42.5);
    EXPECT_FALSE(since.dead);
}

TEST_F(BiomeStatsSinceBaseline, ValuesAsScriptsReadThem)
{
    GetPlayerStatsRecord().biome_baseline = Earlier();
    mCurrent = Later();

    GameStats since = GetBiomeStats();
    // The script-side names give the same results as the members: hp is a new record's 100, and
    // the seed prints unsigned.
    EXPECT_EQ(since.GetValue("hp").ToString(), "100");
    EXPECT_EQ(since.GetValue("kicks").ToString(), "10");
    EXPECT_EQ(since.GetValue("gold").ToString(), "-100");
    EXPECT_EQ(since.GetValue("killed_by").ToString(), "earlier killer");
    EXPECT_EQ(since.GetValue("world_seed").ToString(), "4000000001");
}

TEST_F(BiomeStatsSinceBaseline, WithoutASourceTheCurrentRunIsANewRecord)
{
    SetCurrentGameStatsSource({});
    GetPlayerStatsRecord().biome_baseline = Earlier();

    const GameStats since = GetBiomeStats();
    // The new record's 0 kicks minus the baseline's 2. Nothing stops at zero here either.
    EXPECT_EQ(since.kicks, -2);
    // The seed follows the current side, which is a new record, and not the baseline's 17.
    EXPECT_EQ(since.world_seed, 0u);
    EXPECT_EQ(since.hp, 100);
}

} // namespace
