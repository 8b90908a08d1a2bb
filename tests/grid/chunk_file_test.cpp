/*
 * Tests the trip of a world chunk from cells to a file and back, along with smaller record formats
 * and packed screenshots. On the way out FillChunkImage turns cells into material indices, names
 * and colours, BitSerialize writes them as a big-endian payload, and EncodeCompressedFile puts a
 * 12-byte little-endian header before the block. On the way back ReadChunkImage undoes this and
 * PlaceChunkImageCells creates the cells. The fixture's tests share one cell factory, while world,
 * chunk and save folder are new for each test. Cells placed in a second chunk are freed by the
 * test itself.
 */
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/files/chunk_file.h"
#include "grid/files/packed_screenshot.h"
#include "grid/world/grid_world.h"
#include "grid_test_world.h"
#include "reflection/serializer.h"
#include "support/log_capture.h"
#include "zoru/fileio/file_system.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <lz4.h>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {

using grid::ChunkBodyRecord;
using grid::WorldChunkImage;

// Deletes the cells and leaves null in each slot, so no dangling pointer stays behind in the
// chunk. Empty slots need no test, since deleting null does nothing, and a second call is
// harmless.
void FreeCells(GridChunk& chunk)
{
    for (int i = 0; i < chunk.GetSize(); ++i) {
        delete chunk.GetData()[i];
        chunk.GetData()[i] = nullptr;
    }
}

// A world over one chunk at the origin and a save root in a fresh temporary folder.
class ChunkFileTest : public LogCapture
{
protected:
    // Runs once before the suite's first test. The world member takes sFactory in its initializer,
    // so the factory has to exist before any fixture object is built.
    static void SetUpTestSuite()
    {
        sFactory = new CellFactory();
        sFactory->LoadMaterials(RepoMaterialsFile());
    }
    ChunkFileTest()
    {
        // The process id keeps test processes that run side by side out of each other's folders.
        // Clearing the folder first drops what an earlier run with the same id may have left.
        mFolder = std::filesystem::temp_directory_path() / ("tolvek_chunk_" + std::to_string(::getpid()));
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
        // The file system takes the working directory as its base: the temporary folder stands in.
        mOldDir = std::filesystem::current_path();
        std::filesystem::current_path(mFolder);
        mFiles = std::make_unique<zoru::FileSystem>();
        mFiles->SetPathProxy("??SAV", zoru::LOCATION_WORKING_DIR, "");
        // Devices resolve roots through the platform's file system.
        mOldPlatformFiles = zoru::GetPlatformFileSystem();
        zoru::SetPlatformFileSystem(mFiles.get());
        world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), chunk);
    }
    ~ChunkFileTest() override
    {
        // The world is a member and is destroyed only after this body has run, so the chunk is
        // taken out of its map before it is deleted. The cells go first, while the world and the
        // factory still exist.
        world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), nullptr);
        FreeCells(*chunk);
        delete chunk;
        // The old file system is put back before mFiles is reset, so the platform never points at
        // a destroyed object.
        zoru::SetPlatformFileSystem(mOldPlatformFiles);
        mFiles.reset();
        std::filesystem::current_path(mOldDir);
        zoru::FileSystem::CaptureWorkingDirectory(); // the base is every file system's
        // Comes last, once the working directory is no longer inside the folder.
        std::filesystem::remove_all(mFolder);
    }

    int32_t Id(const std::string& name) { return sFactory->GetType(name); }
    grid::ICell* Put(int32_t x, int32_t y, const std::string& name)
    {
        return world.CreateCell(x, y, Id(name), true);
    }
    // The image lives on the heap because SaveChunkImageToFile takes it over through a moved
    // unique_ptr. After such a call the test's pointer is empty, so whatever is needed from the
    // image must be read before.
    std::unique_ptr<WorldChunkImage> Image() { return std::make_unique<WorldChunkImage>(512, 512, sFactory); }
    std::string FileBytes(const std::string& path)
    {
        std::string bytes;
        mFiles->ReadWholeFileAsString(path, bytes);
        return bytes;
    }

    static CellFactory* sFactory;
    std::unique_ptr<zoru::FileSystem> mFiles;
    zoru::FileSystem* mOldPlatformFiles = nullptr;
    // Raw and owned by the fixture: the constructor lends it to the world's map and the destructor
    // takes it out and deletes it.
    GridChunk* chunk = new GridChunk(512, 512);
    grid::GridWorld world{nullptr, false, 64, 64, nullptr, sFactory};

    std::filesystem::path mFolder;
    std::filesystem::path mOldDir;
};

