// Area numbers and file names, and the area records file.

#include "grid/files/area_files.h"
#include "grid/files/chunk_file.h"
#include "reflection/serializer.h"
#include "save_folder.h"
#include "support/named_type_registry.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using grid::AreaRecord;

// The camera-bound system's side.
class FakeCameraBound : public NamedTypeRegistry
{
public:
    // Respawning is the camera-bound store's: the area files never spawn.
    uint32_t CountAlive(int32_t /*type_index*/) const override { return 0; }
    void SpawnEntity(int32_t /*type_index*/, float /*x*/, float /*y*/) override { ADD_FAILURE(); }
};

std::string WrittenRecords(FakeCameraBound& registry, int64_t area)
{
    network_utils::CSerialSaver saver;
    grid::WriteAreaRecords(registry, area, saver);
    return saver.mBuffer;
}

} // namespace

TEST(AreaFiles, AreaNumberFloorsTheChunkCornerAndNamesBothFiles)
{
    struct Case
    {
        int32_t x;
        int32_t y;
        int64_t number;
    };
    const Case cases[] = {
        {0, 0, 0},
        {511, 511, 0},
        {-512, 1024, 3999},
        {512, -512, -1999},
        {-1, -1, -2001},
        {-513, 0, -2},
        {2147483647, -2147483647 - 1, int64_t{-4194304} * 2000 + 4194303},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid::AreaNumber(c.x, c.y), c.number) << c.x << ", " << c.y;
    }
    EXPECT_EQ(grid::AreaFilePath(-1999), "??SAV/world/area_-1999.bin");
    EXPECT_EQ(grid::AreaEntitiesFilePath(3999), "??SAV/world/entities_3999.bin");
}

TEST(AreaFiles, RecordsRoundTripWithTheFirstReachOfTheirTypeAndWritingEmptiesTheArea)
{
    FakeCameraBound writer;
    const int32_t bat = writer.GetTypeIndex("bat");
    const int32_t slime = writer.GetTypeIndex("slime");
    writer.mAreas[5] = {{bat, 1, 2, 100, 3}, {slime, 3, 4, 50, 1}, {bat, 5, 6, 999, 7}};
    const std::string bytes = WrittenRecords(writer, 5);
    EXPECT_TRUE(writer.mAreas.at(5).empty());
    // area number, version, count, 3 records, type count, "bat" and "slime" entries
    EXPECT_EQ(bytes.size(), 8u + 4 + 4 + 3 * 12 + 4 + (4 + 3 + 8) + (4 + 5 + 8));
    EXPECT_EQ(WrittenRecords(writer, 6).size(), 8u + 4 + 4 + 4); // an empty area still writes a file

    FakeCameraBound reader;
    reader.GetTypeIndex("worm"); // the reader's registry numbers the types its own way
    network_utils::CSerialLoader loader(bytes);
    ASSERT_TRUE(grid::ReadAreaRecords(reader, loader));
    const std::vector<AreaRecord>& read = reader.mAreas.at(5);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(reader.mNames, (std::vector<std::string>{"worm", "bat", "slime"}));
    EXPECT_EQ(read[0].type_index, 1);
    EXPECT_EQ(read[1].type_index, 2);
    EXPECT_EQ(read[2].x, 5.0f);
    EXPECT_EQ(read[2].reach, 100.0f);
    EXPECT_EQ(read[2].max_count, 3u);
    EXPECT_EQ(read[1].reach, 50.0f);
}

class AreaRecordFileTest : public SaveFolderTest
{
};

