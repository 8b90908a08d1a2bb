/*
 * Checks the noise helpers, their lookup tables, the noise functions and the dispatch that picks a
 * noise by number. Results that can be worked out by hand or rebuilt from a helper are compared
 * exactly; the rest are sampled over a grid and held to a range. The pink noise table is shared
 * state: FillPinkNoiseTable writes it and PinkNoiseTableAt and PinkNoise1D read it, so that test
 * fills it before it reads.
 */
#include "procedural_utils/noise/noise_functions.h"
#include "procedural_utils/noise/noise_kinds.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

using namespace worldgen;

TEST(NoiseBlocks, FloorsAndConversions)
{
    struct Case
    {
        float v;
        int32_t simplex_floor;
        int32_t floor_int;
    };
    // In these cases the two floors differ only at whole numbers that are not positive: -2.0 gives
    // -3 from SimplexFloor but -2 from FloorInt, while 3.0 gives 3 from both.
    for (const Case& c : {Case{0.0f, -1, 0}, Case{-1.0f, -2, -1}, Case{-2.0f, -3, -2}, Case{0.5f, 0, 0},
                          Case{-0.5f, -1, -1}, Case{3.0f, 3, 3}}) {
        EXPECT_EQ(SimplexFloor(c.v), c.simplex_floor) << c.v;
        EXPECT_EQ(FloorInt(c.v), c.floor_int) << c.v;
    }
    // -1.5 truncates to -1, which wraps to 2^32 - 1.
    EXPECT_EQ(ToU32(-1.5), 4294967295u);
    EXPECT_EQ(ToU32(std::nan("")), 0u);
    // 1e19 is above the signed 64-bit maximum of about 9.22e18, and the result is 0, not its low
    // 32 bits.
    EXPECT_EQ(ToU32(1e19), 0u);
    EXPECT_EQ(ToU32(4294967296.0 + 7.0), 7u);
}

TEST(NoiseTables, PermutationsComeFromTheirSources)
{
    const auto& perlin = grid::PerlinPermutation();
    const auto& stb = StbPermutation();
    const uint8_t perlin_start[] = {151, 160, 137, 91, 90, 15, 131, 13};
    const uint8_t stb_start[] = {23, 125, 161, 52, 103, 117, 70, 37};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(perlin[i], perlin_start[i]);
        EXPECT_EQ(stb[i], stb_start[i]);
    }
    // The second half repeats the first, so a sum of two byte-sized values, at most 255 + 255 =
    // 510, can index the table without a mask.
    for (const auto* table : {&perlin, &stb}) {
        std::set<int> values((*table).begin(), (*table).begin() + 256);
        EXPECT_EQ(values.size(), 256u);
        for (int i = 0; i < 256; ++i) {
            EXPECT_EQ((*table)[i], (*table)[i + 256]);
        }
    }
}

TEST(NoiseTables, WhiteNoiseValuesHaveSixDigitsAndEveryLevelFourTimes)
{
    // These values fit 2k / 63 - 1 rounded to six decimals: k = 9 gives -0.714286 and k = 41 gives
    // 0.301587.
    EXPECT_DOUBLE_EQ(WhiteNoiseValue(0), -0.714286);
    EXPECT_DOUBLE_EQ(WhiteNoiseValue(1), 0.301587);
    EXPECT_DOUBLE_EQ(WhiteNoiseValue(2), 0.333333);
    EXPECT_DOUBLE_EQ(WhiteNoiseValue(3), -1.0);
    std::map<double, int> counts;
    for (int i = 0; i < 256; ++i) {
        // Keys are exact doubles, so a level that differed in its last bit would open a new key
        // and upset both the 64 levels and the count of 4.
        ++counts[WhiteNoiseValue(i)];
    }
    EXPECT_EQ(counts.size(), 64u);
    for (const auto& [value, count] : counts) {
        EXPECT_EQ(count, 4) << value;
    }
}

TEST(NoiseFunctions, EdgeCasesOfTheHashNoises)
{
    // trunc maps -0.5 and 0.5 to one cell.
    EXPECT_EQ(DirtyPeeNoise2D(-0.9, 0.1), DirtyPeeNoise2D(0.9, 0.9));
    EXPECT_NE(DirtyPeeNoise2D(1.0, 0.0), DirtyPeeNoise2D(0.0, 0.0));
    EXPECT_DOUBLE_EQ(MixNoise2D(0.0, 0.0), JenkinsMix96(0, 0, 0) / 4294967295.0);
    // x = -1 wraps to 2^32 - 134217727 and |y| < 102400 takes the mixed form.
    const uint32_t a = 4294967296u - 134217727u;
    EXPECT_DOUBLE_EQ(PositionRandom01(-1.0, 0.0, 5), JenkinsMix96(a, 0, 5) / 4294967295.0);
    // 0.5 scales to 67108863.5 and is truncated to 67108863 before the mix; 2.0 gives 268435454.
    EXPECT_DOUBLE_EQ(PositionRandom01(0.5, 2.0, 5),
                     JenkinsMix96(ToU32(0.5 * 134217727.0), ToU32(2.0 * 134217727.0), 5) / 4294967295.0);
    EXPECT_EQ(LatticeHashSigned(0, 0, 0), (LatticeHash15(0, 0, 0) - 16383) / 16384.0);
}

