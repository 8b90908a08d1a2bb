/*
 * Drives the tween interpolators by hand: each test builds one by constructor or factory, calls
 * Update with a chosen progress t, and reads the target back. Three kinds are covered: one writing
 * a plain variable, one going through a getter and a setter, and one for angles that wrap at a
 * full turn. Update works from a stored start and end, Reset reads the target again as the new
 * start, and Kill ends further writes. Where the easing is null, the expected values are those of
 * a straight line.
 */
#include "utils/easing/easing.h"
#include "utils/functionptr/function_ptr.h"
#include "utils/tween/interpolator.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using kuvo::CInterpolator;
using kuvo::CInterpolatorGetterSetter;
using kuvo::CInterpolatorGetterSetterWithAngle;
using kuvo::impl::CObjectFunc1;
using kuvo::impl::CObjectFuncReturn0;
using kuvo::impl::IGenericFunctionPtr;

namespace {

// One turn in radians. The angle tests treat it as the excluded upper bound of a range that
// includes zero.
constexpr float kTwoPi = 6.2831855f;

// Property owner for the getter and setter tests. The setter counts its calls, so a test can tell
// "no write" from "wrote the value that was already there".
struct Box
{
    float GetX() { return x; }
    void SetX(float value)
    {
        x = value;
        ++writes;
    }

    float x = 0.0f;
    int writes = 0;
};

// Heap getter and setter of a box, as a sprite tween would build them.
struct BoundX
{
    // The box is not owned, so it has to be declared before its BoundX and stay in place while the
    // functions are used.
    explicit BoundX(Box* box)
        : getter(new CObjectFuncReturn0<Box, float>(box, &Box::GetX, nullptr)),
          setter(new CObjectFunc1<Box, void, float>(box, &Box::SetX))
    {
    }

    std::unique_ptr<IGenericFunctionPtr> getter;
    std::unique_ptr<IGenericFunctionPtr> setter;
};

} // namespace

// [SECTION] Plain variables

TEST(Interpolator, IntTruncatesTheScaledDifferenceTowardZero)
{
    struct Case
    {
        int start;
        int end;
        float t;
        int expected;
    };
    // Falling from 10 to 0 at 0.55 tells the roundings apart: the scaled difference is -5.5, cut
    // to -5, giving 5. Rounding down, or truncating the sum 4.5, would give 4.
    const Case cases[] = {
        {0, 10, 0.55f, 5}, {10, 0, 0.55f, 5}, {0, 10, 0.0f, 0}, {0, 10, 1.0f, 10}, {-3, 3, 0.5f, 0}};
    for (const Case& c : cases) {
        int value = c.start;
        CInterpolator<int> interpolator(&value, c.start, c.end, nullptr);
        interpolator.Update(c.t);
        EXPECT_EQ(value, c.expected) << c.start << " -> " << c.end << " at " << c.t;
    }
}

TEST(Interpolator, FloatStartsAtTheTargetsValueAndFollowsItsEasing)
{
    float value = 10.0f;
    const std::unique_ptr<CInterpolator<float>> interpolator(
        kuvo::NewInterpolator(&value, 20.0f, kuvo::easing::GetEasingByName("Quad::easeIn")));
    // Quad::easeIn squares the progress: 0.5 becomes 0.25, and 10 + 0.25 * 10 is 12.5. The start
    // of 10 was read from the variable when the interpolator was made.
    interpolator->Update(0.5f);
    EXPECT_FLOAT_EQ(value, 12.5f);
    interpolator->Update(1.0f);
    EXPECT_FLOAT_EQ(value, 20.0f);
    // Going back to zero must give the first value again: an update is computed from the stored
    // start, not from what the last update wrote.
    interpolator->Update(0.0f);
    EXPECT_FLOAT_EQ(value, 10.0f);
}

TEST(Interpolator, ResetTakesTheCurrentValueAsTheNewStart)
{
    float value = 0.0f;
    CInterpolator<float> interpolator(&value, 0.0f, 10.0f, nullptr);
    value = 6.0f;
    // The start becomes 6 while the end stays 10, so halfway is 8. With the old start of 0 it
    // would be 5.
    interpolator.Reset();
    interpolator.Update(0.5f);
    EXPECT_FLOAT_EQ(value, 8.0f);
}

