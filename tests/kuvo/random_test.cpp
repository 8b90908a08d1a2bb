/*
 * Checks the 15-bit generator with its range functions, the Park-Miller generators, the seeding of
 * the engine and the random macros in text. FastRand and GlobalRandom keep their state between
 * calls, so a test that expects exact values sets the seed right before it draws. Setting the same
 * seed again and comparing the next draw is also how the tests show whether a call in between made
 * a draw. The macro tests run in a fixture that sends the log to a file of their own.
 */
#include "park_miller.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"
#include "utils/random/random_macros.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

// The first values of the 15-bit generator after SetFastRandSeed(0) (state 12).
constexpr int kFastRandSeedZero[] = {77, 5628, 6232, 29052, 1558, 26150};

// The minimal-standard sequence from state 1.
constexpr int kParkMillerFromOne[] = {16807,     282475249, 1622650073, 984943658,  1144108930,
                                      470211272, 101027544, 1457850878, 1458777923, 2007237709};

// Points the loggers at a file of the test's own, so that error messages can be read back.
class RandomMacros : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mOld = Logger::GetFileName();
        // Process id and test name in the file name keep test programs that run at the same time
        // from writing into each other's log.
        mPath = std::filesystem::temp_directory_path() /
                ("tolvek_random_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
        // A file left behind under the same name would otherwise be read as this test's output. A
        // missing file is no error for remove.
        std::filesystem::remove(mPath);
        Logger::SetFileName(mPath.string());
    }
    void TearDown() override
    {
        // The old log name is restored first, so that the logger no longer points at the file when
        // it is deleted.
        Logger::SetFileName(mOld);
        std::filesystem::remove(mPath);
    }
    std::string Logged() const
    {
        // If nothing was logged and the file does not exist, the stream fails to open and the
        // result is an empty string, which is what the tests for a silent run compare with.
        std::ifstream in(mPath, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path mPath;
    std::string mOld;
};

} // namespace

// [SECTION] FastRand and its range functions

TEST(RandomFastRand, SeedZeroGivesDocumentedSequence)
{
    SetFastRandSeed(0);
    for (const int expected : kFastRandSeedZero) {
        EXPECT_EQ(FastRand(), expected);
    }
    SetFastRandSeed(12); // 12 XOR 12: state 0, first step gives 2531011 >> 16
    EXPECT_EQ(FastRand(), 38);
}

TEST(RandomFastRand, UnseededStartPositionIsFixedAndLeavesTheGeneratorAlone)
{
    SetFastRandSeed(777);
    // This is the draw that must come again below, after the same seed and a call of
    // UnseededStartPosition. Had that call used the generator, the second value would be a later
    // one.
    const int first = FastRand();
    SetFastRandSeed(777);
    const kuvo::math::CVector2<float> start = UnseededStartPosition();
    EXPECT_FLOAT_EQ(start.x, 1.1875362f);
    EXPECT_FLOAT_EQ(start.y, 120.61305f);
    EXPECT_EQ(FastRand(), first);
    EXPECT_EQ(UnseededStartPosition().y, start.y);
}

TEST(RandomFastRand, StateWrapsAroundWithoutLeavingFifteenBits)
{
    SetFastRandSeed(-1);
    for (int i = 0; i < 100000; ++i) {
        const int value = FastRand();
        // ASSERT ends the test at the first bad value; EXPECT could print up to 100000 failures.
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
    }
}

TEST(RandomRange, ValuesFromFirstDraw)
{
    SetFastRandSeed(0); // first draw 77, second 5628
    // 77 is a multiple of 11, the number of values from 10 to 20, so the result is the low end,
    // 10.
    EXPECT_EQ(RandomInRange(10, 20), 10 + 77 % 11);
    SetFastRandSeed(0);
    EXPECT_EQ(RandomFloat(0.0f, 1.0f), 77.0f / 32767.0f);
    SetFastRandSeed(0);
    EXPECT_DOUBLE_EQ(RandomDouble(-1.0, 1.0), 77.0 / 32767.0 * 2.0 - 1.0);
    SetFastRandSeed(0);
    // The x range is as wide as the largest draw, so the first draw, 77, comes out unchanged as x.
    // The y bounds are given as 100 and 0, and 5628 lands at about 17.18.
    const kuvo::math::CVector2<float> point = RandomPointInAABB(types::aabb{0.0f, 100.0f, 32767.0f, 0.0f});
    EXPECT_FLOAT_EQ(point.x, 77.0f);                       // x is drawn first
    EXPECT_FLOAT_EQ(point.y, 5628.0f / 32767.0f * 100.0f); // y second, bounds put in order
}