TEST(NoiseFunctions, LogisticHashOfNegativeNumbersUsesTheTwosComplementLowBits)
{
    // n = -1: trunc & 15 = 15, so 33 iterations.
    const float n = -1.0f;
    const float s = Fract(n * 0.0001f + n * 0.02f);
    // With s between 0 and 1, r stays below 3.99. The product c * (1 - c) is at most 0.25, so c
    // never leaves 0..1.
    const float r = s * 0.29f + 3.7f;
    float c = s * 0.25f + 0.1f;
    for (int i = 0; i < 33; ++i) {
        // Two separate steps fix the order of rounding. The map is chaotic, so a last-bit
        // difference would grow over 33 rounds and break the exact comparison.
        c = c * (1.0f - c);
        c = c * r;
    }
    EXPECT_EQ(LogisticHash(n), c);
}

TEST(NoiseFunctions, WhiteNoiseAtWholePointsIsATableValue)
{
    for (int x = -3; x < 3; ++x) {
        const float v = WhiteNoise2D(static_cast<float>(x), 7.0f);
        bool found = false;
        for (int i = 0; i < 256 && !found; ++i) {
            // The table value is narrowed to float first; 0.301587 as a double would not equal the
            // same number held in a float.
            found = v == static_cast<float>(WhiteNoiseValue(i));
        }
        EXPECT_TRUE(found) << x;
    }
}

TEST(NoiseFunctions, PolkaDotsVanishWithoutChanceOrRadius)
{
    for (float x = -5.0f; x < 5.0f; x += 0.37f) {
        // This call sets the last argument, the chance, to 0; the next keeps the chance at 1 and
        // sets both radius arguments to 0. Either alone must give exactly 0.
        EXPECT_EQ(PolkaDotNoise2D(x, x * 0.7f, 0.5f, 1.0f, false, 0.0f), 0.0f);
        EXPECT_EQ(PolkaDotNoise2D(x, x * 0.7f, 0.0f, 0.0f, true, 1.0f), 0.0f);
    }
    float peak = 0.0f;
    for (float x = 0.0f; x < 20.0f; x += 0.05f) {
        const float v = PolkaDotNoise2D(x, 0.5f, 0.8f, 1.0f, false, 1.0f);
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
        peak = std::max(peak, v);
    }
    // A function that returned 0 everywhere would pass the range checks, so some sample must land
    // well inside a dot.
    EXPECT_GT(peak, 0.5f);
    float h[3];
    NoiseHash3(3.0f, 4.0f, h);
    for (float v : {NoiseHash(3.0f, 4.0f), h[0], h[1], h[2]}) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 1.0f);
    }
}

TEST(NoiseFunctions, SimplexNoisesVanishAtTheOrigin)
{
    EXPECT_EQ(SimplexNoise2D(0.0, 0.0), 0.0);
    EXPECT_EQ(SimplexNoise3D(0.0, 0.0, 0.0), 0.0);
    // The single-precision form floors 0 to -1, so its origin is not a lattice corner of the cell.
    EXPECT_TRUE(std::isfinite(Simplex1234Noise2D(0.0f, 0.0f)));
}

TEST(PinkNoise, HasPeriod2048AndIsOddOverThePeriod)
{
    FillPinkNoiseTable(12345u);
    bool varied = false;
    for (int i = -3000; i < 3000; i += 7) {
        // The sign flip after 1024 implies the period: two flips, 2048 apart, cancel. Starting at
        // -3000 covers negative indices as well.
        EXPECT_EQ(PinkNoiseTableAt(i + 1024), -PinkNoiseTableAt(i)) << i;
        EXPECT_EQ(PinkNoiseTableAt(i + 2048), PinkNoiseTableAt(i)) << i;
        EXPECT_LT(std::fabs(PinkNoiseTableAt(i)), 1.0f);
        varied = varied || PinkNoiseTableAt(i) != PinkNoiseTableAt(i + 1);
    }
    // A table of zeros would meet each check in the loop, so neighbouring entries must also differ
    // somewhere.
    EXPECT_TRUE(varied);
    EXPECT_EQ(PinkNoise1D(5.0f), PinkNoiseTableAt(5));
    EXPECT_EQ(PinkNoise1D(5.0f + 2048.0f), PinkNoise1D(5.0f));
    const float first = PinkNoiseTableAt(500);
    // Another seed replaces the table, and the first seed brings the same value back, so the
    // contents depend on the seed and not on earlier fills.
    FillPinkNoiseTable(778u);
    EXPECT_NE(PinkNoiseTableAt(500), first);
    FillPinkNoiseTable(12345u);
    EXPECT_EQ(PinkNoiseTableAt(500), first);
}

