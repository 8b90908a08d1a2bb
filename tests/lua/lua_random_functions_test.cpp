// The scripts' random numbers and their cell line test: draws repeat from a seeded place, ranges hold
// their ends, a procedural draw depends only on its place, and Raytrace stops before the first filled
// cell. EntityLoad refuses files outside the data folder and reports a missing one.

#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell_factory.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/world/grid_world.h"
#include "lua_test_fixture.h"
#include "support/data_set_root.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using LuaRandomFunctionsTest = LuaTest;

TEST_F(LuaRandomFunctionsTest, ASeededPlaceRepeatsItsDrawsAndRangesKeepTheirEnds)
{
    LuaManager manager("test");
    // The same three draws follow each seed and are joined into one text, so a equals b only if
    // all three repeat. Moving x from 120 to 121 must change the text. The loop then checks that
    // Random(5) gives whole numbers from 0 to 5, both ends allowed, and that Random(3, 3) can give
    // nothing but 3.
    ASSERT_TRUE(Run(manager, "SetRandomSeed(120, -400)\n"
                             "a = Random() .. ' ' .. Random(5) .. ' ' .. Random(10, 20)\n"
                             "SetRandomSeed(120, -400)\n"
                             "b = Random() .. ' ' .. Random(5) .. ' ' .. Random(10, 20)\n"
                             "SetRandomSeed(121, -400)\n"
                             "c = Random() .. ' ' .. Random(5) .. ' ' .. Random(10, 20)\n"
                             "ok = true\n"
                             "for i = 1, 500 do\n"
                             "  local n = Random(5)\n"
                             "  local m = Random(3, 3)\n"
                             "  ok = ok and n >= 0 and n <= 5 and n == math.floor(n) and m == 3\n"
                             "end\n"
                             "ok = ok and 'yes' or 'no'\n"));
    EXPECT_EQ(Global(manager, "a"), Global(manager, "b"));
    EXPECT_NE(Global(manager, "a"), Global(manager, "c"));
    EXPECT_EQ(Global(manager, "ok"), "yes");
}

TEST_F(LuaRandomFunctionsTest, AProceduralDrawDependsOnlyOnItsPlace)
{
    LuaManager manager("test");
    // The two Random calls between p and q move the shared sequence on. If ProceduralRandom drew
    // from that sequence, q would differ from p. With a single bound of 0 the range holds only 0,
    // and with the bounds 2 and 4 the draw stays between them.
    ASSERT_TRUE(Run(manager, "p = ProceduralRandom(7, 9)\n"
                             "Random() Random()\n"
                             "q = ProceduralRandom(7, 9)\n"
                             "zero = ProceduralRandom(7, 9, 0)\n"
                             "f = ProceduralRandom(7, 9, 2, 4)\n"));
    EXPECT_EQ(Global(manager, "p"), Global(manager, "q"));
    EXPECT_EQ(Global(manager, "zero"), "0");
    const double f = std::stod(Global(manager, "f"));
    EXPECT_GE(f, 2.0);
    EXPECT_LE(f, 4.0);
}

TEST_F(LuaRandomFunctionsTest, RaytraceStopsAtTheLastEmptyCellBeforeTheFirstFilledOne)
{
    DataSetRoot root;
    CellFactory materials;
    materials.LoadMaterials("data/materials.xml");
    const int32_t water = materials.GetType("water");
    auto world = std::make_unique<grid::GridWorld>(nullptr, false, 512, 512, nullptr, &materials);
    world->GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
    // This is the only filled cell in the world. The ray along y 10.5 meets it, and the one along
    // y 20.5 passes ten rows away.
    world->CreateCell(16, 10, water, true);
    GetPhysicsContext() = PhysicsContext();
    GetPhysicsContext().grid_world = world.get();
    LuaManager manager("test");
    // The first ray starts at x 10.5 and stops at 15.5, one step short of the cell at 16. A ray
    // whose end is its start hits nothing and gives back its start, and a miss gives back its end,
    // 30.5. The booleans go through tostring because Global compares texts.
    ASSERT_TRUE(Run(manager, "hit, x, y = Raytrace(10.5, 10.5, 30.5, 10.5)\n"
                             "same, sx, sy = Raytrace(10, 10, 10, 10)\n"
                             "miss, mx, my = Raytrace(10.5, 20.5, 30.5, 20.5)\n"
                             "hit, same, miss = tostring(hit), tostring(same), tostring(miss)\n"));
    // The context is global and points at a world that ends with this test, so it is cleared as
    // soon as the script is done.
    GetPhysicsContext() = PhysicsContext();
    EXPECT_EQ(Global(manager, "hit"), "true");
    EXPECT_EQ(Global(manager, "x"), "15.5");
    EXPECT_EQ(Global(manager, "same"), "false");
    EXPECT_EQ(Global(manager, "sx"), "10");
    EXPECT_EQ(Global(manager, "miss"), "false");
    EXPECT_EQ(Global(manager, "mx"), "30.5");
}

TEST_F(LuaRandomFunctionsTest, EntityLoadRefusesFilesOutsideTheDataFolderAndReportsAMissingOne)
{
    LuaManager manager("test");
    // Neither failure stops the script: both calls give 0 in place of an entity id, and only the
    // log tells a refused path from a missing file.
    ASSERT_TRUE(Run(manager, "outside = EntityLoad('../secret.xml', 1, 2)\n"
                             "missing = EntityLoad('data/entities/no_such_animal.xml', 1, 2)\n"));
    EXPECT_EQ(Global(manager, "outside"), "0");
    EXPECT_EQ(Global(manager, "missing"), "0");
    const std::string log = TakeLog();
    EXPECT_NE(log.find("refused '../secret.xml'"), std::string::npos) << log;
    EXPECT_NE(log.find("EntityLoad( filename, pos_x, pos_y ) : couldn't load file: "
                       "data/entities/no_such_animal.xml - probably doesn't exist"),
              std::string::npos)
        << log;
}

} // namespace