CellFactory* ChunkFileTest::sFactory = nullptr;

TEST_F(ChunkFileTest, SavedChunkLoadsBackWithSameCellsColoursAndBodies)
{
    Put(0, 0, "water");
    Put(511, 511, "water");
    grid::ICell* colored = Put(7, 3, "water");
    colored->SetColor(0xff123456);
    grid::ICell* gas = Put(9, 9, "steam");
    ASSERT_NE(gas, nullptr);

    auto image = Image();
    ASSERT_TRUE(grid::FillChunkImage(*chunk, *image));
    EXPECT_EQ(image->mMaterialNames, (std::vector<std::string>{"air", "water", "steam"}));
    // The low seven bits are an index into the names and the high bit says that a colour is
    // stored. Water is name 1, so a recoloured water cell is 0x81; the two plain water cells add
    // nothing to mColors.
    EXPECT_EQ(image->mCells.Get(7, 3), 0x81);
    EXPECT_EQ(image->mColors, (std::vector<uint32_t>{0xff123456}));
    ChunkBodyRecord body;
    // No cell is made of wood, so the name is not in the table yet. Saving the body appends it,
    // which is why the loaded list ends in "wood".
    body.material = Id("wood");
    body.x = 12.5f;
    body.is_static = true;
    body.image.SetSize(2, 1);
    body.image.GetData()[1] = 0xff00ff00;
    image->mExtra.push_back(body);

    const std::string path = grid::ChunkFilePath(0, 0);
    ASSERT_TRUE(grid::SaveChunkImageToFile(*mFiles, path, std::move(image)));
    // Kept now because the second save further down writes to the same path.
    const std::string saved = FileBytes(path);
    EXPECT_TRUE(std::filesystem::exists(mFolder / "world" / "world_0_0.png_tovik"));

    WorldChunkImage loaded(512, 512, sFactory);
    ASSERT_TRUE(grid::LoadChunkImageFromFile(*mFiles, path, loaded));
    EXPECT_EQ(loaded.mMaterialNames, (std::vector<std::string>{"air", "water", "steam", "wood"}));
    ASSERT_EQ(loaded.mExtra.size(), 1u);
    EXPECT_EQ(loaded.mExtra[0].material, Id("wood"));
    EXPECT_EQ(loaded.mExtra[0].x, 12.5f);
    EXPECT_TRUE(loaded.mExtra[0].is_static);
    EXPECT_EQ(loaded.mExtra[0].image.Get(1, 0), 0xff00ff00u);

    // This chunk is not in the world's map; the world only serves to create the cells. They have
    // to be freed by hand before the chunk goes out of scope.
    GridChunk back(512, 512);
    grid::PlaceChunkImageCells(&world, loaded, back, 0, 0);
    for (int32_t y = 0; y < 512; ++y) {
        for (int32_t x = 0; x < 512; ++x) {
            grid::ICell* before = chunk->Get(x, y);
            grid::ICell* after = back.Get(x, y);
            // Stops the test when only one side has a cell, so that after can be used below
            // whenever before is set.
            ASSERT_EQ(before == nullptr, after == nullptr) << x << "," << y;
            if (before) {
                EXPECT_EQ(before->GetMaterial(), after->GetMaterial());
                EXPECT_EQ(before->GetColor(), after->GetColor());
            }
        }
    }
    // The stored colour is laid over the cell as its current colour only; the original colour is
    // still a different one.
    EXPECT_NE(back.Get(7, 3)->GetOriginalColor(), 0xff123456u);
    EXPECT_NE(back.Get(9, 9)->GetAge(), 10000); // a gas keeps the age it was created with
    EXPECT_EQ(back.Get(0, 0)->GetAge(), 10000);

    // Written again, the chunk gives the same file byte for byte.
    auto again = Image();
    ASSERT_TRUE(grid::FillChunkImage(back, *again));
    // FillChunkImage gathers cells, not bodies, so the bodies are carried over from the loaded
    // image. Without them the second file would lack the record and could not match the first.
    again->mExtra = loaded.mExtra;
    ASSERT_TRUE(grid::SaveChunkImageToFile(*mFiles, path, std::move(again)));
    EXPECT_EQ(FileBytes(path), saved);
    // The cell grid alone is 512 * 512 = 262144 bytes before compression.
    EXPECT_LT(saved.size(), 4096u); // compressed
    FreeCells(back);
    // The whole trip, two saves and a load, must not log a single line.
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(ChunkFileTest, EmptyChunkPayloadHoldsOnlyHeaderFieldsAndZeroBytes)
{
    // Nothing fills this image, so it shows the state a new one starts in: a grid of zeros, which
    // all mean "air".
    auto image = Image();
    network_utils::CSerialSaver saver;
    image->BitSerialize(&saver);
    // version, width, height, cells, one name "air", no colours, no bodies
    EXPECT_EQ(saver.mBuffer.size(), 12u + 512u * 512u + 4u + 4u + 3u + 4u + 4u);
    // Integers are big-endian: version 8, then 0x200 = 512 twice. The length 12 must be given,
    // since a plain literal would end at its first zero byte.
    EXPECT_EQ(saver.mBuffer.substr(0, 12), std::string("\0\0\0\x08\0\0\x02\0\0\0\x02\0", 12));
}

TEST(ChunkFileNames, UseWorldCoordinatesOfTopLeftCell)
{
    // Chunk coordinates are multiplied by 512, negative ones too: -1 becomes -512 and 2 becomes
    // 1024.
    EXPECT_EQ(grid::ChunkFilePath(-1, 2), "??SAV/world/world_-512_1024.png_tovik");
    EXPECT_EQ(grid::ChunkFilePath(-1, -1), "??SAV/world/world_-512_-512.png_tovik");
    EXPECT_EQ(grid::ChunkFilePath(0, 0), "??SAV/world/world_0_0.png_tovik");
}

TEST(ChunkFileNames, NudgeColorChangesOnlyLowestByte)
{
    // The lowest byte goes down by one, 0x10 to 0x0f. At zero it goes up to 0x01 instead, so
    // nothing is ever borrowed from the next colour byte.
    EXPECT_EQ(grid::NudgeColor(0xaabbcc10), 0xaabbcc0fu);
    EXPECT_EQ(grid::NudgeColor(0xaabbcc00), 0xaabbcc01u);
    EXPECT_EQ(grid::NudgeColor(0x00000001), 0x00000000u);
}

// A small image: the payload stays below the raw limit only for 0 x 0 grids, so crafted payloads are
// wrapped with the encoder.
std::string FileOf(const std::string& payload)
{
    std::string file;
    // EXPECT rather than ASSERT, because ASSERT macros return without a value and only compile in
    // void functions.
    EXPECT_TRUE(grid::EncodeCompressedFile(payload, file));
    return file;
}

// Four bytes, highest first, as the serializer writes integers inside a payload. The file header
// around the payload uses the opposite order, see Le32.
std::string Be32(uint32_t value)
{
    return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                       static_cast<char>(value >> 8), static_cast<char>(value)};
}