TEST_F(AreaRecordFileTest, FileRoundTripsAndAMissingFileIsSkippedSilently)
{
    FakeCameraBound registry;
    registry.mAreas[-1999] = {{registry.GetTypeIndex("bat"), -10, 20, 5, 2}};
    ASSERT_TRUE(grid::SaveAreaRecordsFile(*mFiles, registry, -1999));
    EXPECT_TRUE(mFiles->DoesExist("??SAV/world/area_-1999.bin"));
    ASSERT_TRUE(grid::LoadAreaRecordsFile(*mFiles, registry, -1999));
    ASSERT_EQ(registry.mAreas.at(-1999).size(), 1u);
    EXPECT_EQ(registry.mAreas.at(-1999)[0].x, -10.0f);

    EXPECT_TRUE(grid::LoadAreaRecordsFile(*mFiles, registry, 42));
    EXPECT_EQ(registry.mAreas.count(42), 0u);
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(AreaRecordFileTest, DamagedRecordStreamsAreReportedAndKeepOnlyResolvableWholeRecords)
{
    FakeCameraBound writer;
    writer.mAreas[7] = {{writer.GetTypeIndex("bat"), 1, 1, 5, 2}, {writer.GetTypeIndex("eel"), 2, 2, 5, 2}};
    const std::string whole = WrittenRecords(writer, 7);

    // Every cut of the stream fails. Before the area number and version are through, the area keeps
    // its old record; after, it holds the records whose type entry came through. The table (count at
    // byte 40) is taken once the bytes can hold its two entries at their smallest (from byte 68), and
    // then "bat" is whole (it ends at byte 59).
    ASSERT_EQ(whole.size(), 74u);
    for (size_t size = 0; size < whole.size(); ++size) {
        FakeCameraBound reader;
        reader.mAreas[7] = {{0, 9, 9, 1, 1}};
        network_utils::CSerialLoader loader(whole.substr(0, size));
        EXPECT_FALSE(grid::ReadAreaRecords(reader, loader)) << size;
        const std::vector<AreaRecord>& kept = reader.mAreas.at(7);
        const float expected_x = size < 12 ? 9.0f : 1.0f;
        ASSERT_EQ(kept.size(), size < 12 || size >= 68 ? 1u : 0u) << size;
        if (!kept.empty()) {
            EXPECT_EQ(kept[0].x, expected_x) << size;
        }
    }

    const auto stream = [](unsigned int count, unsigned int index, unsigned int type_count) {
        network_utils::CSerialSaver saver;
        int64_t area = 7;
        int version = 1;
        float position = 3;
        saver.IO(area);
        saver.IO(version);
        saver.IO(count);
        saver.IO(index);
        saver.IO(position);
        saver.IO(position);
        saver.IO(type_count);
        std::string name = "bat";
        float reach = 10;
        unsigned int max_count = 1;
        saver.IO(name);
        saver.IO(reach);
        saver.IO(max_count);
        return saver.mBuffer;
    };
    struct Case
    {
        std::string bytes;
        const char* logged;
    };
    const Case cases[] = {
        {stream(0xffffffffu, 0, 1), "count of 4294967295 elements"},
        {stream(1, 0, 0x40000000u), "count of 1073741824 elements"},
        {stream(1, 1, 1), "1 records name no type entry and are dropped"},
        {stream(1, 0xffffffffu, 1), "1 records name no type entry"},
    };
    for (const Case& c : cases) {
        FakeCameraBound reader;
        network_utils::CSerialLoader loader(c.bytes);
        EXPECT_FALSE(grid::ReadAreaRecords(reader, loader)) << c.logged;
        EXPECT_TRUE(reader.mAreas.at(7).empty()) << c.logged;
        EXPECT_NE(TakeLog().find(c.logged), std::string::npos) << c.logged;
    }

    // At file level the damaged file is named.
    std::string file;
    ASSERT_TRUE(grid::EncodeCompressedFile(stream(1, 3, 1), file));
    PutFile(grid::AreaFilePath(7), file);
    FakeCameraBound reader;
    EXPECT_FALSE(grid::LoadAreaRecordsFile(*mFiles, reader, 7));
    EXPECT_NE(TakeLog().find("Error! Area file ??SAV/world/area_7.bin is damaged"), std::string::npos);
}