TEST(NoiseKinds, DispatchStaysInRangeAndRejectsUnknownKinds)
{
    struct Range
    {
        float low;
        float high;
    };
    // IQ, DirtyPee, Qem, White, Mix, Simplex, STB, FastBlock, Simplex1234.
    const Range ranges[9] = {{0, 1},          {-1, 1},         {-1.05f, 1.05f}, {-1, 1},        {0, 1},
                             {-1.05f, 1.05f}, {-1.05f, 1.05f}, {-1, 1},         {-1.05f, 1.05f}};
    for (int kind = 0; kind < 9; ++kind) {
        std::set<float> distinct;
        for (int i = 0; i < 2000; ++i) {
            // The samples form 50 columns by 40 rows, with x from -13 to about 22.8 and y from -9
            // to about 14.1.
            const float x = static_cast<float>(i % 50) * 0.731f - 13.0f;
            const float y = static_cast<float>(i / 50) * 0.593f - 9.0f;
            const float v = GetNoise(kind, x, y);
            EXPECT_GE(v, ranges[kind].low) << kind;
            EXPECT_LE(v, ranges[kind].high) << kind;
            EXPECT_EQ(v, GetNoise(kind, x, y));
            distinct.insert(v);
        }
        // White noise has just 64 table levels, so it passes only if points between the whole ones
        // give further values.
        EXPECT_GT(distinct.size(), 100u) << kind;
    }
    EXPECT_EQ(GetNoise(9, 1.5f, 2.5f), 0.0f);
    EXPECT_EQ(GetNoise(-1, 1.5f, 2.5f), 0.0f);
    EXPECT_EQ(GetNoise(GENERAL_NOISE::SimplexNoise, 0.3f, 0.7f),
              static_cast<float>(SimplexNoise2D(0.3f, 0.7f)));
}

TEST(NoiseKinds, NamesMatchExactly)
{
    EXPECT_EQ(GeneralNoiseFromString("SimplexNoise"), GENERAL_NOISE::SimplexNoise);
    EXPECT_EQ(GeneralNoiseFromString("SimplexNoise1234"), GENERAL_NOISE::SimplexNoise1234);
    // Matching is case-sensitive, and an unmatched name silently becomes IQNoise, so a caller
    // cannot tell a misspelling from a real request for it.
    EXPECT_EQ(GeneralNoiseFromString("simplexnoise"), GENERAL_NOISE::IQNoise);
    EXPECT_EQ(GeneralNoiseToString(6), "STB_Perlin");
    EXPECT_EQ(GeneralNoiseToString(9), "");
    EXPECT_EQ(NoiseTypeFromString("SIN_CAPPED_SIMPLEX"), NOISE_TYPE::SIN_CAPPED_SIMPLEX);
    EXPECT_EQ(NoiseTypeToString(0), "IQ2_SIMPLEX1234");
}

TEST(NoiseKinds, InsideNoiseFlagsApplyInOrder)
{
    InsideNoiseSettings clamped;
    clamped.mInsideNoiseType = GENERAL_NOISE::SimplexNoise;
    clamped.mInsidePerlinClamped = true;
    InsideNoiseSettings squared_scaled = clamped;
    squared_scaled.mInsidePerlinClamped = false;
    squared_scaled.mInsidePerlinSquared = true;
    squared_scaled.mInsidePerlinScaled = true;
    squared_scaled.mInsidePerlinScaleMin = 2.0f;
    squared_scaled.mInsidePerlinScaleMax = 4.0f;
    for (double x = -50.0; x < 50.0; x += 3.3) {
        EXPECT_EQ(GetInsideNoise(x, x * 0.5, clamped), 0.0f);
        // Squared first (0..1), then scaled into 3..4.
        const float v = GetInsideNoise(x, x * 0.5, squared_scaled);
        // Scaling reads its input as -1..1, so a square of 0 lands at 3 and a square of 1 at 4.
        // Scaling first would square 2..4 into 4..16.
        EXPECT_GE(v, 3.0f);
        EXPECT_LE(v, 4.0f);
    }
}
