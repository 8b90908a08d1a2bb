// The biome list and map of the world generator, wang offsets and wang areas.
#include "grid/cells/cell_factory.h"
#include "procedural_utils/biome/biome_map_script.h"
#include "procedural_utils/biome/biome_spawn_scripts.h"
#include "procedural_utils/biome/biome_terrain.h"
#include "procedural_utils/worldgen_tunables.h"
#include "support/log_capture.h"
#include "zoru/image_file.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace worldgen;

namespace {

constexpr uint32_t kRed = 0xFF0000FFu; // packed: red in the lowest byte
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFFFF0000u;

class BiomeTerrainTest : public LogCapture
{
protected:
    // The file system reads below the working folder: a fresh folder there, with our data linked in.
    void SetUp() override
    {
        LogCapture::SetUp();
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
        std::filesystem::create_directory_symlink(TOLVEK_DATA_DIR, mDir / "data");
        mTunables = GetWorldgenTunables();
        GetBiomeSpawnScripts().Reset();
    }
    void TearDown() override
    {
        GetWorldgenTunables() = mTunables;
        std::filesystem::remove_all(mDir);
        LogCapture::TearDown();
    }
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = (mDir / name).string();
        std::ofstream(path) << text;
        return path;
    }
    std::string Map(int32_t w, int32_t h, const std::vector<uint32_t>& pixels)
    {
        kuvo::CArray2D<uint32_t> image(w, h);
        std::copy(pixels.begin(), pixels.end(), image.GetData());
        worldgen::ExchangeRedAndBlue(image); // packed colours into the image cells' order
        const std::string path = (mDir / "map.png").string();
        zoru::SaveImage(path, image);
        return path;
    }
    std::string Biome(const std::string& file, const std::string& topology)
    {
        return Write(file, "<Biome><Topology " + topology + "/><Materials/></Biome>");
    }

    const std::filesystem::path mDir = "tolvek_biome_terrain_" + std::to_string(::getpid());
    CellFactory mCells;

private:
    WorldgenTunables mTunables;
};

} // namespace

TEST(BiomeList, MapColoursSwapRedAndBlueBothWays)
{
    EXPECT_EQ(ParseMapColor("FF123456"), 0xFF563412u);
    EXPECT_EQ(ParseMapColor("0xff123456"), 0xFF563412u);
    EXPECT_EQ(MapColorText(0xFF563412u), "ff123456");
    EXPECT_EQ(ParseMapColor("zz"), 0u);
}

TEST_F(BiomeTerrainTest, MapTilesTakeTheFirstListedBiomeAndFailedFilesLeaveTilesEmpty)
{
    const std::string a = Biome("a.xml", "name=\"a\"");
    const std::string b = Biome("b.xml", "name=\"b\"");
    const std::string list =
        Write("list.xml", "<BiomesToLoad biome_offset_y=\"14\">"
                          "<Biome biome_filename=\"" +
                              a +
                              "\" color=\"ffff0000\"/>"
                              "<Biome biome_filename=\"" +
                              b +
                              "\" color=\"ffff0000\"/>"
                              "<Biome biome_filename=\"" +
                              b +
                              "\" color=\"ff00ff00\"/>"
                              "<Biome biome_filename=\"missing.xml\" color=\"ff0000ff\"/>"
                              "</BiomesToLoad>");
    std::vector<uint32_t> pixels(8 * 16, kRed);
    pixels[1] = kGreen;
    pixels[2] = kBlue;
    BiomeTerrain terrain(5);
    terrain.Init(&mCells, list, Map(8, 16, pixels), nullptr);
    EXPECT_DOUBLE_EQ(terrain.GetWangOffsetX(), 2048.0);
    EXPECT_DOUBLE_EQ(terrain.GetWangOffsetY(), 7168.0);
    ASSERT_EQ(terrain.GetBiomes().size(), 3u); // the same file twice gives two biomes
    const auto& map = terrain.GetBiomeMapGrid();
    EXPECT_EQ(map.Get(0, 0)->name, "a");
    EXPECT_EQ(map.Get(1, 0), terrain.GetBiomes()[2]);
    EXPECT_EQ(map.Get(2, 0), nullptr);
    EXPECT_EQ(terrain.GetBiomeAtTile(0, 0), map.Get(4, 14)); // world (0, 0) lies in tile (4, 14)
    const std::string log = TakeLog();
    EXPECT_NE(log.find("Error - Couldn't load biome: missing.xml - it lacked Topology or Materials"),
              std::string::npos);
    EXPECT_NE(log.find("Biome load error - couldn't find biome for color: ff0000ff"), std::string::npos);
    EXPECT_EQ(WangColumnOfTile(3), 153);
    EXPECT_EQ(WangColumnOfTile(4) - 1, 203);
}

