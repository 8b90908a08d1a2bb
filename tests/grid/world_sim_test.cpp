// The world simulation map's position lookups, the world tree, and both whole-world files.

#include "grid/files/chunk_file.h"
#include "grid/files/world_sim.h"
#include "grid/files/world_tree.h"
#include "reflection/serializer.h"
#include "save_folder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

using grid::WorldSim;
using grid::WorldTree;
using Vec = kuvo::math::CVector2<float>;

// The block (column, row) under a position, or (-1, -1) for null.
std::pair<int64_t, int64_t> Block(WorldSim& sim, Vec position)
{
    // GetCellAt returns an address inside mMap's own array, so subtracting the array's start
    // yields a cell index. Null has to be sorted out first, because subtracting from it would mean
    // nothing.
    const uint8_t* cell = sim.GetCellAt(position);
    if (!cell) {
        return {-1, -1};
    }
    const int64_t index = cell - sim.mMap.GetData();
    // Cells lie row by row, so the remainder is the column and the quotient the row: in a map 100
    // wide, index 3050 is block (50, 30).
    return {index % sim.mMap.GetWidth(), index / sim.mMap.GetWidth()};
}

// Builds the uncompressed content of a map file: version, width and height as four bytes each,
// then the cells as given. Neither the sizes nor the number of bytes is checked, which lets the
// damage test pass contradictory ones.
std::string WorldSimPayload(int width, int height, const std::string& bytes)
{
    network_utils::CSerialSaver saver;
    int version = 0;
    saver.IO(version);
    saver.IO(width);
    saver.IO(height);
    return saver.mBuffer + bytes;
}

} // namespace

TEST(WorldSim, GameMapIsAllUnknownAndCentredOnTheOrigin)
{
    // Without sizes the map is 4096 blocks square. A block spans 32 units, so x -65536 gives -2048
    // + 2048 = column 0, 65535 still falls in column 4095, and 65536 would be column 4096, one too
    // many.
    WorldSim sim(77);
    EXPECT_EQ(sim.mMap.GetWidth(), 4096);
    EXPECT_EQ(sim.mCoarseMap.GetWidth(), 2048);
    EXPECT_EQ(sim.mFrameStamp, 77);
    EXPECT_EQ(Block(sim, {0, 0}), std::make_pair(int64_t{2048}, int64_t{2048}));
    EXPECT_EQ(*sim.GetCellAt({-65536, 65535}), 255);
    EXPECT_EQ(sim.GetCellAt({65536, 0}), nullptr);
}

TEST(WorldSim, GetCellAtTruncatesAroundTheCentreAndIsNullOutside)
{
    // Half of 100 x 60 puts the origin at block (50, 30). The expected block is position / 32 plus
    // that half, truncated: 1599 / 32 + 50 = 99.97 gives column 99, while 1600 gives 100 and so
    // null.
    WorldSim sim(0, 100, 60);
    struct Case
    {
        Vec position;
        std::pair<int64_t, int64_t> block;
    };
    // NaN fails every ordered comparison and has no defined conversion to an integer, so a range
    // test has to reject it before the cast.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {{0, 0}, {50, 30}},         {{-1, -1}, {49, 29}},                            // trunc(-1/32 + 50) = 49
        {{31.9f, 0}, {50, 30}},     {{32, 0}, {51, 30}},    {{-1600, -960}, {0, 0}}, // the first block
        {{1599, 959}, {99, 59}},                                                     // the last block
        {{1600, 0}, {-1, -1}},                              // one past the right edge
        {{0, 960}, {-1, -1}},                               // one past the bottom edge
        {{-1700, 0}, {-1, -1}},     {{0, -3e9f}, {-1, -1}}, // far beyond any int block index
        {{1e30f, 1e30f}, {-1, -1}}, {{nan, 0}, {-1, -1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Block(sim, c.position), c.block) << c.position.x << ", " << c.position.y;
    }
}

