// The shipped player walking right onto ground that rises: slopes up to one pixel up per pixel across
// and a step lower than its climb height are walked at nearly its flat speed; a slope of two pixels up per
// pixel across and a step of its climb height stop it at their foot, where it stands on the ground (the
// climb is counted in rows from the ground under its feet, whatever fraction of a pixel the ground probe
// has sunk them by).

#include "component_updators/player/character_stepped_move.h"
#include "platforming_fixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The run-up is flat from x 0; the rise begins at kRiseX; the floor's top row is kFloorY.
constexpr int32_t kRiseX = 100;
constexpr int32_t kFloorY = 400;
constexpr int32_t kHighest = 150;
constexpr int32_t kDepth = 20;
constexpr float kStartX = 20.0f;
// Where the run-up speed is measured (the player is up to speed by then) and the climb's window.
constexpr float kFlatFromX = 50.0f;
constexpr float kFlatToX = 90.0f;
constexpr float kClimbFromX = kRiseX + 4.0f;
constexpr float kClimbToX = kRiseX + 64.0f;
constexpr int32_t kFramesHeld = 360;

struct Rise
{
    std::string name;
    // A slope of `up` pixels per `across` pixels, or, with across 0, a single step `up` high.
    int32_t up;
    int32_t across;
    bool walkable;
};

std::ostream& operator<<(std::ostream& out, const Rise& rise)
{
    return out << rise.name;
}

// The climb height of the shipped player, which the steps of the table are made from.
constexpr int32_t kClimb = 3;

int32_t HeightAt(const Rise& rise, int32_t x)
{
    if (x < kRiseX) {
        return 0;
    }
    if (rise.across == 0) {
        return rise.up;
    }
    return std::min(kHighest, (x - kRiseX + 1) * rise.up / rise.across);
}

class RisingGroundFixture : public PlatformingFixture
{
protected:
    void Terrain(const Rise& rise)
    {
        for (int32_t x = 0; x < 400; ++x) {
            const int32_t top = kFloorY - HeightAt(rise, x);
            Ground(x, top, 1, kFloorY + kDepth - top);
        }
    }
    // Frames the player takes from `from` to `to` (x); kFramesHeld when it never gets there.
    static int32_t FramesBetween(const std::vector<float>& xs, float from, float to)
    {
        const auto start = std::find_if(xs.begin(), xs.end(), [&](float x) { return x >= from; });
        const auto end = std::find_if(start, xs.end(), [&](float x) { return x >= to; });
        return end == xs.end() ? kFramesHeld : static_cast<int32_t>(end - start);
    }
};

class PlayerSlopesTest : public RisingGroundFixture, public ::testing::WithParamInterface<Rise>
{
};

TEST_P(PlayerSlopesTest, WalksUpToFortyFiveDegreesAndStopsAtSteeperGround)
{
    const Rise& rise = GetParam();
    Terrain(rise);
    ZEF::Entity* player = Load("data/entities/player.xml", kStartX, kFloorY - 1.0f);
    ASSERT_NE(player, nullptr);
    HandBuffers();
    ASSERT_EQ(Data(player)->climb_over_y, kClimb);
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    ASSERT_TRUE(Data(player)->is_on_ground);
    ControlsComponent* controls = Controls(player);
    std::vector<float> xs;
    float highest = player->GetPosition().y;
    for (int i = 0; i < kFramesHeld; ++i) {
        Hold(controls->mButtonDownRight, controls->mButtonFrameRight, true, mFrame + 1);
        Frame();
        xs.push_back(player->GetPosition().x);
        highest = std::min(highest, player->GetPosition().y);
        // It walks: never more than a pixel above the ground under its feet.
        const int32_t ground =
            kFloorY - HeightAt(rise, static_cast<int32_t>(std::lround(player->GetPosition().x)));
        ASSERT_LE(static_cast<float>(ground) - player->GetPosition().y, 2.0f + kClimb) << "frame " << i;
    }
    const int32_t flat = FramesBetween(xs, kFlatFromX, kFlatToX);
    ASSERT_LT(flat, kFramesHeld);
    const float flat_speed = (kFlatToX - kFlatFromX) / static_cast<float>(flat);
    if (rise.walkable) {
        const int32_t climb = FramesBetween(xs, kClimbFromX, kClimbToX);
        ASSERT_LT(climb, kFramesHeld) << "stopped at x " << xs.back();
        const float climb_speed = (kClimbToX - kClimbFromX) / static_cast<float>(climb);
        EXPECT_GE(climb_speed, 0.7f * flat_speed) << "flat " << flat_speed << " px/frame";
        EXPECT_LE(climb_speed, 1.3f * flat_speed) << "flat " << flat_speed << " px/frame";
        EXPECT_TRUE(Data(player)->is_on_ground);
        return;
    }
    EXPECT_LT(xs.back(), kRiseX + 2.0f) << "it went up";
    EXPECT_GT(highest, kFloorY - 1.0f - kClimb - 1.0f) << "it went up";
    EXPECT_GT(xs.back(), kRiseX - 6.0f) << "it walked up to the foot";
    EXPECT_TRUE(Data(player)->is_on_ground) << "it stands at the foot";
    EXPECT_LE(Data(player)->mVelocity.y, kGroundProbeSpeed) << "it stands at the foot";
}

INSTANTIATE_TEST_SUITE_P(Rises, PlayerSlopesTest,
                         ::testing::Values(Rise{"Flat", 0, 1, true}, Rise{"OneUpTwoAcross", 1, 2, true},
                                           Rise{"OneUpOneAcross", 1, 1, true},
                                           Rise{"TwoUpOneAcross", 2, 1, false},
                                           Rise{"StepBelowClimbHeight", kClimb - 1, 0, true},
                                           Rise{"StepOfClimbHeight", kClimb, 0, false}),
                         [](const ::testing::TestParamInfo<Rise>& info) { return info.param.name; });

using PlayerStepTest = RisingGroundFixture;

// Feet a fraction of a pixel low (as the ground probe leaves them) just before a step of the climb height:
// the step's slight sideways part rounds the box into the step, too high to climb from there, and the push
// back out of it is into the floor. The player lands beside the step and stands there while it walks on
// into it, never falling ever faster in the air.
TEST_F(PlayerStepTest, FeetAFractionLowBeforeAStepOfClimbHeightLandBesideIt)
{
    Terrain(Rise{"step", kClimb, 0, false});
    ZEF::Entity* player = Load("data/entities/player.xml", kRiseX - 2.6f, kFloorY - 0.6f);
    ASSERT_NE(player, nullptr);
    HandBuffers();
    ControlsComponent* controls = Controls(player);
    // It starts in the air, falling from rest; it has landed well within this many frames.
    constexpr int kLandingFrames = 10;
    for (int i = 0; i < 120; ++i) {
        Hold(controls->mButtonDownRight, controls->mButtonFrameRight, true, mFrame + 1);
        Frame();
        if (i < kLandingFrames) {
            continue;
        }
        ASSERT_TRUE(Data(player)->is_on_ground) << "frame " << i;
        ASSERT_LE(Data(player)->mVelocity.y, kGroundProbeSpeed) << "frame " << i;
    }
    EXPECT_FLOAT_EQ(player->GetPosition().y, kFloorY - 1.0f) << "feet on the row above the floor";
    EXPECT_LT(player->GetPosition().x, kRiseX - 2.0f) << "it did not go up";
}

} // namespace
