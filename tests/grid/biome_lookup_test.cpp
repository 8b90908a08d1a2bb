/*
 * Builds small biome maps by hand and checks which biome a world position resolves to, with
 * straight and with noisy borders. The fixture's terrain starts without a map; SetBiomeMap is
 * given pointers to biomes that live in the running test, so lookups are checked by address, not
 * by content. Exact positions are tested with straight biomes, because noise moves the border near
 * a tile edge. The last three tests need no map: they pin the vegetation and shuffle helpers and
 * the simplex noise by ranges and repeatability.
 */
#include "grid/generation/procedural_terrain.h"
#include "grid/generation/simplex_noise.h"
#include "support/log_capture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace {

// Side of a biome map tile in cells: x = 511 still lies in tile 0, x = 512 in tile 1.
constexpr int32_t kTile = 512;

// Sets every tile of a map by hand.
class BiomeLookupTest : public LogCapture
{
protected:
    // Straight borders: the record's defaults are noisy.
    static Biome Straight()
    {
        Biome biome;
        biome.noise_biome_edges = false;
        biome.big_noise_biome_edges = false;
        return biome;
    }
    static Biome Noisy(bool big)
    {
        Biome biome;
        biome.noise_biome_edges = true;
        biome.big_noise_biome_edges = big;
        return biome;
    }

    // Whether any position of the rectangle (both ends included) looks up `other`.
    bool AnyAt(int32_t x0, int32_t x1, int32_t y0, int32_t y1, const Biome* other) const
    {
        // Stops at the first hit, so only a false answer has looked at the whole rectangle: 42 to
        // 470 by 0 to 1300 takes 429 x 1301 lookups.
        for (int32_t y = y0; y <= y1; ++y) {
            for (int32_t x = x0; x <= x1; ++x) {
                if (terrain.GetBiomeAt(x, y) == other) {
                    return true;
                }
            }
        }
        return false;
    }

    // Made anew for each test, so no pointer to an earlier test's biomes stays in the map.
    FlatProceduralTerrain terrain{nullptr, 0};
};

TEST_F(BiomeLookupTest, EveryLookupIsNullWithoutAMap)
{
    Biome biome;
    // Three pointers can't fill 2 x 2 = 4 tiles: the map is refused as a whole, and the lookups
    // below must give null instead of using the three.
    EXPECT_FALSE(terrain.SetBiomeMap({&biome, &biome, &biome}, 2, 2, 0.0, 0.0));
    EXPECT_NE(TakeLog().find("biome map of 3 tiles doesn't fit 2 x 2"), std::string::npos);
    EXPECT_FALSE(terrain.IsBiomeMapLoaded());
    EXPECT_EQ(terrain.GetBiomeAt(10.0, 10.0), nullptr);
    EXPECT_EQ(terrain.GetBiomeAtTile(10, 10), nullptr);
    EXPECT_EQ(terrain.GetBiomeMaterialsAt(10.0, 10.0), nullptr);
}

