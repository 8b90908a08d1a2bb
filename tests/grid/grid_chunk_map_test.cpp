/*
 * Checks how GridChunkMap finds 512 x 512 chunks from cell coordinates and who owns them. Chunks
 * appear on demand unless mNoCreate is set, and lookups go through a packed ChunkCoord key and a
 * cache. SetChunk and ReleaseArea unlink chunks without freeing them, so the tests delete those
 * themselves. The cells are made-up addresses that may be compared but not dereferenced or
 * deleted.
 */
#include "grid/core/grid_chunk_map.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

grid::ICell* FakeCell(std::uintptr_t n)
{
    return reinterpret_cast<grid::ICell*>(n * 16);
}

TEST(ChunkCoord, PacksSignsAndLowBits)
{
    EXPECT_EQ(ChunkCoord(-1, -1).key, -1);
    // 32767 and -1 have the same low 15 bits, all ones, so only the sign keeps their keys apart.
    // -32769 shares both the sign and those bits with -1, so their keys collide.
    EXPECT_NE(ChunkCoord(32767, 0).key, ChunkCoord(-1, 0).key);
    EXPECT_EQ(ChunkCoord(-1, 0).key, ChunkCoord(-32769, 0).key);
    EXPECT_EQ(ChunkCoord(1, 2).key, (1 << 15) | 2);
}

TEST(GridChunkMap, NegativeCellLandsInLastSlotOfNegativeChunk)
{
    GridChunkMap map;
    grid::ICell** slot = map.GetCellPtr(-1, -1);
    *slot = FakeCell(1);
    GridChunk* chunk = map.FindChunk(-1, -1);
    ASSERT_NE(chunk, nullptr);
    // Cell -1 belongs to chunk -1 at local position 511, so the index is row 511 times 512 plus
    // column 511, the last of the 262144 slots.
    EXPECT_EQ(chunk->GetData()[511 * 512 + 511], FakeCell(1));
    EXPECT_EQ(map.FindChunk(0, 0), nullptr);
    const ChunkBounds bounds = map.GetLoadedBounds();
    EXPECT_EQ(bounds.min_x, -512);
    EXPECT_EQ(bounds.max_x, 512); // the initial bounds start at chunk 0
    map.SetCell(-1, -1, nullptr);
}

TEST(GridChunkMap, MissingChunksReadAndWriteNothingWhenCreationIsOff)
{
    GridChunkMap map;
    map.mNoCreate = true;
    EXPECT_EQ(map.GetChunk(10, 10), nullptr);
    EXPECT_EQ(map.GetChunk(10, 10), nullptr); // a null result is never served from the cache
    *map.GetCellPtr(10, 10) = FakeCell(2);
    // GetCellPtr gives a slot to dereference even where no chunk exists, but what was written to
    // it above is not seen by the next lookup.
    EXPECT_EQ(*map.GetCellPtr(10, 10), nullptr);
    EXPECT_EQ(*map.GetWorldCell(10, 10), nullptr);
    EXPECT_FALSE(map.SetCell(10, 10, FakeCell(2)));
    EXPECT_FALSE(map.HasChunk(10, 10));
}

TEST(GridChunkMap, FreshMapReportsFirstChunkAsBounds)
{
    GridChunkMap map;
    const ChunkBounds bounds = map.GetLoadedBounds();
    EXPECT_EQ(bounds.min_x, 0);
    EXPECT_EQ(bounds.min_y, 0);
    EXPECT_EQ(bounds.max_x, 512);
    EXPECT_EQ(bounds.max_y, 512);
}

TEST(GridChunkMap, RemovingOnlyChunkEmptiesBoundsAndLeavesChunkToCaller)
{
    GridChunkMap map;
    auto* chunk = new GridChunk(512, 512);
    map.SetChunk(ChunkCoord(3, -2), chunk);
    EXPECT_TRUE(map.HasChunk(3 * 512 + 5, -2 * 512 + 7));
    EXPECT_TRUE(map.HasChunksAround(3 * 512 + 5, -2 * 512 + 7, 0));
    // The chunk starts at x = 1536. A margin of 10 around 1541 reaches 1531, which is in chunk 2,
    // and that one is not loaded.
    EXPECT_FALSE(map.HasChunksAround(3 * 512 + 5, -2 * 512 + 7, 10));
    map.SetChunk(ChunkCoord(3, -2), nullptr);
    EXPECT_FALSE(map.HasChunk(3 * 512, -2 * 512));
    const ChunkBounds bounds = map.GetLoadedBounds();
    // With no chunk left the minimum is INT32_MAX chunks, and scaling it to cells wraps round to
    // -512. That value therefore does not prove that chunk -1 is loaded.
    EXPECT_EQ(bounds.min_x, static_cast<int32_t>(static_cast<uint32_t>(INT32_MAX) * 512u));
    delete chunk;
}

TEST(GridChunkMap, ViewSharesChunksWithItsOwnCacheAndDestroysNothing)
{
    GridChunkMap world;
    world.SetCell(0, 0, nullptr);
    *world.GetCellPtr(100, 200) = FakeCell(3);
    {
        GridChunkMap view(world.GetStore());
        view.mNoCreate = true;
        EXPECT_EQ(*view.GetCellPtr(100, 200), FakeCell(3));
        EXPECT_EQ(view.GetChunk(5000, 5000), nullptr);
    }
    EXPECT_EQ(*world.GetWorldCell(100, 200), FakeCell(3));
    *world.GetCellPtr(100, 200) = nullptr;
}

// The box's cells shifted to chunk coordinates, its max edges excluded: of five chunks, the three of
// the row inside the box leave the map, row by row, left to right; the one on the bottom edge, the
// one beyond and any inside a box smaller than a chunk stay. The lookup cache does not keep a
// released chunk.
TEST(GridChunkMap, ReleasingAnAreaHandsOverTheChunksInsideItsChunkBox)
{
    GridChunkMap map;
    for (const auto& [cx, cy] : {std::pair{-1, 0}, {0, 0}, {1, 0}, {0, 1}, {2, 2}}) {
        map.GetChunk(cx * 512, cy * 512);
    }
    GridChunk* first = map.FindChunk(-512, 0);
    GridChunk* origin = map.GetChunk(0, 0);
    GridChunk* right = map.FindChunk(512, 0);
    EXPECT_TRUE(map.ReleaseArea(ChunkBounds{10, 10, 500, 500}).empty());
    const std::vector<GridChunk*> released = map.ReleaseArea(ChunkBounds{-512, 0, 1024, 512});
    EXPECT_EQ(released, (std::vector<GridChunk*>{first, origin, right}));
    // With creation on, GetChunk would make a new chunk here and hide a stale cache entry.
    map.mNoCreate = true;
    EXPECT_EQ(map.GetChunk(0, 0), nullptr);
    EXPECT_EQ(map.FindChunk(-512, 0), nullptr);
    EXPECT_EQ(map.GetCell(600, 10), nullptr);
    EXPECT_NE(map.FindChunk(0, 512), nullptr);
    EXPECT_NE(map.FindChunk(1024, 1024), nullptr);
    const ChunkBounds bounds = map.GetLoadedBounds();
    EXPECT_EQ(bounds.min_x, 0);
    EXPECT_EQ(bounds.min_y, 512);
    for (GridChunk* chunk : released) {
        delete chunk;
    }
}

} // namespace