TEST_F(ChunkFileTest, DamagedOrCraftedFilesFailWithLoggedErrorAndEmptyImage)
{
    Put(1, 1, "water");
    auto image = Image();
    ASSERT_TRUE(grid::FillChunkImage(*chunk, *image));
    network_utils::CSerialSaver saver;
    image->BitSerialize(&saver);
    const std::string good = FileOf(saver.mBuffer);
    std::string flipped_header = good;
    // Byte 6 is the third byte of the little-endian payload size at offset 4, so the header now
    // claims about 8.3 million bytes instead of about 262 thousand.
    flipped_header[6] = '\x7f'; // payload size far above what the block can give
    std::string bad_block = good;
    // The block starts at offset 12, right after the header, so the sizes and the checksum stay as
    // they were and only the compressed data is spoiled.
    bad_block.replace(12, 16, 16, '\xff');
    const std::string head = Be32(8);
    // The first six cases break the container itself. The last six are sound containers with a
    // matching checksum, so they get as far as the payload reader, which has to check each count
    // and size against the bytes left. In the last one 60000 * 60000 = 3.6 billion pixels, more
    // than a signed 32-bit product can hold, while no pixel bytes follow at all.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"header only", std::string(8, '\0')},
        {"truncated file", good.substr(0, good.size() - 5)},
        {"extra bytes", good + "xx"},
        {"payload size too large", flipped_header},
        {"damaged block", bad_block},
        {"truncated payload", FileOf(saver.mBuffer.substr(0, saver.mBuffer.size() - 3))},
        {"huge grid", FileOf(head + Be32(0x7fffffff) + Be32(0x7fffffff))},
        {"negative grid", FileOf(head + Be32(0xffffffff) + Be32(4))},
        {"huge name count", FileOf(head + Be32(0) + Be32(0) + Be32(0xffffffff))},
        {"huge string", FileOf(head + Be32(0) + Be32(0) + Be32(1) + Be32(0xfffffff0))},
        {"huge body image", FileOf(head + Be32(0) + Be32(0) + Be32(0) + Be32(0) + Be32(1) +
                                   std::string(17, '\0') + Be32(60000) + Be32(60000))},
    };
    for (const auto& [label, bytes] : cases) {
        WorldChunkImage loaded(512, 512, sFactory);
        EXPECT_FALSE(grid::ReadChunkImage(bytes, loaded, label)) << label;
        EXPECT_NE(TakeLog().find("Error!"), std::string::npos) << label;
        EXPECT_EQ(loaded.mCells.GetWidth(), 512) << label;
        // The undamaged file has water at (1, 1), so zero here shows that no half-read grid stays
        // in the image.
        EXPECT_EQ(loaded.mCells.Get(1, 1), 0) << label;
        EXPECT_EQ(loaded.mMaterialNames, std::vector<std::string>{"air"}) << label;
    }
}

