// The camera's shake: the strongest request of a frame wins, requests from outside the camera fade
// with their distance, and every world step draws an offset within the strength and lets it decay.

#include "game/application/world/screen_shake.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <utility>

namespace {

using Vec2 = kuvo::math::CVector2<float>;

constexpr float kRect[4] = {100.0f, 50.0f, 400.0f, 200.0f}; // centre (300, 150)

TEST(ScreenShake, RequestsFadeBeyondTheCameraAndOnlyTheStrongestCounts)
{
    struct Case
    {
        Vec2 at;
        float kept; // the strength left of a request of 10
    };
    const float w = kRect[2];
    const float far = std::sqrt(w * w / 4.0f + 4.0f * w * w);
    const Case cases[] = {
        {{300.0f, 150.0f}, 10.0f},              // inside
        {{500.0f, 150.0f}, 10.0f},              // the middle of the right edge
        {{300.0f + far + 0.1f, 150.0f}, 0.0f},  // twice the width beyond the edge
        {{300.0f + far + 50.0f, 150.0f}, 0.0f}, // farther still
    };
    for (const Case& c : cases) {
        ScreenShake shake;
        EXPECT_EQ(shake.Add(10.0f, c.at, kRect), c.kept > 0.0f) << c.at.x;
        EXPECT_NEAR(shake.amount, c.kept, 1e-4f) << c.at.x;
    }

    // Halfway to the far point: q = 1/4 of the way in squared distance, so 1/16 is lost.
    ScreenShake half;
    const float d = std::sqrt(w * w / 4.0f + w * w);
    half.Add(16.0f, {300.0f + d, 150.0f}, kRect);
    EXPECT_NEAR(half.amount, 15.0f, 1e-3f);

    ScreenShake frame;
    EXPECT_TRUE(frame.Add(10.0f, {300.0f, 150.0f}, kRect));
    EXPECT_FALSE(frame.Add(5.0f, {300.0f, 150.0f}, kRect)) << "a weaker request is ignored";
    EXPECT_TRUE(frame.Add(12.0f, {300.0f, 150.0f}, kRect));
    EXPECT_FLOAT_EQ(frame.amount, 12.0f);
}

TEST(ScreenShake, ANonFiniteRequestIsIgnoredAndTheCameraStaysANumber)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const auto& [strength, at] :
         {std::pair{inf, Vec2{300.0f, 150.0f}}, std::pair{nan, Vec2{300.0f, 150.0f}},
          std::pair{5.0f, Vec2{nan, 150.0f}}, std::pair{5.0f, Vec2{0.0f, inf}}}) {
        ScreenShake shake;
        shake.Add(2.0f, {300.0f, 150.0f}, kRect);
        EXPECT_FALSE(shake.Add(strength, at, kRect));
        EXPECT_FLOAT_EQ(shake.amount, 2.0f);
        shake.Step();
        EXPECT_TRUE(std::isfinite(shake.vector.x) && std::isfinite(shake.vector.y));
    }
}

TEST(ScreenShake, EachStepDrawsAnOffsetWithinTheStrengthAndDecays)
{
    ScreenShake shake;
    shake.Add(10.0f, {300.0f, 150.0f}, kRect);
    float amount = 10.0f;
    int steps = 0;
    while (shake.amount > 0.0f) {
        shake.Step();
        EXPECT_LE(std::fabs(shake.vector.x), amount);
        EXPECT_LE(std::fabs(shake.vector.y), amount);
        amount *= 0.9f;
        ++steps;
    }
    EXPECT_EQ(shake.vector.x, 0.0f) << "calm again";
    EXPECT_EQ(shake.vector.y, 0.0f);
    // 10 x 0.9^n falls to 0.01 or below after 66 steps; the step after that calms it.
    EXPECT_EQ(steps, 67);
}

} // namespace
