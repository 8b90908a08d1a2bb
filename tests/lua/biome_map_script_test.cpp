// The biome map family: a map script's pixels, sizes and images, the functions outside a map script,
// and a world whose biome map is a script.

#include "grid/cells/cell_factory.h"
#include "lua/biome_map_script.h"
#include "lua_test_fixture.h"
#include "procedural_utils/biome/biome_map_script.h"
#include "procedural_utils/biome/biome_spawn_scripts.h"
#include "procedural_utils/biome/biome_terrain.h"
#include "zoru/image_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <lua.hpp>
#include <unistd.h>

namespace {

using MapImage = kuvo::CArray2D<uint32_t>;

// Images are read through the file system of the starting folder: the test's files live in a folder
// under its data/, where scripts may read.
class BiomeMapFunctionsTest : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(mDir);
        LogCapture::TearDown();
    }
    std::string Path(const std::string& name) const { return (mDir / name).string(); }
    std::string Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(Path(name)) << text;
        return Path(name);
    }
    // An image whose pixel (x, y) holds 0xFF000000 + x * 16 + y in the stored order (the image cells'
    // order, which a saved file loads back to); saved as a file.
    std::string SaveNumberedImage(const std::string& name, int32_t w, int32_t h) const
    {
        MapImage image(w, h);
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                image.GetData()[x + y * w] = 0xFF000000u + static_cast<uint32_t>(x * 16 + y);
            }
        }
        zoru::SaveImage(Path(name), image);
        return Path(name);
    }
    static bool Run(LuaManager& manager, const std::string& code) { return RunLuaText(manager, code); }
    static std::string Global(LuaManager& manager, const char* name) { return LuaGlobalText(manager, name); }

    const std::filesystem::path mDir = "data/tolvek_lua_biome_map_" + std::to_string(::getpid());
    MapImage mMap;
};

} // namespace

TEST_F(BiomeMapFunctionsTest, PixelsReadBackAndAResizeKeepsThePixelsOnlyForTheSameArea)
{
    BiomeMapLuaManager manager(&mMap);
    ASSERT_TRUE(Run(manager, "BiomeMapSetSize(4, 8)\n"
                             "BiomeMapSetPixel(2, 3, 0x11223344)\n"
                             "a = BiomeMapGetPixel(2, 3)\n"
                             "BiomeMapSetSize(8, 4)\n"
                             "w, h = BiomeMapGetSize()\n"
                             "kept = BiomeMapGetPixel(6, 1)\n"
                             "BiomeMapSetPixel(9, 0, 1)\n"));
    EXPECT_EQ(Global(manager, "a"), std::to_string(0x11223344));
    EXPECT_EQ(Global(manager, "w") + "x" + Global(manager, "h"), "8x4");
    EXPECT_EQ(Global(manager, "kept"), std::to_string(0x11223344)); // entry 14 either way
    EXPECT_EQ(mMap.Get(6, 1), 0x11443322u);                         // stored with red and blue exchanged
    ASSERT_TRUE(Run(manager, "BiomeMapSetSize(4, 9)\n"));
    EXPECT_EQ(std::count(mMap.GetData(), mMap.GetData() + mMap.GetSize(), 0u), 36);
    // A size no map can have is refused and leaves the map.
    TakeLog();
    ASSERT_TRUE(Run(manager, "BiomeMapSetSize(-1, 4)\nBiomeMapSetSize(100000, 100000)\n"));
    EXPECT_EQ(mMap.GetWidth() * 100 + mMap.GetHeight(), 409);
    EXPECT_NE(TakeLog().find("LUA - BiomeMapSetSize( w, h ) - refused size -1 x 4\n"), std::string::npos);
}

