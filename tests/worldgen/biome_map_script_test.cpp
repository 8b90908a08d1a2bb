// Biome maps drawn by scripts (through the installed runner) and the debug images of the big wang map.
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
#include <memory>
#include <unistd.h>

using namespace worldgen;

namespace {

constexpr uint32_t kRedPacked = 0xFF0000FFu;   // red in the lowest byte, as the biome list's colours
constexpr uint32_t kGreenStored = 0xFF00FF00u; // the same either way
constexpr uint32_t kRedStored = 0xFFFF0000u;   // as a map script stores red

// Files in a folder of the test's own below the starting folder, which world generation reads from;
// the map runner and tunables put back.
class BiomeMapScriptTest : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
        mTunables = GetWorldgenTunables();
        GetBiomeSpawnScripts().Reset();
    }
    void TearDown() override
    {
        SetBiomeMapScriptRunner({});
        GetWorldgenTunables() = mTunables;
        GetBiomeSpawnScripts().Reset();
        std::filesystem::remove_all(mDir);
        LogCapture::TearDown();
    }
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = (mDir / name).string();
        std::ofstream(path) << text;
        return path;
    }
    // Two plain biomes: "red" for ffff0000, "green" for ff00ff00.
    std::string TwoBiomeList()
    {
        const std::string r = Write("r.xml", "<Biome><Topology name=\"red\"/><Materials/></Biome>");
        const std::string g = Write("g.xml", "<Biome><Topology name=\"green\"/><Materials/></Biome>");
        return Write("list.xml", "<L biome_offset_y=\"0\"><Biome biome_filename=\"" + r +
                                     "\" color=\"ffff0000\"/><Biome biome_filename=\"" + g +
                                     "\" color=\"ff00ff00\"/></L>");
    }

    const std::filesystem::path mDir = "tolvek_biome_map_script_" + std::to_string(::getpid());
    CellFactory mCells;
    std::vector<std::string> mRan;

private:
    WorldgenTunables mTunables;
};

} // namespace

TEST_F(BiomeMapScriptTest, ScriptMapsAreDrawnByTheRunnerInTheStoredColourOrder)
{
    const std::string list = TwoBiomeList();
    SetBiomeMapScriptRunner([this](const std::string& file, ColorImage& image) {
        mRan.push_back(file);
        EXPECT_EQ(image.GetSize(), 0); // every script starts from an empty map
        image.SetSize(2, 1);
        image.GetData()[0] = kGreenStored;
        image.GetData()[1] = kRedStored;
        return true;
    });
    // The extension counts in any case; "luax" is an image name (missing here: an empty map).
    for (const std::string name : {"map.lua", "MAP.LUA"}) {
        BiomeTerrain terrain(4);
        terrain.Init(&mCells, list, name, nullptr);
        const auto& map = terrain.GetBiomeMapGrid();
        ASSERT_EQ(map.GetWidth(), 2) << name;
        ASSERT_NE(map.Get(0, 0), nullptr);
        ASSERT_NE(map.Get(1, 0), nullptr);
        EXPECT_EQ(map.Get(0, 0)->name, "green");
        EXPECT_EQ(map.Get(1, 0)->name, "red");
        EXPECT_DOUBLE_EQ(terrain.GetWangOffsetX(), 512.0);
    }
    BiomeTerrain image_map(4);
    image_map.Init(&mCells, list, "map.luax", nullptr);
    EXPECT_EQ(image_map.GetBiomeMapGrid().GetSize(), 0);
    EXPECT_EQ(mRan, (std::vector<std::string>{"map.lua", "MAP.LUA"}));
}

TEST_F(BiomeMapScriptTest, WithoutAScriptHostAMapScriptLeavesTheMapEmpty)
{
    const std::string list = TwoBiomeList();
    const std::string script = Write("map.lua", "-- a map\n");
    BiomeTerrain terrain(4);
    TakeLog();
    terrain.Init(&mCells, list, script, nullptr);
    EXPECT_EQ(terrain.GetBiomeMapGrid().GetSize(), 0);
    EXPECT_NE(TakeLog().find("Biome map error - no script host to run biome map script: " + script),
              std::string::npos);
}