// One byte changed in a material name still decodes to a payload of the right length, which would
// load as other cells without a word; the payload's checksum refuses it, stored raw or compressed (the
// changed payload is encoded whole and given the checksum of the one written).
TEST_F(ChunkFileTest, FlippedPayloadBytesAreRefusedByTheChecksum)
{
    WorldChunkImage small(2, 1, sFactory);
    // GetFileIndex adds the name when it is new and returns its index, here 1 after "air".
    small.mCells.GetData()[0] = small.GetFileIndex(Id("water"));
    Put(1, 1, "water");
    auto large = Image();
    ASSERT_TRUE(grid::FillChunkImage(*chunk, *large));
    for (WorldChunkImage* image : {&small, large.get()}) {
        network_utils::CSerialSaver saver;
        image->BitSerialize(&saver);
        const std::string written = FileOf(saver.mBuffer);
        WorldChunkImage loaded(512, 512, sFactory);
        // The intact file has to load first, so the refusal below can only come from the changed
        // byte. It also leaves "water" in loaded, which the failed read must then clear.
        ASSERT_TRUE(grid::ReadChunkImage(written, loaded, "whole"));
        std::string payload = saver.mBuffer;
        const std::size_t name = payload.find("water");
        ASSERT_NE(name, std::string::npos);
        // "water" becomes "wader", the same length, so no size or count in the payload is upset.
        payload[name + 2] = 'd';
        std::string file = FileOf(payload);
        // Bytes 8 to 11 are the checksum. The encoder computed a fresh one for the changed
        // payload; the one of the unchanged payload is put back over it.
        file.replace(8, 4, written, 8, 4);
        EXPECT_FALSE(grid::ReadChunkImage(file, loaded, "flipped")) << saver.mBuffer.size();
        EXPECT_NE(TakeLog().find("Error! Chunk file flipped - payload checksum "), std::string::npos);
        EXPECT_EQ(loaded.mMaterialNames, std::vector<std::string>{"air"});
    }
}

