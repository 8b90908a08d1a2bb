#include "game/application/game_globals.h"
#include "support/log_capture.h"
#include "zoru/iplatform.h"

#include <gtest/gtest.h>

namespace {

class WorldSeed : public LogCapture
{
protected:
    void TearDown() override
    {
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
    platform->SetStartSeed(123457);
    EXPECT_NE(ChooseWorldSeed(), first);
    EXPECT_GT(first, 0u);
}

} // namespace
