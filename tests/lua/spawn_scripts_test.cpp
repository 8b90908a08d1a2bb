// The biome spawn scripts in real script states: colours registered by scripts, the calls of world
// generation reaching the scripts' functions, and the pixel scenes' skipped colour.

#include "grid/cells/cell_factory.h"
#include "grid/world/grid_world.h"
#include "lua/spawn_script_host.h"
#include "lua_test_fixture.h"
#include "procedural_utils/biome/biome_terrain.h"
#include "procedural_utils/pixel_scenes/pixel_scene_placement.h"
#include "utils/safearray/array2d.h"
#include "zoru/image_file.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using worldgen::BiomeSpawnScripts;
using worldgen::GetBiomeSpawnScripts;

namespace {

// The Wang script table and the spawn script registry are shared by the whole process, so each
// test starts with both emptied and the script hosts installed, and the table found before the
// test is put back after it.
class SpawnScriptsTest : public LuaTest
{
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        // The copy has to be taken before the next line empties the shared table, or there would
        // be nothing to restore.
        mTable = worldgen::GetWangScriptTable();
        worldgen::GetWangScriptTable() = {};
        GetBiomeSpawnScripts().Reset();
        InstallSpawnScriptHosts();
    }
    void TearDown() override
    {
        GetBiomeSpawnScripts().Reset();
        // An empty factory takes the place of the one that InstallSpawnScriptHosts set, so it does
        // not outlive this fixture.
        GetBiomeSpawnScripts().SetScriptHostFactory({});
        worldgen::GetWangScriptTable() = mTable;
        LuaTest::TearDown();
    }

private:
    worldgen::WangScriptTable mTable;
};

} // namespace

// Table entries come first in the numbering: from_table has index 0, and the script's two accepted
// colours get 1 and 2 in the order they were registered.
TEST_F(SpawnScriptsTest, ScriptsRegisterColoursInWrittenFormAfterTheTable)
{
    // The table is filled before the manager is created, because the indices checked below count
    // from its one entry.
    ASSERT_TRUE(worldgen::ParseWangScriptTable("#c,f,a,b,c,d\nFF00C8FF,from_table,,,,\n", "t.csv",
                                               worldgen::GetWangScriptTable()));
    // Of the four registrations, the first two are accepted, since one function may serve several
    // colours. The third repeats the first one's colour and the fourth takes the table's, so both
    // are refused and the earlier names stay.
    const std::string file =
        Write("data/scripts/biomes/s.lua",
              "RegisterSpawnFunction(0xFF112233, 'spawn_a')\n"
              "RegisterSpawnFunction(0xFF445566, 'spawn_a')\n"
              "RegisterSpawnFunction(0xFF112233, 'spawn_b')\n"
              "RegisterSpawnFunction(0xFF00C8FF, 'taken')\n"
              "function spawn_a(x, y, w, h, flag) print('a', x, y, w, h, tostring(flag)) end\n");
    TakeLog();
    BiomeSpawnScripts::GameLuaManager* manager = GetBiomeSpawnScripts().GetOrCreateGameLuaManager(file);
    ASSERT_NE(manager, nullptr);
    // The whole log is compared, so accepted registrations must print nothing, and a refusal names
    // the colour in the form the script wrote it.
    EXPECT_EQ(TakeLog(), "Lua error - AddScriptColor( ff112233, spawn_b) - already registered...\n"
                         "Lua error - AddScriptColor( ff00c8ff, taken) - already registered...\n");
    // The images deliver red in the lowest byte: only the exchanged value matches.
    EXPECT_EQ(manager->FindSpawnFunctionByColor(0xFF332211u), 1);
    EXPECT_EQ(manager->FindSpawnFunctionByColor(0xFF112233u), -1);
    // 0xFF445566 with its lowest and third bytes exchanged is 0xFF665544, the second colour the
    // script registered.
    EXPECT_EQ(manager->FindSpawnFunctionByColor(0xFF665544u), 2);
    // The table's colour is exchanged as well: FF00C8FF is found as 0xFFFFC800.
    EXPECT_EQ(manager->GetSpawnFunctionNameByColor(0xFFFFC800u), "from_table");
    // spawn_a stands at indices 1 and 2; the search by name answers with the first.
    EXPECT_EQ(manager->FindSpawnFunction("spawn_a"), 1);

    manager->CallSpawnFunction(1, 3, -4, 1, 1, true);
    manager->CallSpawnFunction(0, 3, -4, 1, 1, true); // the script defines no from_table: nothing
    // -1 is what the colour lookup answers for an unknown colour, so passing it on must be
    // harmless. The single line in the log below shows that neither this call nor the one before
    // it printed anything.
    manager->CallSpawnFunction(-1, 0, 0, 0, 0, false);
    EXPECT_EQ(TakeLog(), "LUA: a\t3\t-4\t1\t1\ttrue\t\n");
}

