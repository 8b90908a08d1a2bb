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

TEST(LensValue, FreshValueShowsTheModifiedZeroInFrameZero)
{
    LensValue<int> fresh;
    fresh.value = 8;
    EXPECT_EQ(fresh.Get(0), 0);
    EXPECT_EQ(fresh.Get(1), 8);
}

} // namespace
