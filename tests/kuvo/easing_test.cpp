/*
 * Checks the easing curves through the two ways of reaching them: lookup by name with
 * GetEasingByName, and the typed accessor Shared. A table pairs names with shared instances and
 * expected values, and the first test walks it. The later tests cover exact end points, overshoot,
 * the fallback for names that are not found, and the two random curves. Curves are compared by
 * address, so the tests rely on both ways handing out the same object for a type.
 */
#include "utils/easing/easing.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace easing = kuvo::easing;

namespace {

// A table row ties a lookup key to the instance it must return and to the curve's values at t = 0,
// 0.5 and 1.
struct CurveCase
{
    // Keys are case-sensitive and differ from the type names: the type Back::EaseIn is looked up
    // as "Back::easeIn".
    const char* name;
    // Compared by address with the lookup result, so an equal but separate object of the same type
    // would fail.
    easing::IEasingFunc* curve;
    // Not zero for every curve: littleBackAndForth already starts slightly below it.
    float atZero;
    // The midpoint tells the curves of a family apart. Quart::easeIn gives 0.5^4 = 0.0625, and its
    // easeOut mirrors that as 1 - 0.0625 = 0.9375.
    float atHalf;
    // Curves that return to their start, such as sinGoTo2AndBack, end at 0 instead of 1.
    float atOne;
};

// Expected values worked out from the textbook forms of the classic curves (exact pi, bounce
// thresholds as fractions of 2.75) and from the game's own curves with their own constants (a shake
// with 3.1415 for pi), not from the library's code.
const CurveCase kCurves[] = {
    {"Back::easeIn", easing::Shared<easing::Back::EaseIn>(), 0.0f, -0.087698f, 1.0f},
    {"Back::easeOut", easing::Shared<easing::Back::EaseOut>(), 0.0f, 1.087697f, 1.0f},
    {"Back::easeInOut", easing::Shared<easing::Back::EaseInOut>(), 0.0f, 0.5f, 1.0f},
    {"Bounce::easeIn", easing::Shared<easing::Bounce::EaseIn>(), 0.0f, 0.234375f, 1.0f},
    {"Bounce::easeOut", easing::Shared<easing::Bounce::EaseOut>(), 0.0f, 0.765625f, 1.0f},
    {"Bounce::easeInOut", easing::Shared<easing::Bounce::EaseInOut>(), 0.0f, 0.5f, 1.0f},
    {"Circ::easeIn", easing::Shared<easing::Circ::EaseIn>(), 0.0f, 0.133975f, 1.0f},
    {"Circ::easeOut", easing::Shared<easing::Circ::EaseOut>(), 0.0f, 0.866025f, 1.0f},
    {"Circ::easeInOut", easing::Shared<easing::Circ::EaseInOut>(), 0.0f, 0.5f, 1.0f},
    {"Cubic::easeIn", easing::Shared<easing::Cubic::EaseIn>(), 0.0f, 0.125f, 1.0f},
    {"Cubic::easeOut", easing::Shared<easing::Cubic::EaseOut>(), 0.0f, 0.875f, 1.0f},
    {"Cubic::easeInOut", easing::Shared<easing::Cubic::EaseInOut>(), 0.0f, 0.5f, 1.0f},
    {"Elastic::easeIn", easing::Shared<easing::Elastic::EaseIn>(), 0.0f, -0.015625f, 1.0f},
    {"Elastic::easeOut", easing::Shared<easing::Elastic::EaseOut>(), 0.0f, 1.015625f, 1.0f},
    {"Elastic::easeInOut", easing::Shared<easing::Elastic::EaseInOut>(), 0.0f, 0.5f, 1.0f},
    {"Expo::easeIn", easing::Shared<easing::Expo::EaseIn>(), 0.0f, 0.03125f, 1.0f},
    {"Expo::easeOut", easing::Shared<easing::Expo::EaseOut>(), 0.0f, 0.96875f, 1.0f},
    {"Expo::easeInOut", easing::Shared<easing::Expo::EaseInOut>(), 0.0f, 0.5f, 1.0f},
    {"Linear::easeIn", easing::Shared<easing::Linear::EaseIn>(), 0.0f, 0.5f, 1.0f},
    {"Linear::easeOut", easing::Shared<easing::Linear::EaseOut>(), 0.0f, 0.5f, 1.0f},
    {"Linear::easeInOut", easing::Shared<easing::Linear::EaseInOut>(), 0.0f, 0.5f, 1.0f},
    {"Quad::easeIn", easing::Shared<easing::Quad::EaseIn>(), 0.0f, 0.25f, 1.0f},
    {"Quad::easeOut", easing::Shared<easing::Quad::EaseOut>(), 0.0f, 0.75f, 1.0f},
    {"Quad::easeInOut", easing::Shared<easing::Quad::EaseInOut>(), 0.0f, 0.5f, 1.0f},
    {"Quart::easeIn", easing::Shared<easing::Quart::EaseIn>(), 0.0f, 0.0625f, 1.0f},
    {"Quart::easeOut", easing::Shared<easing::Quart::EaseOut>(), 0.0f, 0.9375f, 1.0f},
    {"Quart::easeInOut", easing::Shared<easing::Quart::EaseInOut>(), 0.0f, 0.5f, 1.0f},
    {"Quint::easeIn", easing::Shared<easing::Quint::EaseIn>(), 0.0f, 0.03125f, 1.0f},
    {"Quint::easeOut", easing::Shared<easing::Quint::EaseOut>(), 0.0f, 0.96875f, 1.0f},
    {"Quint::easeInOut", easing::Shared<easing::Quint::EaseInOut>(), 0.0f, 0.5f, 1.0f},
    {"Sine::easeIn", easing::Shared<easing::Sine::EaseIn>(), 0.0f, 0.292893f, 1.0f},
    {"Sine::easeOut", easing::Shared<easing::Sine::EaseOut>(), 0.0f, 0.707107f, 1.0f},
    {"Sine::easeInOut", easing::Shared<easing::Sine::EaseInOut>(), 0.0f, 0.5f, 1.0f},
    {"TovikHacks::sinGoTo2AndBack", easing::Shared<easing::TovikHacks::SinGoTo2AndBack>(), 0.0f, 2.0f, 0.0f},
    {"TovikHacks::dimishingShakeBack", easing::Shared<easing::TovikHacks::DimishingShakeBack>(), 0.0f,
     0.325159f, 0.0f},
    {"TovikHacks::dimishingShake", easing::Shared<easing::TovikHacks::DimishingShake>(), 0.0f, 0.825159f,
     1.0f},
    {"TovikHacks::littleBackAndForth", easing::Shared<easing::TovikHacks::LittleBackAndForth>(), -0.005657f,
     0.652803f, 0.999968f},
};

} // namespace