// The function exists in an ordinary state too, and calling it there is no script error: Run
// succeeds and the refusal is seen in the log alone.
TEST_F(SpawnScriptsTest, RegistrationOutsideASpawnStateIsRefused)
{
    LuaManager component_state("LuaSystem::Execute");
    TakeLog();
    EXPECT_TRUE(Run(component_state, "RegisterSpawnFunction(0xFF0000FF, 'f')"));
    EXPECT_EQ(TakeLog(), "LUA - RegisterSpawnFunction( uint32 color, string function_name ) - couldn't find "
                         "BiomeSpawnScript for us... no color registered\n");
}

TEST_F(SpawnScriptsTest, QueuedCallsRunNewestFirstAndErrorsNameTheScript)
{
    const std::string file =
        Write("data/scripts/biomes/q.lua",
              "function init(x, y, w, h, flag) if x == 2 then error('bad') end print('init', x, y) end");
    BiomeSpawnScripts& scripts = GetBiomeSpawnScripts();
    BiomeSpawnScripts::GameLuaManager* manager = scripts.GetOrCreateGameLuaManager(file);
    // Asking for a name that has no colour gives it an entry. The table is empty here and the
    // script registers nothing, so the first index is 0.
    const int32_t init = manager->FindOrRegisterFunction("init");
    ASSERT_EQ(init, 0);
    // The second call fails on purpose, between two that work, to show that an error does not stop
    // the rest of the queue.
    for (int32_t i = 1; i <= 3; ++i) {
        scripts.QueueSpawnFunctionCall(file, init, i, 10 * i, 1, 1, false);
    }
    TakeLog();
    // The failed call counts as run, so the answer is 3 and not 2.
    EXPECT_EQ(scripts.RunPendingSpawnCalls(), 3);
    EXPECT_EQ(TakeLog(), "LUA: init\t3\t30\t\nLua (CallSpawnFunction) error at 'data/scripts/biomes/q.lua': "
                         "[string \"data/scripts/biomes/q.lua\"]:1: bad - trying to call function init\n"
                         "LUA: init\t1\t10\t\n");
    // Nothing may stay on the Lua stack, not even the failed call's message; leftovers would pile
    // up with every call.
    EXPECT_EQ(lua_gettop(dynamic_cast<SpawnScriptLuaManager*>(manager->GetHost())->GetState()), 0);
}

// World generation reads its files through the platform's own file system, rooted at the test's
// starting folder: this fixture keeps its files in a folder under its data/, where scripts may read.
class ChunkSpawnTest : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        // A folder left by an interrupted run under the same process id would otherwise bring its
        // files into this test.
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
        GetBiomeSpawnScripts().Reset();
        InstallSpawnScriptHosts();
    }
    void TearDown() override
    {
        GetBiomeSpawnScripts().Reset();
        GetBiomeSpawnScripts().SetScriptHostFactory({});
        std::filesystem::remove_all(mDir);
        LogCapture::TearDown();
    }
    // Only mDir itself is created, so the name must be a plain file name. The returned path can go
    // straight into the XML attributes that refer to the file.
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = (mDir / name).string();
        std::ofstream(path) << text;
        return path;
    }

    // The process id in the name keeps test processes running side by side out of each other's
    // files.
    const std::filesystem::path mDir = "data/tolvek_lua_chunk_spawns_" + std::to_string(::getpid());
};