// A biome file that lacks its "Topology" or its "Materials" still gives both records, the missing one
// with its defaults; only a file that is not there is reported.
TEST_F(BiomeTerrainTest, ABiomeFileWithoutTopologyOrMaterialsGivesDefaultRecords)
{
    const std::string no_materials = Write("t.xml", "<Biome><Topology name=\"t\"/></Biome>");
    const std::string no_topology = Write("m.xml", "<Biome><Materials/></Biome>");
    const std::string list = Write("list.xml", "<BiomesToLoad><Biome biome_filename=\"" + no_materials +
                                                   "\" color=\"ffff0000\"/><Biome biome_filename=\"" +
                                                   no_topology + "\" color=\"ff00ff00\"/></BiomesToLoad>");
    BiomeTerrain terrain(5);
    terrain.Init(&mCells, list, "", nullptr);
    ASSERT_EQ(terrain.GetBiomes().size(), 2u);
    EXPECT_EQ(terrain.GetBiomes()[0]->name, "t");
    ASSERT_NE(terrain.GetBiomes()[0]->mBiomeMaterials, nullptr);
    EXPECT_TRUE(terrain.GetBiomes()[0]->mBiomeMaterials->mMaterials.empty());
    EXPECT_EQ(terrain.GetBiomes()[1]->type, BIOME_TYPE::BIOME_PROCEDURAL);
    EXPECT_NE(terrain.GetBiomes()[1]->mBitmapNoise, nullptr) << "a default biome gets the shared map";
    EXPECT_EQ(TakeLog().find("Couldn't load biome"), std::string::npos);
}

// Each map pixel of a colour without a biome is reported on its own line.
TEST_F(BiomeTerrainTest, EveryMapPixelWithoutABiomeIsReported)
{
    const std::string list =
        Write("list.xml", "<BiomesToLoad><Biome biome_filename=\"" + Biome("a.xml", "name=\"a\"") +
                              "\" color=\"ffff0000\"/></BiomesToLoad>");
    // Four pixels of two colours without a biome, taking turns.
    std::vector<uint32_t> pixels(8 * 4, kRed);
    pixels[1] = pixels[3] = kBlue;
    pixels[2] = pixels[4] = kGreen;
    BiomeTerrain terrain(5);
    terrain.Init(&mCells, list, Map(8, 4, pixels), nullptr);
    EXPECT_EQ(terrain.GetBiomeMapGrid().Get(0, 0)->name, "a");
    EXPECT_EQ(terrain.GetBiomeMapGrid().Get(1, 0), nullptr);
    const std::string log = TakeLog();
    const std::string line = "Biome load error - couldn't find biome for color: ";
    size_t lines = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 4u) << log.substr(0, 600);
    EXPECT_NE(log.find(line + "ff0000ff\n" + line + "ff00ff00\n"), std::string::npos) << log.substr(0, 600);
}