TEST(RandomRange, HighBelowLowGivesLowWithoutADraw)
{
    SetFastRandSeed(0);
    EXPECT_EQ(RandomInRange(7, 6), 7); // the span would be 0
    EXPECT_EQ(RandomInRange(7, -3), 7);
    // Had either call above made a draw, this one would use 5628 and give 10 + 5628 % 11 = 17.
    EXPECT_EQ(RandomInRange(10, 20), 10 + 77 % 11); // still the first draw
}

TEST(RandomRange, EqualBoundsAndChanceLimits)
{
    SetFastRandSeed(3);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(RandomInRange(5, 5), 5);
        // The roll runs from 1 to 100, so 100 percent covers every roll, and 0 or less covers
        // none.
        EXPECT_TRUE(RandomChance(100));
        EXPECT_FALSE(RandomChance(0));
        EXPECT_FALSE(RandomChance(-20));
        EXPECT_EQ(RandomFloat(2.0f, 2.0f), 2.0f);
    }
}

TEST(RandomRange, BoundsInEitherOrder)
{
    SetFastRandSeed(99);
    std::set<int> between;
    for (int i = 0; i < 500; ++i) {
        between.insert(RandomBetween(7, 3));
        const float f = RandomFloatBetween(1.0f, 0.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        const float from_range = RandomFromValueRange(ValueRange{4.0f, -4.0f});
        ASSERT_GE(from_range, -4.0f);
        ASSERT_LE(from_range, 4.0f);
        const int from_int_range = RandomFromValueRangeInt(ValueRangeInt{2, -2});
        ASSERT_GE(from_int_range, -2);
        ASSERT_LE(from_int_range, 2);
    }
    // All five values between the swapped bounds must have turned up in the 500 draws, both ends
    // included, and nothing else.
    EXPECT_EQ(between, (std::set<int>{3, 4, 5, 6, 7}));
}

TEST(RandomRange, EqualBoundsOfBetweenMakeNoDraw)
{
    SetFastRandSeed(0);
    EXPECT_EQ(RandomBetween(4, 4), 4);
    EXPECT_EQ(RandomFromValueRangeInt(ValueRangeInt{-6, -6}), -6);
    // The first value of the sequence is still to come, so neither call with equal bounds made a
    // draw.
    EXPECT_EQ(FastRand(), kFastRandSeedZero[0]);
    // The float range always draws, even for equal bounds.
    SetFastRandSeed(0);
    EXPECT_EQ(RandomFromValueRange(ValueRange{1.5f, 1.5f}), 1.5f);
    // Here the second value comes next, because the float range has used up the first.
    EXPECT_EQ(FastRand(), kFastRandSeedZero[1]);
}

TEST(RandomRange, ChanceComparesPercentWithRollFromOneToHundred)
{
    // Seed 0: the first roll is 1 + 77 % 100 = 78.
    SetFastRandSeed(0);
    EXPECT_TRUE(RandomChance(78));
    SetFastRandSeed(0);
    EXPECT_FALSE(RandomChance(77));
}

// [SECTION] Park-Miller generators

TEST(RandomGenerator, SeedOneFollowsMinimalStandardSequence)
{
    kuvo::RandomGenerator generator;
    generator.SetSeed(1.0);
    // SetSeed itself makes one step, so the state is 16807 and not 1. The loop therefore starts at
    // index 1, as the first value of the table is already behind it.
    EXPECT_EQ(generator.GetState(), 16807.0);
    for (size_t i = 1; i < std::size(kParkMillerFromOne); ++i) {
        EXPECT_EQ(generator.Next(), kParkMillerFromOne[i] * kParkMillerScale);
        EXPECT_EQ(generator.GetState(), kParkMillerFromOne[i]);
    }
}

TEST(RandomGenerator, TenThousandthStateFromOneIsPublishedCheckValue)
{
    kuvo::RandomGenerator generator;
    generator.SetSeed(1.0); // the first of the 10000 steps
    // Makes 9999 steps, which together with the one in SetSeed are the 10000 of the check value.
    for (int i = 1; i < 10000; ++i) {
        generator.Next();
    }
    EXPECT_EQ(generator.GetState(), 1043618065.0);
}

TEST(RandomGenerator, SeedsBeyondIntRangeStayValidAndDistinct)
{
    kuvo::RandomGenerator big;
    big.SetSeed(3000000000.0);
    // This is one step from 852516351, which is 3000000000 - 2^32 = -1294967296 with the modulus
    // 2147483647 added. A seed above the signed range is thus brought back into the range of valid
    // states.
    EXPECT_EQ(big.GetState(), 231418473.0);
    kuvo::RandomGenerator next_to_it;
    next_to_it.SetSeed(3000000001.0);
    // Neighbouring large seeds must stay apart; clamping them to the largest integer would give
    // both the same state.
    EXPECT_NE(next_to_it.GetState(), big.GetState());
    kuvo::RandomGenerator largest;
    largest.SetSeed(4294967295.0);
    const double value = largest.Next();
    EXPECT_GT(value, 0.0);
    EXPECT_LT(value, 1.0);
}

// Each integer is one draw spread over the range: both ends are reached and nothing outside them.
TEST(RandomGenerator, RandomIntIsOneDrawOverTheRangeWithBothEndsIncluded)
{
    kuvo::RandomGenerator generator;
    generator.SetSeed(1.0);
    kuvo::RandomGenerator twin;
    twin.SetSeed(1.0);
    std::set<int32_t> seen;
    for (int i = 0; i < 5000; ++i) {
        seen.insert(generator.RandomInt(-2, 2));
        // The twin makes exactly one step per round. Equal states after each round show that
        // RandomInt takes one draw, with no retries.
        twin.Next();
        ASSERT_EQ(generator.GetState(), twin.GetState());
    }
    EXPECT_EQ(seen, (std::set<int32_t>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(generator.RandomInt(7, 7), 7);
}

TEST(RandomGenerator, FractionalSeedUsesIntegerPart)
{
    kuvo::RandomGenerator fractional;
    fractional.SetSeed(2357.12479035);
    kuvo::RandomGenerator whole;
    whole.SetSeed(2357.0);
    EXPECT_EQ(fractional.GetState(), whole.GetState());
}

TEST(RandomGenerator, ZeroStateStopsWithAssertion)
{
    // State 0 would stay 0 for ever, so a draw from it is stopped by an assertion. The death test
    // matches against stderr, so the child process first redirects its stdout there; the parent's
    // streams are not touched.
    EXPECT_DEATH(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            kuvo::RandomGenerator unseeded;
            unseeded.Next();
        },
        "Assert failed: \\(seed\\) in .*random.cpp at line [0-9]+");
    EXPECT_DEATH(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            SetGlobalRandomSeed(0.0);
            GlobalRandom();
        },
        "Assert failed: \\(seed\\) in .*random.cpp at line [0-9]+");
}

TEST(RandomGenerator, GlobalGeneratorSteppedWithoutDrawAtSeeding)
{
    SetGlobalRandomSeed(1.0);
    // SetGlobalRandomSeed stores the seed without a step, so the first draw already gives 16807.
    // With RandomGenerator::SetSeed that value is used up by the seeding.
    EXPECT_EQ(GlobalRandom(), 16807 * kParkMillerScale);
    // The returned function works on the same global state, so it goes on with the second value.
    EXPECT_EQ(GlobalRandomFunc()(), 282475249 * kParkMillerScale);
}

TEST(RandomGenerator, EachThreadHasItsOwnGeneratorWithTheSameStart)
{
    kuvo::RandomGenerator reference;
    reference.SetSeed(2357.12479035);
    const double expected_first = reference.Next();

    // Nothing is drawn from this thread's generator, so the test does not depend on how far
    // earlier tests have moved it. The worker is a new thread and starts from the beginning.
    kuvo::RandomGenerator* mine = GetThreadRandom();
    EXPECT_EQ(GetThreadRandom(), mine);
    kuvo::RandomGenerator* theirs = nullptr;
    double their_first = 0.0;
    std::thread worker([&] {
        theirs = GetThreadRandom();
        their_first = theirs->Next();
    });
    // The join must come before theirs and their_first are read. After it the pointer is only
    // compared, never followed, since its thread has ended.
    worker.join();
    EXPECT_NE(theirs, mine);
    EXPECT_EQ(their_first, expected_first);
}

// [SECTION] Seeding

TEST(RandomSeeding, SeedEngineRandomSeedsAllThreeAndAnnouncesIt)
{
    testing::internal::CaptureStdout();
    SeedEngineRandom(5);
    const int c_first = std::rand();
    const double global_first = GlobalRandom();
    const int fast_first = FastRand();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Setting random seed: 5\n");

    // Each generator is seeded alone with 5 and must repeat the value drawn after the common
    // seeding.
    std::srand(5);
    EXPECT_EQ(c_first, std::rand());
    // 84035 is 5 * 16807, one step from state 5.
    EXPECT_EQ(global_first, 84035 * kParkMillerScale);
    SetFastRandSeed(5);
    EXPECT_EQ(fast_first, FastRand());
}

TEST(RandomSeeding, GlobalGeneratorsAreSeededFromClockBeforeMain)
{
    // A fresh process, so that no other test has seeded anything yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child compares its own first draws with those that recent clock seconds would give. It
    // looks back up to five seconds, because the seeding before main may have happened in an
    // earlier second than the call of time here.
    EXPECT_EXIT(
        {
            const int fast = FastRand();
            const double global = GlobalRandom(); // would stop the program if still 0
            const int c_value = std::rand();
            const time_t now = std::time(nullptr);
            for (time_t t = now; t >= now - 5; --t) {
                SetFastRandSeed(static_cast<int>(t));
                kuvo::RandomGenerator clock;
                clock.SetSeed(static_cast<double>(t)); // state t, then the same one step
                std::srand(static_cast<unsigned>(t));
                // The three generators must match for the same second t. One step in SetSeed
                // stands for the one step of GlobalRandom, so the state is scaled here directly.
                if (FastRand() == fast && clock.GetState() * kParkMillerScale == global &&
                    std::rand() == c_value) {
                    // Exit code 0 is reached only on a match; otherwise the loop runs out and the
                    // child ends with 1.
                    std::exit(0);
                }
            }
            std::exit(1);
        },
        testing::ExitedWithCode(0), "");
}

// [SECTION] Text macros

TEST_F(RandomMacros, DocumentedExpansions)
{
    // Equal bounds make the outcome certain, so the expansion can be compared as plain text.
    EXPECT_EQ(ExpandRandomRangeMacros("size_$[3-3].png"), "size_3.png");
    EXPECT_EQ(ExpandRandomRangeMacros("plain text"), "plain text");
    EXPECT_EQ(ExpandRandomRangeMacros(""), "");
    // The empty piece before the first "-" is dropped: 5 to 5.
    EXPECT_EQ(ExpandRandomRangeMacros("$[-5-5]"), "5");
    EXPECT_TRUE(std::regex_match(ExpandRandomRangeMacros("a$[1-2]b$[5-5]c"), std::regex("a[12]b5c")));
    EXPECT_EQ(Logged(), "");
}

TEST_F(RandomMacros, MacroWithoutHyphenLogsAndBecomesZero)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(ExpandRandomRangeMacros("x$[12]y"), "x0y");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Error in parsing, no end in sight\n");
    // The same message goes to stdout and to the log file.
    EXPECT_EQ(Logged(), out);
}