TEST_F(BiomeMapFunctionsTest, ImagesAreCopiedInsideTheMapOnly)
{
    const std::string numbers = SaveNumberedImage("numbers.png", 8, 8);
    MapImage red(1, 1);
    red.GetData()[0] = 0xFFFF0000u; // red 255, green 0, blue 0, alpha 255
    zoru::SaveImage(Path("red.png"), red);
    BiomeMapLuaManager manager(&mMap);
    ASSERT_TRUE(Run(manager, "BiomeMapSetSize(3, 2)\n"
                             "BiomeMapLoadImage(-2, 0, '" +
                                 numbers + "')\n"));
    // The first two columns dropped, the rest cut at the right edge.
    EXPECT_EQ(mMap.Get(0, 0), 0xFF000020u);
    EXPECT_EQ(mMap.Get(2, 1), 0xFF000041u);
    ASSERT_TRUE(Run(manager, "BiomeMapSetSize(3, 3)\n"
                             "BiomeMapLoadImageCropped(0, 0, '" +
                                 numbers +
                                 "', 5, 5, 5, 5)\n"
                                 "BiomeMapLoadImageCropped(1, 1, '" +
                                 numbers +
                                 "', 6, 6, 9, 9)\n"
                                 "BiomeMapLoadImage(2, 0, '" +
                                 Path("red.png") +
                                 "')\n"
                                 "r = BiomeMapGetPixel(2, 0)\n"));
    EXPECT_EQ(mMap.Get(0, 0), 0xFF000055u);
    EXPECT_EQ(mMap.Get(1, 0), 0u);
    // The source's last inclusive column and row are 7: two by two pixels from (6, 6).
    EXPECT_EQ(mMap.Get(1, 1), 0xFF000066u);
    EXPECT_EQ(mMap.Get(2, 2), 0xFF000077u);
    EXPECT_EQ(Global(manager, "r"), "-16776961");
    TakeLog();
    ASSERT_TRUE(Run(manager, "BiomeMapLoadImage(0, 0, '" + Path("nope.png") + "')\n"));
    EXPECT_NE(TakeLog().find("LoadImage() - Failed to load image: " + Path("nope.png") + "\n"),
              std::string::npos);
    EXPECT_EQ(mMap.Get(0, 0), 0xFF000055u);
}

TEST_F(BiomeMapFunctionsTest, OutsideAMapScriptThePixelFunctionsTouchNothing)
{
    LuaManager component_state("LuaSystem::Execute");
    const std::string numbers = SaveNumberedImage("numbers.png", 2, 2);
    TakeLog();
    ASSERT_TRUE(Run(component_state, "BiomeMapSetSize(2, 2)\n"
                                     "BiomeMapSetPixel(0, 0, 5)\n"
                                     "BiomeMapLoadImage(0, 0, '" +
                                         numbers +
                                         "')\n"
                                         "p = BiomeMapGetPixel(0, 0)\n"
                                         "w, h = BiomeMapGetSize()\n"
                                         "BiomeMapSetPixel(0, 0)\n"));
    EXPECT_EQ(Global(component_state, "p") + Global(component_state, "w") + Global(component_state, "h"),
              "000");
    EXPECT_EQ(TakeLog(),
              "LUA Error in (): BiomeMapSetPixel( x, y, color_int ) requires 3 params, only 2 given\n");
}

TEST_F(BiomeMapFunctionsTest, AWorldWhoseMapIsAScriptTakesTheBiomesItPaints)
{
    InstallBiomeMapScripts();
    const std::string r = Write("r.xml", "<Biome><Topology name=\"red\"/><Materials/></Biome>");
    const std::string g = Write("g.xml", "<Biome><Topology name=\"green\"/><Materials/></Biome>");
    const std::string list = Write("list.xml", "<L biome_offset_y=\"1\"><Biome biome_filename=\"" + r +
                                                   "\" color=\"ffff0000\"/><Biome biome_filename=\"" + g +
                                                   "\" color=\"ff00ff00\"/></L>");
    MapImage green(1, 2);
    green.GetData()[0] = green.GetData()[1] = 0xFF00FF00u;
    zoru::SaveImage(Path("green.png"), green);
    // color_int is red in the lowest byte, as the biome list's colours are.
    const std::string script = Write("map.lua", "BiomeMapSetSize(2, 2)\n"
                                                "BiomeMapSetPixel(0, 0, 0xFF0000FF)\n"
                                                "BiomeMapSetPixel(0, 1, 0xFF0000FF)\n"
                                                "BiomeMapLoadImage(1, 0, '" +
                                                    Path("green.png") + "')\n");
    CellFactory cells;
    worldgen::BiomeTerrain terrain(6);
    terrain.Init(&cells, list, script, nullptr);
    worldgen::SetBiomeMapScriptRunner({});
    worldgen::GetBiomeSpawnScripts().Reset();
    const auto& map = terrain.GetBiomeMapGrid();
    ASSERT_EQ(map.GetWidth() * 10 + map.GetHeight(), 22);
    for (int32_t y = 0; y < 2; ++y) {
        ASSERT_NE(map.Get(0, y), nullptr);
        ASSERT_NE(map.Get(1, y), nullptr);
        EXPECT_EQ(map.Get(0, y)->name + map.Get(1, y)->name, "redgreen");
    }
    // World (0, 0) lies in tile (1, 1): the map's centre column, one row down.
    EXPECT_EQ(terrain.GetBiomeAtTile(0, 0)->name, "green");
    EXPECT_EQ(terrain.GetBiomeAtTile(-1, 0)->name, "red");
    const std::string log = TakeLog();
    EXPECT_EQ(log.find("Biome load error"), std::string::npos);
    EXPECT_EQ(log.find("Biome map error"), std::string::npos);
}
