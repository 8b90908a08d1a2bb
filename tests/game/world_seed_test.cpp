/*
 * Sets the platform's start seed, has the world seed chosen from it, and checks the result against
 * the stored global and the captured log.
 */
#include "game/application/game_state/game_globals.h"
#include "persistence/magic_numbers.h"
#include "support/log_capture.h"
#include "zoru/iplatform.h"

#include <gtest/gtest.h>

namespace {

class WorldSeed : public LogCapture
{
protected:
    void TearDown() override
    {
        // The world seed is global and outlives the fixture, so it returns to 0 for the next test.
        SetWorldSeed(0);
        LogCapture::TearDown();
    }
};

TEST_F(WorldSeed, OnePlatformSeedGivesOneWorldSeed)
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    platform->SetStartSeed(123456);
    const uint32_t first = ChooseWorldSeed();
    EXPECT_EQ(GetWorldSeed(), first);
    EXPECT_NE(TakeLog().find("useed: 123456\n"), std::string::npos);
    EXPECT_EQ(ChooseWorldSeed(), first);
    // Neighbouring start seeds, 123456 and 123457, must already give different world seeds.
    platform->SetStartSeed(123457);
    EXPECT_NE(ChooseWorldSeed(), first);
    EXPECT_GT(first, 0u);
}

// With DEBUG_ALWAYS_RANDOM_SEED the clock replaces the platform's seed before the world seed follows.
TEST_F(WorldSeed, AlwaysRandomSeedTakesTheClock)
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    platform->SetStartSeed(123456);
    DEBUG_ALWAYS_RANDOM_SEED = true;
    ChooseWorldSeed();
    // TearDown does not reset this global flag, so it is cleared before the checks.
    DEBUG_ALWAYS_RANDOM_SEED = false;
    const std::string log = TakeLog();
    // Read only after the choice, which has replaced 123456 by then.
    const std::string clock = std::to_string(platform->GetStartSeed());
    EXPECT_NE(clock, "123456");
    EXPECT_NE(log.find("Fake seed: " + clock + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("useed: " + clock + "\n"), std::string::npos) << log;
}

} // namespace
