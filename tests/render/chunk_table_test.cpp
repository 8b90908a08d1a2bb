// The chunk table: slots by world position with floor division and wrapping, records made once.
#include "render/chunk_table.h"

#include <gtest/gtest.h>

namespace {

// The serial shows which call of the allocator made a record; it stays 0 when the table makes
// records by itself.
struct ChunkRecord
{
    int serial = 0;
};

TEST(ChunkTable, PositionsMapToChunkOriginsAndWrappedSlots)
{
    render::ChunkTable<ChunkRecord> table;
    int32_t ox = 0;
    int32_t oy = 0;
    ChunkRecord* corner = table.GetOrCreateAt(-1, -1, ox, oy);
    // Floor division puts -1 in chunk -1, which starts at -512; truncation would give chunk 0 and
    // origin 0.
    EXPECT_EQ(ox, -512);
    EXPECT_EQ(oy, -512);
    // Chunk (-1, -1) wraps to column 255 of row 255, and 255 * 256 + 255 = 65535.
    EXPECT_EQ(render::ChunkTable<ChunkRecord>::IndexAt(-1, -1), 65535);
    EXPECT_EQ(table.GetOrCreate(65535), corner);
    EXPECT_EQ(table.GetOrCreateAt(511, 0, ox, oy), table.GetOrCreateAt(0, 0, ox, oy));
    EXPECT_EQ(ox, 0);
    // -512 is the first position of chunk -1, so column 255 of row 0.
    EXPECT_EQ(table.GetOrCreateAt(-512, 0, ox, oy), table.GetOrCreate(255));
    EXPECT_EQ(ox, -512);
    // 256 chunks apart: the same slot, a different origin.
    EXPECT_EQ(table.GetOrCreateAt(256 * 512 + 3, 5, ox, oy), table.GetOrCreateAt(3, 5, ox, oy));
    // The slots used are 65535, 0 and 255.
    EXPECT_EQ(table.GetCount(), 3);
}

TEST(ChunkTable, RecordsComeFromTheAllocatorOnceAndBadIndicesGiveNull)
{
    int made = 0;
    render::ChunkTable<ChunkRecord> table([&made] {
        auto record = std::make_unique<ChunkRecord>();
        record->serial = ++made;
        return record;
    });
    EXPECT_EQ(table.GetOrCreate(7)->serial, 1);
    EXPECT_EQ(table.GetOrCreate(7)->serial, 1);
    EXPECT_EQ(table.GetOrCreate(8)->serial, 2);
    // Slots run from 0 to 65535; an index outside them must not reach the allocator, so made stays
    // 2.
    EXPECT_EQ(table.GetOrCreate(-1), nullptr);
    EXPECT_EQ(table.GetOrCreate(65536), nullptr);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(table.GetCount(), 2);
}

} // namespace