TEST(Interpolator, KilledVariableInterpolatorDropsItsTargetAndWritesNothing)
{
    int value = 0;
    CInterpolator<int> interpolator(&value, 0, 10, nullptr);
    EXPECT_TRUE(interpolator.UsesObject(&value));
    interpolator.Kill();
    EXPECT_TRUE(interpolator.IsDead());
    interpolator.Update(1.0f);
    // Both calls have to cope with a target that Kill has already dropped.
    interpolator.Reset();
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(interpolator.UsesObject(&value));
    // A dead interpolator has no target, yet asking about null must not count as a match.
    EXPECT_FALSE(interpolator.UsesObject(nullptr));
}

TEST(Interpolator, NullTargetWritesNothingAndNameIsEmptyUntilSet)
{
    // The value type has to be spelled out, because a bare nullptr gives the template nothing to
    // deduce it from.
    const std::unique_ptr<CInterpolator<float>> interpolator(
        kuvo::NewInterpolator<float>(nullptr, 1.0f, nullptr));
    interpolator->Update(0.5f);
    interpolator->Reset();
    EXPECT_EQ(interpolator->GetName(), "");
    interpolator->SetName("alpha");
    EXPECT_EQ(interpolator->GetName(), "alpha");
}

// [SECTION] Getter and setter

TEST(Interpolator, GetterSetterWritesThroughItsOwnCopiesOfTheBoundFunctions)
{
    Box box;
    box.x = 10.0f;
    auto bound = std::make_unique<BoundX>(&box);
    const std::unique_ptr<CInterpolatorGetterSetter<float>> interpolator(
        kuvo::MakeGetterSetterInterpolator(bound->getter.get(), bound->setter.get(), 20.0f, nullptr));
    // Frees the getter and setter that were passed in; the updates below work only if the
    // interpolator kept copies. The box itself lives on.
    bound.reset();
    interpolator->Update(0.5f);
    EXPECT_FLOAT_EQ(box.x, 15.0f);
    box.x = 0.0f;
    // Reads the 0 just stored through the copied getter, so halfway to 20 is now 10 instead of 15.
    interpolator->Reset();
    interpolator->Update(0.5f);
    EXPECT_FLOAT_EQ(box.x, 10.0f);
}

TEST(Interpolator, GetterSetterCarriesAnOvershootingCurvePastItsRange)
{
    Box box;
    BoundX bound(&box);
    const std::unique_ptr<CInterpolatorGetterSetter<float>> interpolator(kuvo::MakeGetterSetterInterpolator(
        bound.getter.get(), bound.setter.get(), 10.0f, kuvo::easing::GetEasingByName("Back::easeIn")));
    // Back::easeIn first swings below zero, so a range of 0 to 10 has to give a negative value
    // here. Clamping to the range would lose the swing.
    interpolator->Update(0.1f);
    EXPECT_LT(box.x, 0.0f);
}

TEST(Interpolator, KilledGetterSetterLeavesThePropertyAlone)
{
    Box box;
    BoundX bound(&box);
    const std::unique_ptr<CInterpolatorGetterSetter<float>> interpolator(
        kuvo::MakeGetterSetterInterpolator(bound.getter.get(), bound.setter.get(), 10.0f, nullptr));
    interpolator->Kill();
    interpolator->Update(1.0f);
    EXPECT_TRUE(interpolator->IsDead());
    EXPECT_EQ(box.writes, 0);
    // Unlike the plain variable interpolator, a killed one of this kind still reports its object.
    EXPECT_TRUE(interpolator->UsesObject(&box));
}

TEST(Interpolator, GetterSetterUsesTheObjectOfEitherFunction)
{
    Box read;
    Box written;
    BoundX fromRead(&read);
    BoundX toWritten(&written);
    // The getter comes from one box and the setter from another, so each match below can come from
    // only one of the two functions.
    const std::unique_ptr<CInterpolatorGetterSetter<float>> interpolator(
        kuvo::MakeGetterSetterInterpolator(fromRead.getter.get(), toWritten.setter.get(), 1.0f, nullptr));
    Box other;
    EXPECT_TRUE(interpolator->UsesObject(&read));
    EXPECT_TRUE(interpolator->UsesObject(&written));
    EXPECT_FALSE(interpolator->UsesObject(&other));
    EXPECT_FALSE(interpolator->UsesObject(nullptr));
}

TEST(Interpolator, GetterSetterWithoutFunctionsReadsZeroAndWritesNothing)
{
    const std::unique_ptr<CInterpolatorGetterSetter<float>> interpolator(
        kuvo::MakeGetterSetterInterpolator(nullptr, nullptr, 1.0f, nullptr));
    // With neither function there is no value to inspect; the point is that both calls return, and
    // that the missing functions do not match null below.
    interpolator->Update(0.5f);
    interpolator->Reset();
    EXPECT_FALSE(interpolator->UsesObject(nullptr));
}

