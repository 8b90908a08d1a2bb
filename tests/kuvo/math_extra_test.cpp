/*
 * Pins down the smaller math helpers: distances, minimum and maximum, rounding, interpolation,
 * matrix products and value constructors. Results that floats hold exactly are compared with
 * equality, and those that pass through sine, cosine or rounding get a tolerance. Where equal
 * values would hide a difference, the checks look at addresses, raw bytes or the sign bit instead.
 * The tests share no state and can run in any order.
 */
#include "utils/math/distance.h"
#include "utils/math/lerp.h"
#include "utils/math/mat22_product.h"
#include "utils/math/min_max.h"
#include "utils/math/scalar_ops.h"
#include "utils/math/value_constructors.h"
#include "utils/math/xform.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <vector>

using Vec2 = kuvo::math::CVector2<float>;

TEST(MathExtraDistance, EuclideanDistance)
{
    EXPECT_EQ(kuvo::math::Distance(Vec2(0.0f, 0.0f), Vec2(3.0f, 4.0f)), 5.0f);
    EXPECT_EQ(kuvo::math::Distance(Vec2(-1.0f, 2.0f), Vec2(-1.0f, 2.0f)), 0.0f);
    EXPECT_FLOAT_EQ(kuvo::math::Distance(Vec2(1.0f, 1.0f), Vec2(2.0f, 2.0f)), std::sqrt(2.0f));
}

// An axis adds nothing while the point lies between the two sides, and otherwise the square of the
// gap to the nearer side. For (3, 3) that is 1 + 1 = 2, for (-3, -4) it is 9 + 16 = 25.
TEST(MathExtraDistance, SquaredDistanceToRect)
{
    struct Case
    {
        Vec2 point;
        float expected;
    };
    const Vec2 lo(0.0f, 0.0f);
    const Vec2 hi(2.0f, 2.0f);
    const std::vector<Case> cases = {
        {Vec2(1.0f, 1.0f), 0.0f},   // inside
        {Vec2(2.0f, 1.0f), 0.0f},   // on the right border
        {Vec2(0.0f, 0.0f), 0.0f},   // on the corner
        {Vec2(5.0f, 0.0f), 9.0f},   // right of it
        {Vec2(3.0f, 3.0f), 2.0f},   // beyond the far corner
        {Vec2(-1.0f, 1.0f), 1.0f},  // left of it
        {Vec2(1.0f, -4.0f), 16.0f}, // above it
        {Vec2(-3.0f, -4.0f), 25.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kuvo::math::DistanceSquaredToRect(c.point, lo, hi), c.expected)
            << "(" << c.point.x << ", " << c.point.y << ")";
    }
}

// Max and Min return references, so with equal values the address tells which argument was picked.
// Named variables are needed, as temporaries would have no lasting address to compare.
TEST(MathExtraMinMax, TieBreaksPickTheDocumentedArgument)
{
    const int one = 7;
    const int other = 7;
    // On a tie Max returns its first argument and Min its second; the forms with three arguments
    // follow suit, with Max giving the earliest of the equals and Min the last.
    EXPECT_EQ(&kuvo::math::Max(one, other), &one);
    EXPECT_EQ(&kuvo::math::Min(one, other), &other);

    const float f1 = 2.0f;
    const float f2 = 5.0f;
    const float f3 = 5.0f;
    EXPECT_EQ(&kuvo::math::Max(f1, f2, f3), &f2);
    const double d1 = 5.0;
    const double d2 = 5.0;
    const double d3 = 1.0;
    EXPECT_EQ(&kuvo::math::Max(d1, d2, d3), &d1);

    const int i1 = 5;
    const int i2 = 2;
    const int i3 = 2;
    EXPECT_EQ(&kuvo::math::Min(i1, i2, i3), &i3);
    const int j1 = 1;
    EXPECT_EQ(&kuvo::math::Min(j1, i2, i3), &j1);
}

TEST(MathExtraMinMax, PicksTheGreaterAndTheSmaller)
{
    EXPECT_EQ(kuvo::math::Max(3, -4), 3);
    // 4000000000 does not fit a signed int; compared as signed it would be negative and lose to 3.
    EXPECT_EQ(kuvo::math::Max(3u, 4000000000u), 4000000000u);
    EXPECT_EQ(kuvo::math::Min(3u, 4000000000u), 3u);
    EXPECT_EQ(kuvo::math::Min(-0.5, 0.25), -0.5);
    EXPECT_EQ(kuvo::math::Max(1.0f, 9.0f, 4.0f), 9.0f);
    EXPECT_EQ(kuvo::math::Min(4, 9, -1), -1);

    // Only a strictly greater (smaller) second argument replaces the first: NaN never does.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float two = 2.0f;
    EXPECT_EQ(&kuvo::math::Max(two, nan), &two);
    EXPECT_TRUE(std::isnan(kuvo::math::Max(nan, two)));
    // Min hands back its second argument on a tie, and also here, where 2 < NaN is false. So a NaN
    // in second place comes through Min but not through Max.
    EXPECT_TRUE(std::isnan(kuvo::math::Min(two, nan)));
}