TEST_F(BiomeLookupTest, TilesWrapInXAndClampInY)
{
    Biome tiles[6] = {Straight(), Straight(), Straight(), Straight(), Straight(), Straight()};
    int materials = 0;
    // The test only compares this pointer, so the address of a local int is enough to tell tile 4
    // from the tiles without materials.
    tiles[4].mBiomeMaterials = reinterpret_cast<BiomeMaterials*>(&materials);
    // 3 x 2 tiles: row 0 = 0 1 2, row 1 = 3 4 5.
    ASSERT_TRUE(terrain.SetBiomeMap({&tiles[0], &tiles[1], &tiles[2], &tiles[3], &tiles[4], &tiles[5]}, 3, 2,
                                    0.0, 0.0));
    struct Case
    {
        int32_t x, y, tile;
    };
    // Tiles are found by flooring, not by cutting towards zero: x = -1 lies in column -1, which
    // wraps to 2. In the last case x = -513 lies in column -2, which wraps to 1, and y = 1023 in
    // row 1, so the tile is 1 * 3 + 1 = 4.
    const Case cases[] = {
        {0, 0, 0},          {kTile, 0, 1},           {-1, 0, 2},
        {-3 * kTile, 0, 0}, {3 * kTile + 5, 0, 0},   {kTile, -100000, 1},
        {kTile, kTile, 4},  {kTile, 100 * kTile, 4}, {-kTile - 1, 2 * kTile - 1, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(terrain.GetBiomeAtTile(c.x, c.y), &tiles[c.tile]) << c.x << ", " << c.y;
        EXPECT_EQ(terrain.GetBiomeAt(c.x, c.y), &tiles[c.tile]) << c.x << ", " << c.y;
    }
    EXPECT_EQ(terrain.GetBiomeMaterialsAt(kTile + 10.0, kTile + 10.0), tiles[4].mBiomeMaterials);
    EXPECT_EQ(terrain.GetBiomeMaterialsAt(10.0, 10.0), nullptr);
}

TEST_F(BiomeLookupTest, OffsetsMoveTheMap)
{
    Biome left = Straight();
    Biome right = Straight();
    // The y offset has no effect here: y = 0 lands at -3, in row -1, and clamps to the only row.
    ASSERT_TRUE(terrain.SetBiomeMap({&left, &right}, 2, 1, 600.0, -3.0));
    EXPECT_EQ(terrain.GetBiomeAtTile(0, 0), &right); // 600 lies in tile 1
    EXPECT_EQ(terrain.GetBiomeAt(0.0, 0.0), &right);
    EXPECT_EQ(terrain.GetBiomeAtTile(-89, 0), &left); // -89 + 600 = 511
    EXPECT_EQ(terrain.GetBiomeAtTile(-88, 0), &right);
    // The offset has to be added before the position is cut to whole cells: -88.5 + 600 = 511.5 is
    // still tile 0, while -88 + 600 = 512 would already be tile 1.
    EXPECT_EQ(terrain.GetBiomeAt(-88.5, 0.0), &left);
    EXPECT_EQ(terrain.GetBiomeAt(-87.5, 0.0), &right);
}

TEST_F(BiomeLookupTest, NamesTheBiomeAtAPositionAndNothingWithoutOne)
{
    Biome hills = Straight();
    hills.name = "hills";
    Biome nameless = Straight();
    EXPECT_EQ(terrain.GetBiomeNameAt(10.0, 10.0), "") << "no map";
    // A null tile is accepted in a map. It covers x = 1024 to 1535, and the name lookup there must
    // give an empty string without touching a biome.
    ASSERT_TRUE(terrain.SetBiomeMap({&hills, &nameless, nullptr}, 3, 1, 0.0, 0.0));
    EXPECT_EQ(terrain.GetBiomeNameAt(100.0, 5000.0), "hills");
    EXPECT_EQ(terrain.GetBiomeNameAt(600.0, 0.0), "");
    EXPECT_EQ(terrain.GetBiomeNameAt(1100.0, 0.0), "") << "a tile without a biome";
}

// One column of 14 rows: the biome b fills rows 3 to 5, the vertical offset is 100. The span counts
// every row of the column with b, joined or not, and positions outside it go past 0 and 1.
TEST_F(BiomeLookupTest, VerticalPositionRunsAcrossTheBiomesRowsInTheColumn)
{
    EXPECT_FLOAT_EQ(terrain.GetVerticalPositionInsideBiome(0.0, 0.0), 0.0f) << "no map";
    Biome b = Straight();
    Biome other = Straight();
    std::vector<Biome*> column(14, &other);
    column[3] = column[4] = column[5] = &b;
    ASSERT_TRUE(terrain.SetBiomeMap(column, 1, 14, 0.0, 100.0));
    // Row 3 starts at 3 * 512 = 1536 and row 5 ends at 3072. With the offset added back, 1536 is
    // the start of the span and 2304 its middle: (2304 - 1536) / 1536 = 0.5.
    EXPECT_FLOAT_EQ(terrain.GetVerticalPositionInsideBiome(0.0, 1536.0 - 100.0), 0.0f);
    EXPECT_FLOAT_EQ(terrain.GetVerticalPositionInsideBiome(0.0, 2304.0 - 100.0), 0.5f);
    EXPECT_FLOAT_EQ(terrain.GetVerticalPositionInsideBiome(5.0 * kTile, 2304.0 - 100.0), 0.5f)
        << "columns wrap";
    // The span now runs from the first row with b to the last, the gap included: rows 3 to 11 are
    // 9 * 512 = 4608 cells. Position 2688 lies 1152 cells in, and 1152 / 4608 = 0.25.
    column[10] = column[11] = &b;
    ASSERT_TRUE(terrain.SetBiomeMap(column, 1, 14, 0.0, 100.0));
    EXPECT_FLOAT_EQ(terrain.GetVerticalPositionInsideBiome(0.0, 2688.0 - 100.0), 0.25f);
    // Above and below the map the row clamps to `other`, whose span is rows 0 to 13.
    EXPECT_LT(terrain.GetVerticalPositionInsideBiome(0.0, -1000.0), 0.0f);
    // Only the row is clamped, not the position: (10240 + 100) / (14 * 512) is about 1.44.
    EXPECT_GT(terrain.GetVerticalPositionInsideBiome(0.0, 20.0 * kTile), 1.0f);
}

// Two noisy biomes side by side, one row of tiles (y is clamped into it): the borders between them
// are x = 512 and, by wrapping, x = 0. The big wobble swings along y over about 1256 cells.
TEST_F(BiomeLookupTest, NoisyBordersWobbleOnlyWithin42CellsOfTheTileEdge)
{
    for (const bool big : {false, true}) {
        Biome a = Noisy(big);
        Biome b = Noisy(big);
        ASSERT_TRUE(terrain.SetBiomeMap({&a, &b}, 2, 1, 0.0, 0.0));
        // The 1301 rows hold a full swing of the big wobble, so each biome must show up across the
        // border at some height.
        EXPECT_TRUE(AnyAt(471, 511, 0, 1300, &b)) << big;
        EXPECT_TRUE(AnyAt(0, 41, 0, 1300, &b)) << big;
        EXPECT_TRUE(AnyAt(512, 553, 0, 1300, &a)) << big;
        // Both ranges keep 42 cells away from the borders at 0, 512 and 1024 (470 = 512 - 42, 982
        // = 1024 - 42), where the tile alone decides.
        EXPECT_FALSE(AnyAt(42, 470, 0, 1300, &b)) << big;
        EXPECT_FALSE(AnyAt(554, 982, 0, 1300, &a)) << big;
    }
}

TEST_F(BiomeLookupTest, StraightBordersWhenEitherBiomeIsNotNoisyOrIsFat)
{
    Biome noisy = Noisy(true);
    Biome fat = Noisy(true);
    fat.fat_biome_edges = true;
    Biome plain = Straight();
    struct Case
    {
        Biome* own;
        Biome* other;
    };
    const Case cases[] = {{&noisy, &plain}, {&plain, &noisy}, {&fat, &noisy}};
    for (const Case& c : cases) {
        ASSERT_TRUE(terrain.SetBiomeMap({c.own, c.other}, 2, 1, 0.0, 0.0));
        // The scan covers the first tile up to both of its borders, x = 512 and the wrapped one at
        // x = 0, so a wobble at either would be found.
        EXPECT_FALSE(AnyAt(0, 511, 0, 511, c.other));
    }
}

TEST(VegetationSpot, ZeroOrAPositionInsideTheSlotMargins)
{
    struct Case
    {
        float low, high, probability;
        int32_t min_trees, max_trees; // of 600 slots
    };
    const Case cases[] = {
        {0.2f, 0.2f, 1.0f, 600, 600}, // every slot
        {0.1f, 0.4f, 0.5f, 200, 400}, // about half, the hash spreading the slots
        {-0.5f, -0.1f, 1.0f, 0, 0},   // no margin
        {0.2f, 0.3f, 0.0f, 0, 0},     // no chance
    };
    for (const Case& c : cases) {
        int32_t trees = 0;
        for (int32_t slot = -300; slot < 300; ++slot) {
            // One sample per slot, a quarter into it. For negative slots this needs flooring:
            // -299.75 belongs to slot -300.
            const float t = static_cast<float>(slot) + 0.25f;
            const float spot = ProceduralTerrain::VegetationSpot(t, c.low, c.high, c.probability);
            // The same arguments must give exactly the same spot, so the result can't depend on a
            // generator that moves on between calls.
            EXPECT_EQ(spot, ProceduralTerrain::VegetationSpot(t, c.low, c.high, c.probability));
            // Zero can mean "no tree" because no real spot is zero: with a margin of 0.1, slot 0
            // starts at 0.1 and slot -1 ends at -0.1.
            if (spot == 0.0f) {
                continue;
            }
            ++trees;
            // The tolerance allows for float rounding: near 300 neighbouring floats are about
            // 0.00003 apart.
            EXPECT_GE(spot, static_cast<float>(slot) + c.low - 1e-4f) << slot;
            EXPECT_LE(spot, static_cast<float>(slot) + 1.0f - c.low + 1e-4f) << slot;
        }
        EXPECT_GE(trees, c.min_trees) << c.low << " " << c.probability;
        EXPECT_LE(trees, c.max_trees) << c.low << " " << c.probability;
    }
}

TEST(ShuffleIndices, SeededPermutationAndSeedZeroDoesNotStop)
{
    std::vector<int32_t> base(50);
    std::iota(base.begin(), base.end(), 0);
    const auto shuffled = [&](uint32_t seed) {
        std::vector<int32_t> v = base;
        ProceduralTerrain::ShuffleIndices(v, seed);
        return v;
    };
    // A seed above 2147483647, so it doesn't fit a signed 32-bit integer.
    const std::vector<int32_t> a = shuffled(4000000000u);
    std::vector<int32_t> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    // Sorting brings back 0 to 49, so the shuffle neither lost nor doubled an index.
    EXPECT_EQ(sorted, base);
    EXPECT_NE(a, base);
    EXPECT_EQ(a, shuffled(4000000000u));
    EXPECT_NE(a, shuffled(17));
    EXPECT_EQ(shuffled(0), shuffled(1));
    std::vector<int32_t> empty;
    ProceduralTerrain::ShuffleIndices(empty, 5);
    EXPECT_TRUE(empty.empty());
}

TEST(SimplexNoise, BoundedSmoothAndNotFlat)
{
    double low = 0.0;
    double high = 0.0;
    // The samples run along a slanted line from x = -200 to about 348, so both signs of x are
    // covered.
    for (int32_t i = 0; i < 4000; ++i) {
        const double x = i * 0.137 - 200.0;
        const double y = i * 0.071 + 13.0;
        const double n = grid::SimplexNoise2D(x, y);
        low = std::min(low, n);
        high = std::max(high, n);
        EXPECT_LE(std::fabs(n), 1.0);
        EXPECT_LT(std::fabs(grid::SimplexNoise2D(x + 0.001, y) - n), 0.02);
    }
    // A constant zero would pass the checks for bounds and smoothness, so the noise must also
    // reach well to both sides.
    EXPECT_LT(low, -0.4);
    EXPECT_GT(high, 0.4);
}

} // namespace