// [SECTION] Angles

TEST(Interpolator, AngleTakesTheShortWayBackThroughZeroAndStaysInOneTurn)
{
    Box box;
    box.x = 0.1f;
    BoundX bound(&box);
    const std::unique_ptr<CInterpolatorGetterSetterWithAngle<float>> interpolator(
        kuvo::MakeGetterSetterInterpolatorWithAngle(bound.getter.get(), bound.setter.get(), 6.2f, nullptr));
    // Forward from 0.1 to 6.2 would be 6.1 radians; back through zero it is 0.1 + (6.2832 - 6.2),
    // about 0.183. The steps of 0.05 check that values on both sides of zero are brought into the
    // turn.
    for (int i = 0; i <= 20; ++i) {
        interpolator->Update(static_cast<float>(i) / 20.0f);
        EXPECT_GE(box.x, 0.0f);
        EXPECT_LT(box.x, kTwoPi);
        // The short way is about 0.18 radians long: never near the middle of the turn.
        EXPECT_TRUE(box.x <= 0.1f + 1e-6f || box.x >= 6.2f - 1e-5f) << box.x;
    }
    interpolator->Update(0.5f);
    // The end counts as 6.2 - 6.2832 = -0.0832 on this path, so the middle is about 0.0084.
    EXPECT_NEAR(box.x, (0.1f + (6.2f - kTwoPi)) / 2.0f, 1e-5f);
    interpolator->Update(1.0f);
    EXPECT_NEAR(box.x, 6.2f, 1e-5f);
}

TEST(Interpolator, AngleBringsStartAndEndIntoOneTurn)
{
    float angle = 0.0f;
    CInterpolatorGetterSetterWithAngle<float> interpolator(&angle, nullptr, nullptr, 0.0f, 0.0f, nullptr);
    // -1.5 becomes about 4.783 and 7.0 becomes about 0.717, one turn added to the first and one
    // taken from the second.
    interpolator.SetAngles(-1.5f, 7.0f);
    interpolator.Update(0.0f);
    EXPECT_NEAR(angle, kTwoPi - 1.5f, 1e-5f);
    interpolator.Update(1.0f);
    EXPECT_NEAR(angle, 7.0f - kTwoPi, 1e-5f);
}

TEST(Interpolator, AngleOfHugeOrInfiniteStartDoesNotHang)
{
    float angle = 0.0f;
    // At this size one turn is far below the spacing of floats, so adding turns one by one would
    // never change the value and never end.
    CInterpolatorGetterSetterWithAngle<float> interpolator(&angle, nullptr, nullptr, -1e30f, 1.0f, nullptr);
    interpolator.Update(1.0f);
    EXPECT_GE(angle, 0.0f);
    EXPECT_LT(angle, kTwoPi);
    // Infinity has no place within a turn, so the result is expected to be NaN.
    interpolator.SetAngles(-INFINITY, 1.0f);
    interpolator.Update(1.0f);
    EXPECT_TRUE(std::isnan(angle));
}

TEST(Interpolator, AngleWithDirectTargetReadsAndWritesIt)
{
    float angle = 1.0f;
    CInterpolatorGetterSetterWithAngle<float> interpolator(&angle, nullptr, nullptr, 0.0f, 2.0f, nullptr);
    // Replaces the constructor's start of 0 with the variable's 1.0; halfway to 2 is then 1.5, not
    // 1.
    interpolator.Reset();
    interpolator.Update(0.5f);
    EXPECT_FLOAT_EQ(angle, 1.5f);
    EXPECT_TRUE(interpolator.UsesObject(&angle));
    EXPECT_FALSE(interpolator.UsesObject(nullptr));
    interpolator.Kill();
    interpolator.Update(1.0f);
    EXPECT_FLOAT_EQ(angle, 1.5f);
}

TEST(Interpolator, AngleThroughGetterAndSetterUsesTheBoundObject)
{
    Box box;
    box.x = 3.0f;
    BoundX bound(&box);
    const std::unique_ptr<CInterpolatorGetterSetterWithAngle<float>> interpolator(
        kuvo::MakeGetterSetterInterpolatorWithAngle(bound.getter.get(), bound.setter.get(), 4.0f, nullptr));
    // The gap from 3 to 4 is less than half a turn, so the angle runs straight through 3.5 without
    // wrapping.
    interpolator->Update(0.5f);
    EXPECT_FLOAT_EQ(box.x, 3.5f);
    EXPECT_TRUE(interpolator->UsesObject(&box));
    EXPECT_FALSE(interpolator->UsesObject(nullptr));
}