TEST_F(ChunkFileTest, UnnamedOrSolidIndicesCreateNothingButKeepColoursAligned)
{
    WorldChunkImage crafted(4, 1, sFactory);
    // These calls give water index 1 and wood index 2, so the names in the file cover 0 to 2 only.
    crafted.GetFileIndex(Id("water"));
    crafted.GetFileIndex(Id("wood"));
    // 0x85 is index 5 with a colour, 0x82 wood with a colour, 0x81 water with a colour, and 0x7f
    // index 127 without one. Three entries have the high bit, hence three colours below.
    const uint8_t bytes[] = {0x85, 0x82, 0x81, 0x7f}; // unnamed + colour, solid + colour, water + colour
    for (int x = 0; x < 4; ++x) {
        crafted.mCells.GetData()[x] = bytes[x];
    }
    crafted.mColors = {0xff000001, 0xff000002, 0xff000003};
    crafted.mExtra.resize(1);
    crafted.mExtra[0].material = 200; // not a material: stays unknown after the round trip
    network_utils::CSerialSaver saver;
    crafted.BitSerialize(&saver);

    WorldChunkImage loaded(512, 512, sFactory);
    ASSERT_TRUE(grid::ReadChunkImage(FileOf(saver.mBuffer), loaded, "crafted"));
    EXPECT_EQ(loaded.mExtra[0].material, -1);
    GridChunk back(512, 512);
    grid::PlaceChunkImageCells(&world, loaded, back, 0, 0);
    EXPECT_EQ(back.Get(0, 0), nullptr);
    EXPECT_EQ(back.Get(1, 0), nullptr);
    ASSERT_NE(back.Get(2, 0), nullptr);
    // The two skipped cells still use up their colours, so water gets the third. If they did not,
    // it would come out as 0xff000001.
    EXPECT_EQ(back.Get(2, 0)->GetColor(), 0xff000003u);
    EXPECT_EQ(back.Get(3, 0), nullptr);
    EXPECT_EQ(back.Get(0, 1), nullptr); // outside the file's smaller grid
    FreeCells(back);
}

// The file keeps materials, not which cells burn: a loaded chunk's cells get their material, age and
// colour and nothing more, so burnable liquid beside a saved flame comes back unlit and settled.
TEST_F(ChunkFileTest, LiquidBesideASavedFlameComesBackUnlit)
{
    WorldChunkImage image(3, 1, sFactory);
    const uint8_t oil = image.GetFileIndex(Id("oil"));
    const uint8_t fire = image.GetFileIndex(Id("fire"));
    // Oil lies on both sides of the flame, so the test does not depend on the direction in which
    // cells are placed.
    const uint8_t row[3] = {oil, fire, oil};
    std::copy(std::begin(row), std::end(row), image.mCells.GetData());
    GridChunk back(3, 1);
    grid::PlaceChunkImageCells(&world, image, back, 0, 0);
    for (const int32_t x : {0, 2}) {
        ASSERT_NE(back.Get(x, 0), nullptr);
        EXPECT_EQ(back.Get(x, 0)->GetMaterial(), Id("oil"));
        EXPECT_FALSE(back.Get(x, 0)->IsOnFire()) << x;
        // The cast holds only because oil is created as a liquid cell, which the material check
        // above backs up.
        EXPECT_EQ(static_cast<grid::CLiquidCell*>(back.Get(x, 0))->mSettleCounter, 50) << x;
    }
    EXPECT_EQ(back.Get(1, 0)->GetMaterial(), Id("fire"));
    FreeCells(back);
}