TEST_F(RandomMacros, DrawsEveryValueOfRangeAndNothingElse)
{
    std::set<std::string> seen;
    for (int i = 0; i < 300; ++i) {
        seen.insert(ExpandRandomRangeMacros("$[0-3]"));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"0", "1", "2", "3"}));
}

TEST_F(RandomMacros, OtherDollarSignsStayAsTheyStand)
{
    struct Case
    {
        const char* text;
        const char* expanded;
    };
    // A dollar sign starts a macro only when "[" follows directly. In "$$[2-2]$" the first stays,
    // the second opens the macro and the last stays. A macro ends at the first "]", so the extra
    // one in "$[1-1]]" is kept as text.
    const Case cases[] = {
        {"costs $5", "costs $5"}, {"$", "$"},
        {"$$[2-2]$", "$2$"},      {"pay $ then $[7-7] and $[8-8]$x", "pay $ then 7 and 8$x"},
        {"a]b$[4-4]", "a]b4"},    {"$[1-1]]", "1]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExpandRandomRangeMacros(c.text), c.expanded) << c.text;
    }
    EXPECT_EQ(Logged(), "");
}

TEST_F(RandomMacros, UnclosedMacroLogsAndKeepsRest)
{
    testing::internal::CaptureStdout();
    // The macro before the open one has been expanded already; from the unclosed "$[" on, the text
    // is copied unchanged.
    EXPECT_EQ(ExpandRandomRangeMacros("$[1-1] then $[2-3"), "1 then $[2-3");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error in parsing, no end in sight\n");
}