TEST(MathExtraScalar, SquaresAndRounding)
{
    EXPECT_EQ(kuvo::math::Square(-7), 49);
    EXPECT_EQ(kuvo::math::Square(1.5f), 2.25f);

    struct Case
    {
        float in;
        float out;
    };
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. At 1e9 neighbouring floats are 64
    // apart, so an added half is lost and the value stays.
    const std::vector<Case> cases = {
        {2.5f, 3.0f}, {-2.5f, -3.0f}, {-1.0f, -1.0f}, {-1.4f, -1.0f},      {-1.6f, -2.0f}, {0.4f, 0.0f},
        {0.0f, 0.0f}, {7.0f, 7.0f},   {1e9f, 1e9f},   {0.49999997f, 1.0f}, // the half is added in float:
                                                                           // 0.49999997 + 0.5 rounds to 1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundToNearest(c.in), c.out) << c.in;
    }
}

TEST(MathExtraLerp, EndsAndExtrapolation)
{
    EXPECT_EQ(kuvo::math::Lerp(2.0f, 6.0f, 0.0f), 2.0f);
    EXPECT_EQ(kuvo::math::Lerp(2.0f, 6.0f, 1.0f), 6.0f);
    EXPECT_EQ(kuvo::math::Lerp(2.0f, 6.0f, 0.25f), 3.0f);
    // The factor is not clamped: 2 + 4 * 1.5 = 8, and with -0.5 it is 2 - 2 = 0.
    EXPECT_EQ(kuvo::math::Lerp(2.0f, 6.0f, 1.5f), 8.0f);
    EXPECT_EQ(kuvo::math::Lerp(2.0f, 6.0f, -0.5f), 0.0f);

    const Vec2 v = kuvo::math::Lerp(Vec2(1.0f, -2.0f), Vec2(3.0f, 2.0f), 0.5f);
    EXPECT_EQ(v.x, 2.0f);
    EXPECT_EQ(v.y, 0.0f);
    // Each component runs on past the end by itself: 1 + 2 * 2 = 5 and -2 + 4 * 2 = 6.
    const Vec2 beyond = kuvo::math::Lerp(Vec2(1.0f, -2.0f), Vec2(3.0f, 2.0f), 2.0f);
    EXPECT_EQ(beyond.x, 5.0f);
    EXPECT_EQ(beyond.y, 6.0f);
}

TEST(MathExtraLerp, ColourPerChannelWithFlagClear)
{
    kuvo::CColorFloat from(0.0f, 1.0f, 0.2f, 0.0f);
    kuvo::CColorFloat to(1.0f, 0.0f, 0.6f, 1.0f);
    // Set on both inputs, so a flag carried over from either one would show in the result.
    from.flag = true;
    to.flag = true;
    const kuvo::CColorFloat mid = kuvo::math::Lerp(from, to, 0.5f);
    EXPECT_FLOAT_EQ(mid.r, 0.5f);
    EXPECT_FLOAT_EQ(mid.g, 0.5f);
    EXPECT_FLOAT_EQ(mid.b, 0.4f);
    EXPECT_FLOAT_EQ(mid.a, 0.5f);
    EXPECT_FALSE(mid.flag);

    const kuvo::CColorFloat end = kuvo::math::Lerp(from, to, 1.0f);
    EXPECT_FLOAT_EQ(end.b, 0.6f);
    EXPECT_EQ(end.a, 1.0f);
}