// Bounded fuzz: random byte changes and cuts of a raw and a compressed file never crash the reader,
// and a file it rejects leaves the image empty.
TEST_F(ChunkFileTest, MutatedFilesNeverCrashTheReader)
{
    WorldChunkImage small(32, 4, sFactory);
    small.GetFileIndex(Id("water"));
    small.mCells.GetData()[5] = 0x81;
    small.mColors = {0xff102030};
    small.mExtra.resize(1);
    small.mExtra[0].image.SetSize(3, 2);
    network_utils::CSerialSaver saver;
    small.BitSerialize(&saver);
    // The payload needs 12 bytes of sizes and 32 * 4 = 128 of cells, so the first seed, cut at
    // 120, is a sound container whose grid is short even before any change.
    const std::vector<std::string> seeds = {FileOf(saver.mBuffer.substr(0, 120)), FileOf(saver.mBuffer)};
    // The fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 random(20261216);
    for (const std::string& seed : seeds) {
        for (int round = 0; round < 3000; ++round) {
            std::string bytes = seed;
            const int changes = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < changes; ++i) {
                // One to four bytes change, and a new value may equal the old one, so some rounds
                // can still load and go on to be placed. The cut comes afterwards because it may
                // leave nothing, and the remainder by a size of zero is undefined.
                bytes[random() % bytes.size()] = static_cast<char>(random());
            }
            if (random() % 4 == 0) {
                bytes.resize(random() % bytes.size());
            }
            WorldChunkImage loaded(32, 4, sFactory);
            if (!grid::ReadChunkImage(bytes, loaded, "fuzz")) {
                // A rejected file must leave only "air" and the full 32 x 4 grid, whatever was
                // read before the failure.
                ASSERT_EQ(loaded.mMaterialNames.size(), 1u);
                ASSERT_EQ(loaded.mCells.GetSize(), 128);
                continue;
            }
            GridChunk back(32, 4);
            grid::PlaceChunkImageCells(&world, loaded, back, 0, 0);
            FreeCells(back);
        }
    }
}

// Four bytes, lowest first, as in the file header and the screenshot header.
std::string Le32(uint32_t value)
{
    return std::string{static_cast<char>(value), static_cast<char>(value >> 8),
                       static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
}

// Files are written with a FastLZ block, flagged in the stored size; a file from before, holding an
// LZ4 block under a clear flag, reads to the same payload.
TEST_F(ChunkFileTest, NewFilesHoldFastLzBlocksAndOldLz4FilesStillRead)
{
    Put(1, 1, "water");
    Put(300, 200, "oil");
    auto image = Image();
    ASSERT_TRUE(grid::FillChunkImage(*chunk, *image));
    network_utils::CSerialSaver saver;
    image->BitSerialize(&saver);
    const std::string& payload = saver.mBuffer;
    // The checksum is zlib's CRC-32 over the payload before compression, so it is the same for
    // both kinds of block.
    const uint32_t crc = static_cast<uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(payload.data()), payload.size()));

    std::string file;
    ASSERT_TRUE(grid::EncodeCompressedFile(payload, file));
    // The header takes 12 bytes: stored size, payload size and checksum. The stored size counts
    // the block alone, and its top bit marks FastLZ.
    const uint32_t stored = static_cast<uint32_t>(file.size() - 12);
    EXPECT_EQ(file.substr(0, 12), Le32(stored | 0x80000000u) + Le32(payload.size()) + Le32(crc));
    // FastLZ keeps the level, counted from zero, in the top three bits of a block's first byte, so
    // 1 stands for level 2.
    EXPECT_EQ(static_cast<uint8_t>(file[12]) >> 5, 1) << "a chunk payload is over 64 KiB: level 2";
    EXPECT_LT(file.size(), payload.size() / 20) << "a chunk of air compresses";

    // The buffer is first made as large as LZ4 could ever need, then cut to the size the
    // compressor returns. Left uncut, the trailing zeros would count as part of the block.
    std::string lz4(static_cast<size_t>(LZ4_compressBound(static_cast<int>(payload.size()))), '\0');
    lz4.resize(static_cast<size_t>(LZ4_compress_default(
        payload.data(), lz4.data(), static_cast<int>(payload.size()), static_cast<int>(lz4.size()))));
    const std::string old_file = Le32(lz4.size()) + Le32(payload.size()) + Le32(crc) + lz4;
    // The cast gives both pointers one type, which the braced list needs because file is not const
    // and old_file is.
    for (const std::string* bytes : {static_cast<const std::string*>(&file), &old_file}) {
        WorldChunkImage loaded(512, 512, sFactory);
        ASSERT_TRUE(grid::ReadChunkImage(*bytes, loaded, "file"));
        EXPECT_EQ(loaded.mCells.Get(300, 200), image->mCells.Get(300, 200));
        EXPECT_EQ(loaded.mMaterialNames, image->mMaterialNames);
    }
    std::string flag_lost = file;
    // Byte 3 is the highest byte of the little-endian stored size, so the mask removes just the
    // flag and the size stays right. The block then goes to the LZ4 decoder, which must refuse it.
    flag_lost[3] = static_cast<char>(static_cast<uint8_t>(flag_lost[3]) & 0x7f);
    WorldChunkImage loaded(512, 512, sFactory);
    EXPECT_FALSE(grid::ReadChunkImage(flag_lost, loaded, "flag lost")) << "a FastLZ block is no LZ4 block";
    EXPECT_NE(TakeLog().find("Error!"), std::string::npos);
}

