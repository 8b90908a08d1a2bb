/*
 * Checks the millisecond timer, the tick counter and two running-statistics classes. The timer
 * tests set a time, pause, shift or lap the timer, and read back what elapsed; adding to a timer
 * moves its start later and so lowers the reading. CStatisticsHelper extends CAverager with a
 * minimum and a maximum, so its tests also cover calls made through the base class.
 */
#include "utils/math/averager.h"
#include "utils/math/statistics_helper.h"
#include "utils/timer/timer.h"

#include <cfloat>
#include <gtest/gtest.h>
#include <vector>

// Timers here are paused wherever a value is compared exactly, so no result depends on how fast
// the test runs; running timers are only checked against lower bounds or a shift of hours.

namespace {
// 3,600,000 ms, which fits easily in 32 bits.
constexpr unsigned int kHourMs = 60u * 60u * 1000u;

// Pauses first and sets the time second, so the clock adds nothing in between and the copy handed
// back reads exactly the given value.
kuvo::CTimer MakePausedAt(std::int64_t ms)
{
    kuvo::CTimer timer;
    timer.Pause();
    timer.SetTime(ms);
    return timer;
}
} // namespace

TEST(Timer, PausedTimerHoldsItsTimeAndResumesFromIt)
{
    kuvo::CTimer timer = MakePausedAt(1500);
    EXPECT_TRUE(timer.IsPaused());
    EXPECT_EQ(timer.GetTime(), 1500u);
    EXPECT_FLOAT_EQ(timer.GetSeconds(), 1.5f);

    EXPECT_EQ(timer.Resume(), 0u);
    EXPECT_FALSE(timer.IsPaused());
    // Only a lower bound holds here, because the clock is running again.
    EXPECT_GE(timer.GetTime(), 1500u);
}

TEST(Timer, PauseAndResumeAnswerZeroWhenThereIsNothingToDo)
{
    kuvo::CTimer timer;
    // A new timer is already running, so there is nothing to resume.
    EXPECT_EQ(timer.Resume(), 0u);
    EXPECT_FALSE(timer.IsPaused());

    timer.SetTime(kHourMs);
    // Setting an hour first makes the first result clearly nonzero, so it can be told apart from
    // the 0 of the second, idle Pause.
    EXPECT_GE(timer.Pause(), kHourMs);
    const unsigned int frozen = timer.GetTime();
    EXPECT_EQ(timer.Pause(), 0u);
    EXPECT_EQ(timer.GetTime(), frozen);
}

TEST(Timer, SetTimeBeyondTheTimeSinceStartStillReadsBack)
{
    // The program has run far less than an hour, so the start lies before the clock's zero.
    kuvo::CTimer timer;
    timer.SetTime(kHourMs);
    EXPECT_GE(timer.GetTime(), kHourMs);
}

TEST(Timer, AddingMillisecondsShrinksTheElapsedTime)
{
    kuvo::CTimer paused = MakePausedAt(1500);
    // 1500 - 500 leaves 1000. The next step would give 1000 - 2000 = -1000, which must be held at
    // 0 because the unsigned result would otherwise read as a huge number.
    paused += 500;
    EXPECT_EQ(paused.GetTime(), 1000u);
    paused += 2000;
    EXPECT_EQ(paused.GetTime(), 0u); // below zero reads as 0

    // The start of a running timer moves an hour ahead of the clock: it reads 0 until the clock passes.
    kuvo::CTimer running;
    running += kHourMs;
    EXPECT_EQ(running.GetTime(), 0u);
    // Setting the time places the start anew and cancels the hour's shift; the timer is running,
    // so only an upper bound can be checked.
    running.SetTime(0);
    EXPECT_LT(running.GetTime(), kHourMs);
}

TEST(Timer, PlusOperatorsReturnShiftedCopies)
{
    const kuvo::CTimer base = MakePausedAt(5000);
    EXPECT_EQ((base + 1200u).GetTime(), 3800u);
    // Adding a timer takes off its elapsed time: 5000 - 700 = 4300.
    EXPECT_EQ((base + MakePausedAt(700)).GetTime(), 4300u);
    EXPECT_EQ(base.GetTime(), 5000u);

    kuvo::CTimer target = MakePausedAt(100);
    target += MakePausedAt(40);
    EXPECT_EQ(target.GetTime(), 60u);

    // The compound form changes the target itself: 100 - 40 = 60.
    kuvo::CTimer assigned;
    // The target was running, so this shows that assignment carries the paused state along with
    // the time.
    assigned = base;
    EXPECT_TRUE(assigned.IsPaused());
    EXPECT_EQ(assigned.GetTime(), 5000u);
}