TEST(MathExtraMatrix, ProductComposesRotations)
{
    const kuvo::math::CMat22 identity;
    // The arguments are columns, so ex is (1, 2). The matrix is not symmetric, which makes a
    // mix-up of rows and columns visible.
    const kuvo::math::CMat22 m(Vec2(1.0f, 2.0f), Vec2(3.0f, 4.0f));
    const kuvo::math::CMat22 same = kuvo::math::MulMatrixMatrix(identity, m);
    EXPECT_EQ(same.ex.x, 1.0f);
    EXPECT_EQ(same.ex.y, 2.0f);
    EXPECT_EQ(same.ey.x, 3.0f);
    EXPECT_EQ(same.ey.y, 4.0f);

    // Columns (1, 2), (3, 4) times columns (5, 6), (7, 8): (23, 34), (31, 46).
    const kuvo::math::CMat22 p =
        kuvo::math::MulMatrixMatrix(m, kuvo::math::CMat22(Vec2(5.0f, 6.0f), Vec2(7.0f, 8.0f)));
    // The first column is m applied to (5, 6): 1 * 5 + 3 * 6 = 23 and 2 * 5 + 4 * 6 = 34. With the
    // factors swapped it would be (19, 22).
    EXPECT_EQ(p.ex.x, 23.0f);
    EXPECT_EQ(p.ex.y, 34.0f);
    EXPECT_EQ(p.ey.x, 31.0f);
    EXPECT_EQ(p.ey.y, 46.0f);

    // Multiplying rotations adds their angles, 0.25 + 0.5 = 0.75. Sine and cosine round separately
    // on each side, hence the tolerance.
    const kuvo::math::CMat22 turn = kuvo::math::MulMatrixMatrix(kuvo::math::CMat22::FromAngle(0.25f),
                                                                kuvo::math::CMat22::FromAngle(0.5f));
    const kuvo::math::CMat22 expected = kuvo::math::CMat22::FromAngle(0.75f);
    EXPECT_NEAR(turn.ex.x, expected.ex.x, 1e-6f);
    EXPECT_NEAR(turn.ex.y, expected.ex.y, 1e-6f);
    EXPECT_NEAR(turn.ey.x, expected.ey.x, 1e-6f);
    EXPECT_NEAR(turn.ey.y, expected.ey.y, 1e-6f);
}

TEST(MathExtraConstructors, ColoursBoxesAndDefaults)
{
    const kuvo::CColorFloat colour = ColorFromBytes(255, 0, 51, 128);
    EXPECT_EQ(colour.r, 1.0f);
    EXPECT_EQ(colour.g, 0.0f);
    // The same float division as in the expected value, so exact equality holds.
    EXPECT_EQ(colour.b, 51.0f / 255.0f);
    EXPECT_EQ(colour.a, 128.0f / 255.0f);
    EXPECT_FALSE(colour.flag);

    const kuvo::ByteColor bytes = Color32FromBytes(1, 2, 3, 4);
    EXPECT_EQ(bytes.r, 1);
    EXPECT_EQ(bytes.g, 2);
    EXPECT_EQ(bytes.b, 3);
    EXPECT_EQ(bytes.a, 4);

    // Corners stay as given, even reversed.
    const types::aabb box = BoxFromCorners(Vec2(5.0f, 6.0f), Vec2(-1.0f, 2.0f));
    EXPECT_EQ(box.min_x, 5.0f);
    EXPECT_EQ(box.min_y, 6.0f);
    EXPECT_EQ(box.max_x, -1.0f);
    EXPECT_EQ(box.max_y, 2.0f);

    const kuvo::math::CXForm<float> xform;
    // In memory order: position (0, 0), the rotation columns (1, 0) and (0, 1), then scale (1, 1).
    const float expected[8] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
    // With the size of eight floats there is no room for padding, whose bytes would make memcmp
    // unreliable.
    static_assert(sizeof(xform) == sizeof(expected));
    EXPECT_EQ(std::memcmp(&xform, expected, sizeof(expected)), 0);
}

TEST(MathExtraConstructors, RotationsInPlace)
{
    Vec2 v(1.0f, 0.0f);
    Vec2& result = RotateVector2(v, std::numbers::pi_v<float> / 2.0f);
    EXPECT_EQ(&result, &v);
    // Pi / 2 is rounded as a float, so its cosine is tiny but not zero.
    EXPECT_NEAR(v.x, 0.0f, 1e-7f);
    // Needs the old x: a y computed from the already overwritten x would come out near 0.
    EXPECT_EQ(v.y, 1.0f);

    Vec2 w(2.0f, 1.0f);
    RotateVector2(w, std::numbers::pi_v<float>);
    EXPECT_NEAR(w.x, -2.0f, 1e-6f);
    EXPECT_NEAR(w.y, -1.0f, 1e-6f);

    // Nines everywhere, so an element that SetAngle failed to write would stand out.
    kuvo::math::CMat22 m(Vec2(9.0f, 9.0f), Vec2(9.0f, 9.0f));
    m.SetAngle(0.0f);
    EXPECT_EQ(m.ex.x, 1.0f);
    EXPECT_EQ(m.ex.y, 0.0f);
    EXPECT_EQ(m.ey.x, 0.0f);
    // The element is the negated sine, so angle 0 yields -0.0. Equality treats that as 0, and only
    // the sign bit shows it; byte comparisons of matrices depend on it.
    EXPECT_TRUE(std::signbit(m.ey.x));
    EXPECT_EQ(m.ey.y, 1.0f);
}