TEST_F(BiomeTerrainTest, WangAreasOfFourMapRowsSkipThePathCheck)
{
    const std::string wang = Biome("w.xml", "name=\"w\" type=\"BIOME_WANG_TILE\" wang_template_file=\"" +
                                                (mDir / "data/wang_tiles/caves.png").string() + "\"");
    const std::string list = Write("list.xml", "<L biome_offset_y=\"0\"><Biome biome_filename=\"" + wang +
                                                   "\" color=\"ffff0000\"/></L>");
    // Column 0: three rows of the biome; column 2: four rows; column 1 apart.
    std::vector<uint32_t> pixels(3 * 4, 0xFF123456u);
    for (int32_t y = 0; y < 4; ++y) {
        pixels[2 + y * 3] = kRed;
        if (y < 3) {
            pixels[0 + y * 3] = kRed;
        }
    }
    BiomeTerrain terrain(77);
    terrain.Init(&mCells, list, Map(3, 4, pixels), nullptr);
    const auto& reports = terrain.GetAreaReports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].area.max_y, 2);
    EXPECT_EQ(reports[1].area.max_y, 3);
    EXPECT_EQ(reports[1].attempts, 1);
    // Both areas now read from the one big map.
    const BitmapNoise* big = terrain.GetBiomeMapGrid().Get(0, 0)->mBitmapNoise;
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->GetWidth(), WangColumnOfTile(3));
    EXPECT_EQ(big->GetHeight(), WangColumnOfTile(4));
    // Only the checked area has pixels marked reachable.
    const auto marked = [&](int32_t x0, int32_t x1) {
        int32_t count = 0;
        for (int32_t y = 0; y < big->GetHeight(); ++y) {
            for (int32_t x = x0; x < x1; ++x) {
                count += big->GetMarkerAt(x, y) != 0 ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_GT(marked(0, WangColumnOfTile(1)), 0);
    EXPECT_EQ(marked(WangColumnOfTile(2), WangColumnOfTile(3)), 0);
}

TEST(BiomeSpawnRecords, RecordsDifferingOnlyInTheirFlagAreBothKept)
{
    std::vector<BiomeSpawnRecord> records;
    const BiomeSpawnRecord a{10, 20, 1, 1, 0, 2, false, nullptr};
    BiomeSpawnRecord b = a;
    b.flag = 1;
    AddSpawnRecord(records, a);
    AddSpawnRecord(records, b);
    AddSpawnRecord(records, a);
    EXPECT_EQ(records.size(), 2u);
}

TEST_F(BiomeTerrainTest, GeneratedChunksQueueInitAndTheirSpawnsUnlessTheSafetySearchFails)
{
    const std::string script = Write("s.lua", "function init(x, y, w, h)\nend\n");
    const std::string a = Biome("a.xml", "name=\"a\" lua_script=\"" + script + "\"");
    const std::string bare = Biome("b.xml", "name=\"bare\"");
    const std::string list = Write("list.xml", "<L biome_offset_y=\"0\"><Biome biome_filename=\"" + a +
                                                   "\" color=\"ffff0000\"/><Biome biome_filename=\"" + bare +
                                                   "\" color=\"ff00ff00\"/></L>");
    // Tiles: a, bare, none; world x 0 lies in the middle tile.
    {
        BiomeTerrain terrain(3);
        terrain.Init(&mCells, list, Map(3, 1, {kRed, kGreen, 0xFF123456u}), nullptr);
        ::Biome* biome_a = terrain.GetBiomes()[0];
        ::Biome* biome_bare = terrain.GetBiomes()[1];
        std::vector<BiomeSpawnRecord> records{{5, 6, 1, 2, 1, 0, false, biome_a},
                                              {7, 8, 0, 0, 0, 0, true, biome_a},
                                              {9, 9, 0, 0, 0, 0, false, biome_bare}};
        TakeLog();
        // The chunk of tile a (x -768 .. -257): init, then the first record; the safety search fails.
        terrain.OnChunkGenerated(nullptr, -768, 0, 512, 512, records);
        BiomeSpawnScripts& scripts = GetBiomeSpawnScripts();
        EXPECT_EQ(scripts.GetPendingCount(), 2);
        scripts.RunPendingSpawnCalls();
        const auto& calls = *scripts.GetRecordedCalls();
        ASSERT_EQ(calls.size(), 2u);
        // The record was queued last and runs first: sizes times 10, its flag.
        EXPECT_EQ(calls[0], (RecordedSpawnCall{script, "init", 5, 6, 10, 20, true}));
        EXPECT_EQ(calls[1], (RecordedSpawnCall{script, "init", -768, 0, 512, 512, false}));
        EXPECT_NE(TakeLog().find("Warning - biome: bare - doesn't have lua file..."), std::string::npos);

        // A search that finds a place spawns there.
        terrain.SetSpawnLocationFinder([](grid::GridWorld*, IntPair, IntPair& out) {
            out = {70, 80};
            return true;
        });
        terrain.OnChunkGenerated(nullptr, -768, 0, 512, 512, {records[1]});
        scripts.RunPendingSpawnCalls();
        ASSERT_EQ(calls.size(), 4u); // the record's call runs before the chunk's init
        EXPECT_EQ(calls[2], (RecordedSpawnCall{script, "init", 70, 80, 0, 0, false}));

        // The tile without a biome.
        terrain.OnChunkGenerated(nullptr, 256, 0, 512, 512, {});
        EXPECT_NE(TakeLog().find("Biome - couldn't find a biome at: 512, 256"), std::string::npos);
        terrain.OnChunkGenerated(nullptr, -768, 0, 512, 512, {});
        EXPECT_EQ(scripts.GetPendingCount(), 1);
    }
    // The world ended: its queued calls are gone.
    EXPECT_EQ(GetBiomeSpawnScripts().GetPendingCount(), 0);
}

// The plant order's seed is r x 9999 + 1 worked in single precision, as the noise offsets are: the
// same world seed then gives the same plants wherever the arithmetic's precision would differ.
TEST(BiomeTerrainSeeds, TheVegetationSeedIsASinglePrecisionValueFromOneToTenThousand)
{
    for (uint32_t seed : {1u, 2u, 5u, 77u, 1234u, 987654321u, 4294967295u}) {
        const BiomeTerrain terrain(seed);
        const double value = terrain.GetVegetationSeedValue();
        EXPECT_EQ(static_cast<double>(static_cast<float>(value)), value) << seed;
        EXPECT_GE(value, 1.0) << seed;
        EXPECT_LT(value, 10000.0) << seed;
    }
}
