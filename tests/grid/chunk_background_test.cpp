/*
 * Checks which background image ChooseChunkBackground picks for a chunk and between which heights
 * it lies. A test edits the nine biomes through At, then calls Choose, which hands the map to the
 * terrain again before asking, so one test can change a biome and choose several times.
 */
#include "grid/generation/chunk_background.h"
#include "grid/generation/procedural_terrain.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int32_t kChunk = 512;

// A 3 x 3 map whose middle tile holds the chunk at (0, 0).
class ChunkBackgroundTest : public ::testing::Test
{
protected:
    ChunkBackgroundTest()
    {
        for (Biome& biome : tiles) {
            // With noisy edges and the height limit off on all tiles, only what a test sets
            // decides the result.
            biome.noise_biome_edges = false;
            biome.big_noise_biome_edges = false;
            biome.limit_background_image = false;
        }
    }
    Biome& At(int column, int row) { return tiles[static_cast<std::size_t>(row * 3 + column)]; }
    bool Choose(ChunkBackground& out)
    {
        std::vector<Biome*> map;
        for (Biome& biome : tiles) {
            // The map points into tiles, so that vector must not be resized while the terrain uses
            // it.
            map.push_back(&biome);
        }
        EXPECT_TRUE(terrain.SetBiomeMap(map, 3, 3, kChunk, kChunk));
        return ChooseChunkBackground(terrain, 0, 0, kChunk, kChunk, out);
    }

    std::vector<Biome> tiles = std::vector<Biome>(9);
    FlatProceduralTerrain terrain{nullptr, 0};
};

TEST_F(ChunkBackgroundTest, BorrowingBiomeTakesTheLastNeighbourWithAnImageOfItsOwn)
{
    At(1, 1).background_image = "data/own.png";
    At(1, 1).background_use_neighbor = true;
    At(1, 0).background_image = "data/above.png";
    At(2, 1).background_image = "data/right.png";
    At(0, 1).background_image = "data/left.png";
    At(0, 1).background_use_neighbor = true; // borrows itself: not lent on
    ChunkBackground chosen;
    ASSERT_TRUE(Choose(chosen));
    // Above and right can both lend an image; right is the later one and wins, while left is
    // passed over.
    EXPECT_EQ(chosen.image, "data/right.png");
    EXPECT_FLOAT_EQ(chosen.top, 0.0f);
    EXPECT_FLOAT_EQ(chosen.bottom, 512.0f);
    At(1, 1).background_use_neighbor = false;
    ASSERT_TRUE(Choose(chosen));
    EXPECT_EQ(chosen.image, "data/own.png");
}

TEST_F(ChunkBackgroundTest, LimitedImageStartsAtItsHeight)
{
    At(1, 1).background_image = "data/own.png";
    At(1, 1).limit_background_image = true;
    ChunkBackground chosen;
    At(1, 1).background_image_height = 225.0f;
    ASSERT_TRUE(Choose(chosen));
    EXPECT_FLOAT_EQ(chosen.top, 225.0f);
    At(1, 1).background_image_height = -100.0f;
    ASSERT_TRUE(Choose(chosen));
    // A start above the chunk is cut to its top edge, so -100 gives 0.
    EXPECT_FLOAT_EQ(chosen.top, 0.0f);
    At(1, 1).background_image_height = 600.0f; // below the whole chunk
    EXPECT_FALSE(Choose(chosen));
    At(1, 1).background_image = "";
    At(1, 1).background_image_height = 0.0f;
    EXPECT_FALSE(Choose(chosen));
}

} // namespace
