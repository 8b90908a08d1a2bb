#include "reflection/lens_value.h"

#include <gtest/gtest.h>

namespace {

TEST(LensValue, ModificationsHoldForTwoFrames)
{
    LensValue<float> speed;
    speed.value = 2.0f;
    speed.Multiply(1.5f, 10);
    speed.Multiply(1.5f, 10);
    EXPECT_FLOAT_EQ(speed.Get(10), 4.5f);
    EXPECT_FLOAT_EQ(speed.Get(11), 4.5f);
    EXPECT_FLOAT_EQ(speed.Get(12), 2.0f);

    LensValue<int> herd;
    herd.value = 3;
    herd.Set(-1, 10);
    EXPECT_EQ(herd.Get(10), -1);
    EXPECT_EQ(herd.Get(11), -1);
    EXPECT_EQ(herd.Get(12), 3);
}

TEST(LensValue, NewFrameStartsFromTheOwnersValue)
{
    LensValue<float> gore;
    gore.value = 2.0f;
    gore.Add(1.0f, 9);
    gore.Multiply(3.0f, 10);
    EXPECT_FLOAT_EQ(gore.Get(10), 6.0f);
    gore.Add(1.0f, 10);
    EXPECT_FLOAT_EQ(gore.Get(10), 7.0f);
    gore.Max(0.5f, 11);
    EXPECT_FLOAT_EQ(gore.Get(11), 2.0f);
    gore.Max(5.0f, 11);
    EXPECT_FLOAT_EQ(gore.Get(11), 5.0f);
}

// Frame -1 means no modification: a fresh value reads the owner's value in every frame, 0 included (it
// read the modified value's 0 there, so every herd id was herd 0 in the game's first frame).
TEST(LensValue, AFreshValueReadsTheOwnersValueFromFrameZero)
{
    LensValue<int> fresh;
    fresh.value = 8;
    EXPECT_EQ(fresh.Get(0), 8);
    EXPECT_EQ(fresh.Get(1), 8);
    fresh.Set(5, 0);
    EXPECT_EQ(fresh.Get(0), 5);
    EXPECT_EQ(fresh.Get(1), 5);
    EXPECT_EQ(fresh.Get(2), 8);
}

} // namespace