TEST(WorldSim, WritesThroughGetCellAtShowInSampleAtWhichBlendsWithUnknownOutside)
{
    // A new map holds 255 throughout. Filling it with 0 makes the one written block the sole
    // source of light inside the map, and leaves 255 to come from outside it.
    WorldSim sim(0, 100, 60);
    sim.mMap.Fill(0);
    *sim.GetCellAt({0, 0}) = 100; // block (50, 30)
    // On a block's corner the sample is that block's value.
    EXPECT_FLOAT_EQ(sim.SampleAt({0, 0}), 100.0f);
    // Half-way to the next block in x: half of 100 and half of 0.
    EXPECT_FLOAT_EQ(sim.SampleAt({16, 0}), 50.0f);
    // A quarter of the way in both directions: (0.75 * 100) * 0.75.
    EXPECT_FLOAT_EQ(sim.SampleAt({8, 8}), 56.25f);
    // The last column blends with the unknown value beyond the right edge.
    EXPECT_FLOAT_EQ(sim.SampleAt({1599 - 15, 0}), 127.5f);
    // Column 5000 / 32 + 50 = 206 is so far out that no block of the map takes part, and the
    // result is the plain unknown value. In the line before, 1584 / 32 + 50 = 99.5 still mixes
    // half of column 99 with half of 255.
    EXPECT_FLOAT_EQ(sim.SampleAt({5000, 0}), 255.0f);
    EXPECT_FLOAT_EQ(sim.SampleAt({0, -1e30f}), 255.0f);
}

// Gives the file tests a suite name of their own; mFiles, PutFile and TakeLog come from the base
// fixture.
class WorldSimFileTest : public SaveFolderTest
{
};

TEST_F(WorldSimFileTest, MapRoundTripsThroughItsFileAndLogsItsSize)
{
    WorldSim saved(0, 40, 20);
    for (int i = 0; i < saved.mMap.GetSize(); ++i) {
        // Steps of 7 modulo 256 run through 256 different values before repeating, and
        // neighbouring rows of 40 start 24 apart, so shifted or swapped rows would show up in the
        // comparison.
        saved.mMap.GetData()[i] = static_cast<uint8_t>(i * 7);
    }
    ASSERT_TRUE(grid::SaveToFile(*mFiles, grid::kWorldSimFile, saved));
    EXPECT_EQ(TakeLog(), "WorldSim::BitSerialize w,h: 40, 20 count: 800\n");

    std::string payload;
    ASSERT_TRUE(grid::ReadCompressedFile(*mFiles, grid::kWorldSimFile, payload));
    EXPECT_EQ(payload.substr(0, 12), WorldSimPayload(40, 20, ""));
    EXPECT_EQ(payload.size(), 12u + 800u);

    // The target must already have the saved size, since loading does not resize a map. Its cells
    // start at 255, so equality afterwards can't be left over from construction.
    WorldSim loaded(0, 40, 20);
    ASSERT_TRUE(grid::LoadFromFile(*mFiles, grid::kWorldSimFile, loaded));
    EXPECT_EQ(std::string(loaded.mMap.GetData(), loaded.mMap.GetData() + 800),
              std::string(saved.mMap.GetData(), saved.mMap.GetData() + 800));
}