TEST(BiomeMapColours, ExchangingRedAndBlueTurnsEitherOrderIntoTheOther)
{
    ColorImage image(2, 1);
    image.GetData()[0] = kRedStored;
    image.GetData()[1] = 0x80123456u;
    ExchangeRedAndBlue(image);
    EXPECT_EQ(image.Get(0, 0), kRedPacked);
    EXPECT_EQ(image.Get(1, 0), 0x80563412u);
}

TEST_F(BiomeMapScriptTest, DebugWangWritesTheLayoutsAndTheBigMapAsImages)
{
    GetWorldgenTunables().DEBUG_WANG = true;
    const std::string template_file = (mDir / "caves.png").string();
    std::filesystem::copy_file(std::string(TOLVEK_DATA_DIR) + "/wang_tiles/caves.png", template_file);
    const std::string biome = Write("w.xml", "<Biome><Topology name=\"w\" type=\"BIOME_WANG_TILE\" "
                                             "wang_template_file=\"" +
                                                 template_file + "\"/><Materials/></Biome>");
    const std::string list = Write("list.xml", "<L biome_offset_y=\"0\"><Biome biome_filename=\"" + biome +
                                                   "\" color=\"ffff0000\"/></L>");
    // The wang biome in the left column of a 2 x 5 map (five rows: no path check), nothing on the right.
    ColorImage map(2, 5);
    for (int32_t y = 0; y < 5; ++y) {
        map.GetData()[y * 2] = kRedPacked;
        map.GetData()[1 + y * 2] = 0xFF123456u;
    }
    const std::string map_file = (mDir / "map.png").string();
    ExchangeRedAndBlue(map); // packed colours into the image cells' order
    zoru::SaveImage(map_file, map);
    // The images go to the working folder's "temptemp"; this test's are taken away again.
    const std::vector<std::string> images{"temptemp/biome_wangs/caves.png", "temptemp/_biomes_all_wang.png",
                                          "temptemp/_biomes_all_wang2.png"};
    for (const std::string& image : images) {
        std::filesystem::remove(image);
    }
    BiomeTerrain terrain(9);
    terrain.Init(&mCells, list, map_file, nullptr);
    const std::string log = TakeLog();
    EXPECT_NE(log.find("LoadFromImageData( " + template_file + ", 0, 0, 51, 51, 0, 0 )"), std::string::npos);
    EXPECT_NE(log.find("SaveBitmapNoiseToPng: temptemp/_biomes_all_wang.png102, 256"), std::string::npos);

    ColorImage layout;
    ASSERT_TRUE(zoru::LoadImage("temptemp/biome_wangs/caves.png", layout, true));
    EXPECT_EQ(layout.GetWidth(), WangColumnOfTile(1));
    ColorImage big;
    ASSERT_TRUE(zoru::LoadImage("temptemp/_biomes_all_wang.png", big, true));
    EXPECT_EQ(big.GetWidth(), WangColumnOfTile(2));
    EXPECT_EQ(big.GetHeight(), WangColumnOfTile(5));
    // The layouts' grid holds the area's layout pixels at their place, nothing where no area is.
    ColorImage grid;
    ASSERT_TRUE(zoru::LoadImage("temptemp/_biomes_all_wang2.png", grid, true));
    ASSERT_EQ(grid.GetWidth(), big.GetWidth());
    int32_t differing = 0;
    int32_t outside = 0;
    for (int32_t y = 0; y < grid.GetHeight(); ++y) {
        for (int32_t x = 0; x < grid.GetWidth(); ++x) {
            if (x < WangColumnOfTile(1)) {
                differing += grid.Get(x, y) != layout.Get(x, y) ? 1 : 0;
            } else {
                outside += grid.Get(x, y) != 0 ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(outside, 0);
    for (const std::string& image : images) {
        std::filesystem::remove(image);
    }
    std::filesystem::remove("temptemp/biome_wangs"); // only when empty
}