TEST_F(ChunkFileTest, PackedScreenshotsStoreHeaderAndPixelsCroppedOrWhole)
{
    grid::PackedScreenshotJob tiny;
    tiny.path = "shot_tiny.raw";
    tiny.width = 1;
    tiny.height = 1;
    tiny.pixels = "abc";
    tiny.crop = true;
    tiny.crop_width = 1;
    tiny.crop_height = 1;
    ASSERT_TRUE(grid::WritePackedScreenshot(*mFiles, tiny));
    // Header, then the compressed container: stored size, payload size, CRC-32 of "abc", the block.
    EXPECT_EQ(FileBytes("shot_tiny.raw"),
              Le32(1) + Le32(1) + Le32(1) + Le32(3) + Le32(3) + Le32(3) + Le32(0x352441C2u) + "abc");

    // 100 x 2 picture, window at half the internal resolution: crop (10, 0, 5, 1) covers x 20..29, y 0..1.
    grid::PackedScreenshotJob wide;
    wide.path = "shot_wide.raw";
    wide.width = 100;
    wide.height = 2;
    for (int i = 0; i < 200; ++i) {
        // The first byte of each pixel is its index, 0 to 199, so a crop that is off by a pixel or
        // a row gives other bytes.
        wide.pixels += std::string{static_cast<char>(i), 'g', 'b'};
    }
    const std::string all = wide.pixels;
    wide.crop = true;
    wide.crop_x = 10;
    wide.crop_width = 5;
    wide.crop_height = 1;
    // The crop is given in window units and multiplied by the scale: x 10 * 2 = 20, width 5 * 2 =
    // 10, height 1 * 2 = 2.
    wide.scale_x = 2.0f;
    wide.scale_y = 2.0f;
    ASSERT_TRUE(grid::WritePackedScreenshot(*mFiles, wide));
    const std::string file = FileBytes("shot_wide.raw");
    // substr(16) throws on a shorter string, so the length is checked first.
    ASSERT_GE(file.size(), 16u);
    EXPECT_EQ(file.substr(0, 16), Le32(1) + Le32(10) + Le32(2) + Le32(3));
    std::string pixels;
    ASSERT_TRUE(grid::DecodeCompressedFile(file.substr(16), pixels, "shot"));
    // Three bytes per pixel: row 0 gives pixels 20 to 29, and row 1 starts at pixel 100, so its
    // part begins at 120.
    EXPECT_EQ(pixels, all.substr(20 * 3, 30) + all.substr(120 * 3, 30));

    grid::PackedScreenshotJob mismatched = tiny;
    // One pixel needs three bytes; with two the job is refused and an error logged.
    mismatched.pixels = "ab";
    EXPECT_FALSE(grid::WritePackedScreenshot(*mFiles, mismatched));
    EXPECT_NE(TakeLog().find("Error!"), std::string::npos);
}

TEST(ChunkBodyRecords, ListRoundTripsInOrderAndEmptyImageStoresTwoZeros)
{
    std::vector<ChunkBodyRecord> list(2);
    list[0].material = 3;
    list[0].angle = -1.25f;
    list[1].image.SetSize(2, 2);
    list[1].image.GetData()[3] = 0xdeadbeef;
    network_utils::CSerialSaver saver;
    grid::SerializeChunkBodyList(&saver, list);
    // A count of 4 bytes, then 25 per body: 17 of fixed fields and two 4-byte image sizes. The 2 x
    // 2 image adds 4 * 4 = 16, which makes 70.
    EXPECT_EQ(saver.mBuffer.size(), 4u + 25u + 25u + 16u);
    EXPECT_EQ(saver.mBuffer.substr(4 + 17, 8), std::string(8, '\0'));

    // Starts with five records to show that loading sets the length from the stream and does not
    // append.
    std::vector<ChunkBodyRecord> loaded(5);
    network_utils::CSerialLoader loader(saver.mBuffer);
    grid::SerializeChunkBodyList(&loader, loaded);
    ASSERT_FALSE(loader.HasFailed());
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].material, 3);
    EXPECT_EQ(loaded[0].angle, -1.25f);
    EXPECT_EQ(loaded[1].image.GetWidth(), 2);
    // Pixels are stored row by row, so element 3 of a 2 x 2 image is (1, 1).
    EXPECT_EQ(loaded[1].image.Get(1, 1), 0xdeadbeefu);
}