TEST_F(WorldSimFileTest, DamagedFilesAreReportedByNameAndNeverWritePastTheMap)
{
    // Each size below defeats a weaker check than comparing width and height separately: 8 x 2 is
    // too large, 2 x 4 and -4 x -2 both have the right product of 8, and 65536 x 65536 wraps to 0
    // in 32 bits.
    WorldSim sim(0, 4, 2);
    // Another map size: not read at all (a larger one would run past the buffer).
    for (const auto& [width, height] :
         {std::pair{8, 2}, std::pair{2, 4}, std::pair{-4, -2}, std::pair{65536, 65536}}) {
        std::string file;
        // Sixteen cells of value 1 are more than the map's eight, so a read that went ahead would
        // leave 1 where 255 is expected.
        ASSERT_TRUE(grid::EncodeCompressedFile(WorldSimPayload(width, height, std::string(16, '\1')), file));
        PutFile(grid::kWorldSimFile, file);
        EXPECT_FALSE(grid::LoadFromFile(*mFiles, grid::kWorldSimFile, sim)) << width << " x " << height;
        const std::string log = TakeLog();
        // Two messages are wanted: one giving the size the map really has, and one naming the
        // file.
        EXPECT_NE(log.find("the map has 4 x 2; nothing read"), std::string::npos) << log;
        EXPECT_NE(log.find("Error! ??SAV/world/world_sim.bin is damaged"), std::string::npos) << log;
        EXPECT_EQ(*sim.GetCellAt({0, 0}), 255);
    }

    // A short file: the bytes there are taken, the rest keep their values.
    std::string file;
    ASSERT_TRUE(grid::EncodeCompressedFile(WorldSimPayload(4, 2, "\x01\x02\x03"), file));
    PutFile(grid::kWorldSimFile, file);
    // False does not mean the map is untouched: three of the eight cells have been overwritten by
    // the time the shortage is reported.
    EXPECT_FALSE(grid::LoadFromFile(*mFiles, grid::kWorldSimFile, sim));
    EXPECT_EQ(std::string(sim.mMap.GetData(), sim.mMap.GetData() + 8),
              std::string("\x01\x02\x03\xff\xff\xff\xff\xff"));
    EXPECT_NE(TakeLog().find("world_sim.bin is damaged"), std::string::npos);

    // A broken container or a missing file reads nothing.
    PutFile(grid::kWorldSimFile, "\xff\xff\xff\x7f\x01");
    EXPECT_FALSE(grid::LoadFromFile(*mFiles, grid::kWorldSimFile, sim));
    EXPECT_NE(TakeLog().find("Chunk file ??SAV/world/world_sim.bin"), std::string::npos);
    EXPECT_FALSE(grid::LoadFromFile(*mFiles, "??SAV/world/none.bin", sim));
    // The 1 was left by the short file above, so this line also shows that neither of the last two
    // loads cleared or changed the map.
    EXPECT_EQ(sim.mMap.GetData()[0], 1);
}

TEST(WorldTree, EmptyTreeSavesAsVersionAndZeroCount)
{
    WorldTree tree;
    network_utils::CSerialSaver saver;
    EXPECT_TRUE(tree.BitSerialize(&saver));
    EXPECT_EQ(saver.mBuffer, std::string(8, '\0'));
}

// The pool's figures of the statistics panel: records are taken from blocks of 1024, and given back
// records stay in their blocks.
TEST(WorldTree, PoolBytesCountTheRecordsInUseAndTheBlocks)
{
    WorldTree tree;
    EXPECT_EQ(tree.GetPoolBytesUsed(), 0);
    EXPECT_EQ(tree.GetPoolBytesReserved(), 0);
    // 1025 records are one more than a block holds, which forces a second block.
    for (int32_t slot = 0; slot < 1025; ++slot) {
        tree.CreateChunk(slot);
    }
    // Slot 0 is already taken, so this returns the existing record and the count of used bytes
    // stays at 1025 * 64.
    tree.CreateChunk(0);
    EXPECT_EQ(tree.GetPoolBytesUsed(), 1025 * 64);
    EXPECT_EQ(tree.GetPoolBytesReserved(), 2 * 1024 * 64);
    tree.Clear();
    EXPECT_EQ(tree.GetPoolBytesUsed(), 0);
    EXPECT_EQ(tree.GetPoolBytesReserved(), 2 * 1024 * 64);
}