// The chain under test runs through four files: the map's pixel colour picks an entry of the list,
// the entry names the biome file, and that names the script whose init is called.
TEST_F(ChunkSpawnTest, AGeneratedChunkCallsItsBiomesInitWithItsPlace)
{
    const std::string script = Write("b.lua", "function init(x, y, w, h) print('chunk', x, y, w, h) end");
    const std::string biome =
        Write("b.xml", "<Biome><Topology name=\"b\" lua_script=\"" + script + "\"/><Materials/></Biome>");
    const std::string list = Write("list.xml", "<L biome_offset_y=\"0\"><Biome biome_filename=\"" + biome +
                                                   "\" color=\"ffff0000\"/></L>");
    // With a map of one pixel there is a single biome to find, also for the chunk at the negative
    // x of -256.
    kuvo::CArray2D<uint32_t> image(1, 1);
    image.GetData()[0] = 0xFFFF0000u; // red
    const std::string map = (mDir / "map.png").string();
    zoru::SaveImage(map, image);
    CellFactory cells;
    worldgen::BiomeTerrain terrain(3);
    terrain.Init(&cells, list, map, nullptr);
    TakeLog();
    terrain.OnChunkGenerated(nullptr, -256, 0, 512, 512, {});
    // A queued call prints nothing until the queue is run, so this has to come before the log is
    // read.
    GetBiomeSpawnScripts().RunPendingSpawnCalls();
    EXPECT_EQ(TakeLog(), "LUA: chunk\t-256\t0\t512\t512\t\n");
}

TEST(PixelSceneFunctions, TheSkippedColourIs254WhateverItsAlpha)
{
    // The table behind this is empty, so 254 cannot come from a registered function.
    const worldgen::TableSpawnFunctions none{worldgen::WangScriptTable{}};
    worldgen::PixelScene_FunctionWrapper wrapper;
    wrapper.functions = &none;
    EXPECT_EQ(wrapper.GetFunctionIndex(0xFFEE00EEu), 254);
    EXPECT_EQ(wrapper.GetFunctionIndex(0x00EE00EEu), 254);
    EXPECT_EQ(wrapper.GetFunctionIndex(0xFF123456u), -1);
    // A wrapper that was given no functions at all answers -1 too.
    EXPECT_EQ(worldgen::PixelScene_FunctionWrapper{}.GetFunctionIndex(0xFF123456u), -1);
    // The first and last colour bytes, 11 and 33, change places; the alpha and the middle byte
    // stay.
    EXPECT_EQ(SpawnColorToStoredForm(0xFF112233u), 0xFF332211u);
}

TEST_F(SpawnScriptsTest, APixelSceneQueuesOneCallPerPixelOfAScriptsColour)
{
    const std::string file = Write("data/scripts/biomes/scene.lua",
                                   "RegisterSpawnFunction(0xFF10E020, 'spawn_glow')\n"
                                   "function spawn_glow(x, y, w, h, flag) print('glow', x, y, w, h) end\n");
    CellFactory cells;
    Biome biome;
    biome.name = "scene";
    biome.noise_biome_edges = false;
    biome.lua_script = file;
    worldgen::BiomeTerrain terrain(3);
    // The map is one biome wide and high, so the scene's place resolves to the biome whose script
    // registered the colour.
    terrain.SetBiomeMap({&biome}, 1, 1, 0.0, 0.0);
    grid::GridWorld world{nullptr, false, 512, 512, nullptr, &cells};
    // The scene at (100, 40) lies inside this 512 by 512 chunk.
    world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
    worldgen::PixelScene scene;
    scene.pos_x = 100;
    scene.pos_y = 40;
    auto image = std::make_shared<worldgen::SceneImage>(3, 1);
    // The colour as the images deliver it: red lowest.
    image->GetData()[0] = SpawnColorToStoredForm(0xFF10E020u);
    // Pixels 0 and 2 carry the colour and pixel 1 does not, so calls are due at x = 100 + 0 and
    // 100 + 2, each with a size of 1 by 1.
    image->GetData()[2] = SpawnColorToStoredForm(0xFF10E020u);
    scene.mImage = image;
    ASSERT_EQ(worldgen::LoadPixelScene(scene, terrain, &world), worldgen::PlacementResult::kPlaced);
    TakeLog();
    EXPECT_EQ(GetBiomeSpawnScripts().RunPendingSpawnCalls(10), 2);
    const std::string log = TakeLog();
    // Each line is looked for on its own, so the test does not depend on the order of the two
    // calls.
    EXPECT_NE(log.find("LUA: glow\t100\t40\t1\t1\t\n"), std::string::npos) << log;
    EXPECT_NE(log.find("LUA: glow\t102\t40\t1\t1\t\n"), std::string::npos) << log;
}