TEST(Timer, ResetKeepsThePausedState)
{
    kuvo::CTimer timer = MakePausedAt(1500);
    // Puts the lap mark at 1500, so Reset has a mark to clear as well as a time.
    timer.Lap();
    timer.Reset();
    EXPECT_TRUE(timer.IsPaused());
    EXPECT_EQ(timer.GetTime(), 0u);
    EXPECT_EQ(timer.GetLapTime(), 0u);

    timer.SetTime(300);
    EXPECT_TRUE(timer.IsPaused());
    EXPECT_EQ(timer.GetTime(), 300u);
}

TEST(Timer, LapTimeCountsFromTheLastLap)
{
    kuvo::CTimer timer = MakePausedAt(1000);
    // The first lap counts from the start and leaves its mark at 1000. SetTime does not move that
    // mark, so the next reading is 1250 - 1000 = 250 ms.
    EXPECT_EQ(timer.Lap(), 1000u);
    timer.SetTime(1250);
    EXPECT_EQ(timer.GetLapTime(), 250u);
    EXPECT_FLOAT_EQ(timer.GetLapSeconds(), 0.25f);
}

TEST(Timer, TicksNeverRunBackwards)
{
    const std::uint32_t first = kuvo::GetTicks();
    // Equal values pass, since both calls may fall within the same tick.
    EXPECT_GE(kuvo::GetTicks(), first);
}

TEST(Averager, ReturnsTheRunningAverage)
{
    kuvo::math::CAverager<double> averager;
    // Add returns the average including the new sample: 2 / 1, then 6 / 2, then 15 / 3.
    EXPECT_DOUBLE_EQ(averager.Add(2), 2.0);
    EXPECT_DOUBLE_EQ(averager.Add(4), 3.0);
    EXPECT_DOUBLE_EQ(averager.Add(9), 5.0);
    EXPECT_EQ(averager.GetCount(), 3u);
    EXPECT_DOUBLE_EQ(averager.GetTotal(), 15.0);
    EXPECT_DOUBLE_EQ(averager.GetLast(), 9.0);
}

TEST(Averager, ResetClearsCountAndTotalButKeepsTheLastSample)
{
    kuvo::math::CAverager<double> averager;
    averager.Add(6);
    averager.Reset();
    EXPECT_EQ(averager.GetCount(), 0u);
    EXPECT_DOUBLE_EQ(averager.GetTotal(), 0.0);
    EXPECT_DOUBLE_EQ(averager.GetLast(), 6.0);
    // Had the earlier 6 still counted, the average would be 3.5.
    EXPECT_DOUBLE_EQ(averager.Add(1), 1.0);
}

TEST(Statistics, StartsWithExtremesThatAnySampleReplaces)
{
    const kuvo::math::CStatisticsHelper<double> fresh;
    EXPECT_EQ(fresh.GetMinimum(), DBL_MAX);
    // The lowest double is -DBL_MAX; DBL_MIN is the smallest positive normal value and would hide
    // negative samples.
    EXPECT_EQ(fresh.GetMaximum(), -DBL_MAX);
    EXPECT_EQ(fresh.GetCount(), 0u);
}

TEST(Statistics, TracksMinimumMaximumAndAverage)
{
    struct Case
    {
        std::vector<double> samples;
        double minimum;
        double maximum;
        double average;
    };
    const Case cases[] = {
        {{3, -1, 7}, -1, 7, 3},
        {{-5, -2, -8}, -8, -2, -5}, // all negative: the maximum is the largest sample
        {{0.5}, 0.5, 0.5, 0.5},
    };
    for (const Case& c : cases) {
        // A fresh object for each row, so no extreme carries over from the row before.
        kuvo::math::CStatisticsHelper<double> statistics;
        double average = 0;
        for (double sample : c.samples) {
            // Keeps the last result only. For the first row the averages run 3, 1, 3, and the
            // final one covers all samples.
            average = statistics.Add(sample);
        }
        EXPECT_DOUBLE_EQ(statistics.GetMinimum(), c.minimum);
        EXPECT_DOUBLE_EQ(statistics.GetMaximum(), c.maximum);
        EXPECT_DOUBLE_EQ(average, c.average);
    }
}

TEST(Statistics, ResetThroughTheBaseRestoresTheExtremes)
{
    kuvo::math::CStatisticsHelper<double> statistics;
    statistics.Add(-3);
    statistics.Add(4);
    // Both calls through this reference must reach the derived class. If Reset cleared only the
    // base part, the extremes would stay at -3 and 4.
    kuvo::math::CAverager<double>& base = statistics;
    base.Reset();
    EXPECT_EQ(statistics.GetMinimum(), DBL_MAX);
    EXPECT_EQ(statistics.GetMaximum(), -DBL_MAX);
    EXPECT_EQ(statistics.GetCount(), 0u);
    EXPECT_DOUBLE_EQ(base.Add(-10), -10.0);
    // A stale maximum of 4 would survive a sample of -10, so this also proves that the reset took
    // effect.
    EXPECT_DOUBLE_EQ(statistics.GetMaximum(), -10.0);
}