TEST(WorldFileRecords, ByteGridHoldsSizesThenRowsAndRefusesSizesPastTheEnd)
{
    kuvo::CArray2D<uint8_t> grid;
    grid.SetSize(3, 2);
    for (int i = 0; i < 6; ++i) {
        // Values 250 to 255 reach the top of a byte, so a signed reading somewhere on the way
        // would show.
        grid.GetData()[i] = static_cast<uint8_t>(250 + i);
    }
    network_utils::CSerialSaver saver;
    grid::SerializeByteGrid(&saver, grid);
    ASSERT_EQ(saver.mBuffer.size(), 8u + 6u);
    EXPECT_EQ(static_cast<uint8_t>(saver.mBuffer[8 + 3]), 253u); // (0, 1)

    kuvo::CArray2D<uint8_t> loaded;
    network_utils::CSerialLoader loader(saver.mBuffer);
    grid::SerializeByteGrid(&loader, loaded);
    ASSERT_FALSE(loader.HasFailed());
    EXPECT_EQ(loaded.GetWidth(), 3);
    EXPECT_EQ(loaded.Get(2, 1), 255u);

    // 3 x 2 announced, five bytes given: the stream fails and the grid keeps its size.
    kuvo::CArray2D<uint8_t> short_grid;
    // Thirteen bytes are the two sizes and five of the six cells.
    network_utils::CSerialLoader cut(saver.mBuffer.substr(0, 13));
    grid::SerializeByteGrid(&cut, short_grid);
    EXPECT_TRUE(cut.HasFailed());
    EXPECT_EQ(short_grid.GetSize(), 0);
}

TEST(WorldFileRecords, ColorMaterialMapLoadReplacesAndKeepsTheLaterOfTwoEqualKeys)
{
    std::map<uint32_t, int32_t> map{{0xFF0000FFu, 3}, {0x10u, -1}};
    network_utils::CSerialSaver saver;
    grid::SerializeColorMaterialMap(&saver, map);
    ASSERT_EQ(saver.mBuffer.size(), 4u + 2u * 8u);
    // Ascending keys: 0x10 first.
    EXPECT_EQ(saver.mBuffer.substr(4, 4), std::string("\0\0\0\x10", 4));

    // Key 7 is not in the stream, so the comparison below fails if loading merges instead of
    // replacing.
    std::map<uint32_t, int32_t> loaded{{7u, 7}};
    network_utils::CSerialLoader loader(saver.mBuffer);
    grid::SerializeColorMaterialMap(&loader, loaded);
    ASSERT_FALSE(loader.HasFailed());
    EXPECT_EQ(loaded, map);

    // Two entries of key 5: the second value stays.
    const std::string twice = std::string("\0\0\0\x02", 4) + std::string("\0\0\0\x05\0\0\0\x01", 8) +
                              std::string("\0\0\0\x05\0\0\0\x09", 8);
    network_utils::CSerialLoader twice_loader(twice);
    grid::SerializeColorMaterialMap(&twice_loader, loaded);
    EXPECT_EQ(loaded, (std::map<uint32_t, int32_t>{{5u, 9}}));

    // A count the bytes cannot hold fails before anything is read.
    network_utils::CSerialLoader huge(std::string("\x7f\xff\xff\xff", 4) + std::string(8, '\0'));
    // At 8 bytes an entry the announced count needs about 16 GiB, and 8 bytes follow. The map
    // still held {5, 9} from the load before and is emptied even though this one fails.
    grid::SerializeColorMaterialMap(&huge, loaded);
    EXPECT_TRUE(huge.HasFailed());
    EXPECT_TRUE(loaded.empty());
}

} // namespace
