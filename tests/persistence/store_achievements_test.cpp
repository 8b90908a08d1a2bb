// The store client's local layer: the statistics answer comes with the next pump, achievements unlock
// only after it, land in the statistics folder's file and survive a restart; answers for another game
// or with a failure code change nothing, and a damaged file is never overwritten.

#include "persistence/store_achievements.h"
#include "persistence_fixture.h"

#include <gtest/gtest.h>

namespace {

// The store is global and would stay running into the next test. TearDown shuts it down while the
// working folder and the XML layer still exist, and does so even for tests that never started it.
class StoreTest : public PersistenceFixture
{
protected:
    void TearDown() override
    {
        ShutdownStore();
        PersistenceFixture::TearDown();
    }
};

TEST_F(StoreTest, AnAchievementUnlocksOnlyAfterTheStatisticsArriveAndIsKeptInTheFile)
{
    EXPECT_FALSE(UnlockAchievement(0)) << "no store yet";
    ASSERT_TRUE(StartStore());
    EXPECT_TRUE(IsStoreRunning());
    EXPECT_NE(TakeLog().find("Store - RequestCurrentStats() returned 1"), std::string::npos);
    EXPECT_FALSE(UnlockAchievement(0)) << "before the answer";
    EXPECT_FALSE(Exists("save_stats/achievements.xml"));
    // The answer to the request made at the start is delivered here; until this pump, unlocking is
    // refused and no file appears.
    RunStoreCallbacks();
    EXPECT_NE(TakeLog().find("Store - Received stats and achievements from the store"), std::string::npos);
    EXPECT_FALSE(UnlockAchievement(1)) << "outside the table";
    EXPECT_TRUE(UnlockAchievement(0));
    EXPECT_TRUE(UnlockAchievement(0)) << "a second time keeps one entry";
    EXPECT_NE(ReadFile("save_stats/achievements.xml").find("unlocked=\"BEAT_THE_GAME\""), std::string::npos);

    ShutdownStore();
    EXPECT_FALSE(IsStoreRunning());
    EXPECT_FALSE(UnlockAchievement(0));
    // The restart has to read the file again, since the shutdown dropped the unlocked state.
    StartStore();
    RunStoreCallbacks();
    // Comparing the whole text also shows that the second unlock added no duplicate.
    EXPECT_EQ(GetUnlockedStoreAchievements(), "BEAT_THE_GAME");
}

TEST_F(StoreTest, AnAnswerForAnotherGameOrWithAFailureCodeLeavesTheStatisticsUnavailable)
{
    StoreAchievements achievements(42);
    // Empties the log, so that the check for silence below sees only what the answer causes.
    TakeLog();
    achievements.OnUserStatsReceived({43, kStoreResultOk});
    EXPECT_FALSE(achievements.HasStatsReceived());
    EXPECT_EQ(TakeLog(), "");
    // The right game with a failure code: this one is logged, unlike the answer for game 43, which
    // is dropped without a word.
    achievements.OnUserStatsReceived({42, 2});
    EXPECT_FALSE(achievements.HasStatsReceived());
    EXPECT_NE(TakeLog().find("Store - RequestStats - failed 2"), std::string::npos);
    EXPECT_FALSE(achievements.SetAchievement("BEAT_THE_GAME"));
    // An earlier failure is not final; a good answer that comes later still opens the statistics.
    achievements.OnUserStatsReceived({42, kStoreResultOk});
    EXPECT_TRUE(achievements.HasStatsReceived());
}

TEST_F(StoreTest, ADamagedFileFailsTheRequestAndIsNeverOverwritten)
{
    // Cut off in the middle of an attribute, so the file exists but cannot be parsed.
    WriteFile("save_stats/achievements.xml", "<StoreAchievements unlocked=\"OLD");
    StartStore();
    RunStoreCallbacks();
    EXPECT_NE(TakeLog().find("Store - RequestStats - failed 2"), std::string::npos);
    EXPECT_FALSE(UnlockAchievement(0));
    // The refused unlock is what protects the file: it must be the same to the last character.
    EXPECT_EQ(ReadFile("save_stats/achievements.xml"), "<StoreAchievements unlocked=\"OLD");
}

} // namespace