TEST(Easing, EveryNamedCurveIsItsSharedInstanceAndMatchesItsFormulaAtZeroHalfAndOne)
{
    for (const CurveCase& entry : kCurves) {
        // Adds the curve's name to a failure message, which would otherwise not tell which row
        // failed.
        SCOPED_TRACE(entry.name);
        const easing::IEasingFunc* curve = easing::GetEasingByName(entry.name);
        // A wrong instance ends the whole test here, since comparing another curve's values with
        // this row would mean nothing.
        ASSERT_EQ(curve, entry.curve);
        // The table is rounded to six decimals, so the comparison allows an absolute error of
        // 1e-5.
        EXPECT_NEAR((*curve)(0.0f), entry.atZero, 1e-5f);
        EXPECT_NEAR((*curve)(0.5f), entry.atHalf, 1e-5f);
        EXPECT_NEAR((*curve)(1.0f), entry.atOne, 1e-5f);
    }
}

TEST(Easing, ClassicCurvesHitZeroAndOneExactlyWhereTheyAreDefinedPiecewise)
{
    EXPECT_EQ((*easing::Shared<easing::Bounce::EaseOut>())(1.0f), 1.0f);
    // The plain formula 2^(10(t - 1)) gives 2^-10, about 0.00098, at t = 0. An exact zero
    // therefore needs a branch of its own.
    EXPECT_EQ((*easing::Shared<easing::Expo::EaseIn>())(0.0f), 0.0f);
    EXPECT_EQ((*easing::Shared<easing::Expo::EaseOut>())(1.0f), 1.0f);
    EXPECT_EQ((*easing::Shared<easing::Elastic::EaseIn>())(1.0f), 1.0f);
    EXPECT_EQ((*easing::Shared<easing::Elastic::EaseInOut>())(1.0f), 1.0f);
}

TEST(Easing, BackAndElasticLeaveTheUnitRangeOnTheWay)
{
    // With the classic overshoot constant 1.70158 this is 0.01 * (0.270158 - 1.70158), about
    // -0.0143.
    EXPECT_LT((*easing::GetEasingByName("Back::easeIn"))(0.1f), 0.0f);
    EXPECT_GT((*easing::GetEasingByName("Back::easeOut"))(0.9f), 1.0f);
    // At 0.2 the decaying sine adds 0.25 * 0.5, so the value is about 1.125.
    EXPECT_GT((*easing::GetEasingByName("Elastic::easeOut"))(0.2f), 1.0f);
}

TEST(Easing, UnknownOrMiscasedNameGivesLinearEaseIn)
{
    const easing::IEasingFunc* linear = easing::Shared<easing::Linear::EaseIn>();
    // The lookup takes the key literally: a capital letter in the wrong place or a trailing blank
    // already leads to the fallback.
    for (const char* name :
         {"", "Linear::EaseNone", "linear::easeIn", "Quad::EaseIn", "Quad::easeIn ", "Nope"}) {
        EXPECT_EQ(easing::GetEasingByName(name), linear) << name;
    }
    // Shows that the two linear curves are separate objects, so the comparisons above really
    // identify EaseIn as the fallback.
    EXPECT_NE(easing::Shared<easing::Linear::EaseNone>(), linear);
}

TEST(Easing, RandomCurvesIgnoreTAndStayInTheirRanges)
{
    const easing::IEasingFunc& randomf = *easing::GetEasingByName("TovikHacks::randomf");
    const easing::IEasingFunc& coin = *easing::GetEasingByName("TovikHacks::booleanRandom");
    std::set<float> draws;
    std::set<float> coins;
    for (int i = 0; i < 200; ++i) {
        // The same t is passed on every round, so differing results cannot come from the argument.
        const float value = randomf(0.0f);
        EXPECT_GT(value, 0.0f);
        EXPECT_LT(value, 1.0f);
        draws.insert(value);
        coins.insert(coin(0.5f));
    }
    // Leaves room for a few repeated values among 200 draws, while a constant or short-cycled
    // source still fails.
    EXPECT_GT(draws.size(), 190u);
    // Set equality checks two things at once: no value other than 0 and 1 turns up, and both do
    // turn up.
    EXPECT_EQ(coins, (std::set<float>{0.0f, 1.0f}));
}