TEST_F(WorldSimFileTest, TreeRoundTripsItsRecordsInSlotOrderAndLoadingReplacesTheTree)
{
    WorldTree saved;
    // The slots are created in falling order, so the rising order found in the file must come from
    // the tree and not from the order of creation. 65535 is the last valid slot, and byte 63 the
    // last of a record.
    saved.CreateChunk(65535)->bytes[63] = 9;
    saved.CreateChunk(7)->bytes[0] = 5;
    saved.CreateChunk(0)->bytes[1] = 1;
    EXPECT_EQ(saved.CreateChunk(7)->bytes[0], 5); // an existing record is kept
    EXPECT_EQ(saved.CreateChunk(65536), nullptr);
    ASSERT_EQ(saved.GetCount(), 3);
    ASSERT_TRUE(grid::SaveToFile(*mFiles, grid::kWorldTreeFile, saved));

    std::string payload;
    ASSERT_TRUE(grid::ReadCompressedFile(*mFiles, grid::kWorldTreeFile, payload));
    // Version and count take 8 bytes; a record takes 68, a four-byte slot index followed by its 64
    // bytes.
    ASSERT_EQ(payload.size(), 8u + 3u * 68u);
    EXPECT_EQ(payload.substr(8, 4), std::string("\0\0\0\0", 4));
    // Numbers are stored with the highest byte first, so slot 7 ends in its 7. The explicit length
    // keeps the string from ending at the first zero byte.
    EXPECT_EQ(payload.substr(8 + 68, 4), std::string("\0\0\0\7", 4));
    EXPECT_EQ(payload.substr(8 + 2 * 68, 4), std::string("\0\0\xff\xff", 4));

    WorldTree loaded;
    // Slot 100 is absent from the file and must be gone after loading; merging the two trees would
    // leave four records.
    loaded.CreateChunk(100)->bytes[0] = 1;
    ASSERT_TRUE(grid::LoadFromFile(*mFiles, grid::kWorldTreeFile, loaded));
    EXPECT_EQ(loaded.GetCount(), 3);
    EXPECT_EQ(loaded.GetChunk(100), nullptr);
    EXPECT_EQ(loaded.GetChunk(7)->bytes[0], 5);
    EXPECT_EQ(loaded.GetChunk(0)->bytes[1], 1);
    EXPECT_EQ(loaded.GetChunk(65535)->bytes[63], 9);
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(WorldSimFileTest, DamagedTreeStreamsKeepOnlyWholeRecordsBeforeTheDamage)
{
    // Writes a tree stream whose count is free to disagree with the records that follow, each
    // being a slot index and 64 bytes of 0x2a.
    const auto stream = [](unsigned int count, std::initializer_list<int> slots) {
        network_utils::CSerialSaver saver;
        int version = 0;
        saver.IO(version);
        saver.IO(count);
        for (int slot : slots) {
            saver.IO(slot);
            saver.mBuffer += std::string(64, '\x2a');
        }
        return saver.mBuffer;
    };
    struct Case
    {
        std::string bytes;
        int kept;
        const char* logged;
    };
    // A count the remaining bytes can't hold is refused before the first record: two records need
    // 136 bytes and only 68 are there, so nothing is kept. A bad slot index is met later, while
    // reading, so record 0 stays and whatever follows the bad one is dropped.
    const Case cases[] = {
        {stream(0xffffffffu, {3}), 0, "count of 4294967295 elements"},
        {stream(2, {3}), 0, "count of 2 elements"}, // a short stream: records have a fixed size
        {stream(3, {3, -1, 4}), 1, "slot index -1 of record 1 is outside the table"},
        {stream(2, {3, 65536}), 1, "slot index 65536 of record 1"},
    };
    for (const Case& c : cases) {
        WorldTree tree;
        // The old record has to disappear even when loading fails, or the tree would mix old and
        // new content.
        tree.CreateChunk(9);
        network_utils::CSerialLoader loader(c.bytes);
        EXPECT_FALSE(tree.BitSerialize(&loader));
        EXPECT_EQ(tree.GetCount(), c.kept);
        EXPECT_EQ(tree.GetChunk(9), nullptr);
        if (c.kept == 1) {
            EXPECT_EQ(tree.GetChunk(3)->bytes[10], 0x2a);
        }
        EXPECT_NE(TakeLog().find(c.logged), std::string::npos) << c.logged;
    }
}

namespace {

TEST(WorldTreeGround, FindsTheTopOfTheHighestAreaInTheColumn)
{
    WorldTree tree;
    // An empty column answers 65536, the lower end of the grid, instead of a separate failure
    // value. The returned x is the asked one truncated to a whole number.
    const Vec empty = tree.FindCoarseGround(123.7f);
    EXPECT_EQ(empty.x, 123.0f);
    EXPECT_EQ(empty.y, 65536.0f);
    // A chunk spans 512 units and its 8 x 8 bytes cover 64 x 64 units each, so row 3 of the chunk
    // starting at y -512 has its top at -512 + 3 * 64 = -320. A byte of 1 is already enough to
    // count as ground.
    tree.CreateChunk(WorldTree::SlotAt(-1, -512))->bytes[7 + 8 * 3] = 1; // column 7 of chunk x -1, row 3
    tree.CreateChunk(WorldTree::SlotAt(0, 0))->bytes[1 + 8 * 2] = 255;   // column 1 of chunk x 0
    tree.CreateChunk(WorldTree::SlotAt(0, -1024));                       // exists, all empty
    // -0.5 truncates to 0 and so lands in the chunk to the right, whose column 0 is empty. Adding
    // 131072, the full width of the grid, wraps round to the same column.
    const struct
    {
        float x;
        Vec ground;
    } cases[] = {{-1.5f, {-1.0f, -320.0f}},
                 {-0.5f, {0.0f, 65536.0f}},
                 {100.0f, {100.0f, 128.0f}},
                 {100.0f + 131072.0f, {100.0f + 131072.0f, 128.0f}},
                 {300.0f, {300.0f, 65536.0f}}};
    for (const auto& c : cases) {
        const Vec ground = tree.FindCoarseGround(c.x);
        EXPECT_EQ(ground.x, c.ground.x) << c.x;
        EXPECT_EQ(ground.y, c.ground.y) << c.x;
    }
}

TEST(SkyLight, SolidAreasAboveDimTheColumnAndTheStripStopsAtTheGridEdge)
{
    WorldTree tree;
    grid::WorldTreeChunk512* chunk = tree.CreateChunk(WorldTree::SlotAt(0, 0));
    chunk->bytes[2 + 8 * 1] = 255; // column x 128..191: full at rows y 64.. and 128..
    chunk->bytes[2 + 8 * 2] = 255;
    chunk->bytes[2 + 8 * 3] = 255;
    chunk->bytes[5 + 8 * 4] = 255; // column x 320..383: full from y 256 only
    WorldSim sim(0, 8, 8);
    sim.Update(tree, 10.0f, 42);
    EXPECT_EQ(sim.mFrameStamp, 42);
    // Each full area takes 0.3685546875 off the light, starting within that area: y 70 has one at
    // or above it, y 130 two, and at y 200 a third would go below zero, so the value stops at 0.
    // With nothing solid further down it stays 0. Positions left or right of the strip built
    // around x 10 read 0 too, as at -600 and 5000.
    const struct
    {
        float x, y, value;
    } cases[] = {{130.0f, 10.0f, 1.0f},
                 {130.0f, 70.0f, 0.6314453125f},
                 {130.0f, 130.0f, 0.262890625f},
                 {130.0f, 200.0f, 0.0f},
                 {130.0f, 60000.0f, 0.0f},
                 {330.0f, 300.0f, 0.6314453125f},
                 {-500.0f, 1000.0f, 1.0f},
                 {-600.0f, 0.0f, 0.0f},
                 {1500.0f, -60000.0f, 1.0f},
                 {5000.0f, 0.0f, 0.0f},
                 {1.0e6f, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(sim.mSkyLight.GetAt(c.x, c.y), c.value) << c.x << ", " << c.y;
    }
    WorldSim edge(0, 8, 8);
    // So close to the right edge at 65536 even the strip's own centre reads 0, although the column
    // above it is empty.
    edge.Update(tree, 64000.0f, 1);
    EXPECT_EQ(edge.mSkyLight.GetAt(64000.0f, 0.0f), 0.0f);
}

} // namespace
