// The session's banners: the coop countdown's line and its last frame, and the demo warning's line and
// blink.

#include "game/application/session/session_banners.h"

#include <gtest/gtest.h>

namespace {

TEST(SessionBanners, TheCoopLineRoundsTheSecondsUpAndTheLastFrameKills)
{
    struct Case
    {
        int32_t countdown;
        const char* seconds;
    };
    // The countdown is in frames, sixty to a second, and the division rounds up: 61 frames read as
    // 2 s, 60 and 1 both as 1 s, so "0s" appears only at 0 itself.
    for (const Case& c : {Case{7200, "120"}, Case{61, "2"}, Case{60, "1"}, Case{1, "1"}, Case{0, "0"}}) {
        EXPECT_EQ(CoopBannerText(c.countdown),
                  std::string("PROCEED TO NEXT ALTAR IN ") + c.seconds + "s TO RESURRECT THE DEAD.");
    }
    int32_t countdown = 1;
    EXPECT_FALSE(StepCoopCountdown(countdown));
    EXPECT_EQ(countdown, 0);
    // The step returns true only when it starts from 0, which leaves -1; a countdown of 1
    // therefore takes two steps.
    EXPECT_TRUE(StepCoopCountdown(countdown)) << "the frame it runs out from 0";
    EXPECT_EQ(countdown, -1);
}

TEST(SessionBanners, TheDemoWarningShowsThirtyFramesAndHidesThirty)
{
    const std::string warning = "DEMO MODE - Resetting in 15 s. Press any input to cancel.";
    // The first argument is frames left (899 rounds up to 15 s), the second the blink's clock: 0
    // to 29 show, 30 to 59 hide, and 60 and 120 begin shown halves again.
    EXPECT_EQ(DemoWarningText(900, 0), warning);
    EXPECT_EQ(DemoWarningText(900, 29), warning);
    EXPECT_EQ(DemoWarningText(900, 30), "");
    EXPECT_EQ(DemoWarningText(900, 59), "");
    EXPECT_EQ(DemoWarningText(899, 60), warning);
    EXPECT_EQ(DemoWarningText(59, 120), "DEMO MODE - Resetting in 1 s. Press any input to cancel.");
}

} // namespace
