// Cell ray casts, box scans and line marches over a small grid of the game's materials.
#include "grid/grid_test_world.h"
#include "physics/ray_casts/cell_line_marches.h"
#include "physics/ray_casts/cell_raytracer.h"

#include <gtest/gtest.h>
#include <utility>

namespace {

using Vec2f = kuvo::math::CVector2<float>;
using Vec2i = kuvo::math::CVector2<int>;

class CellQueries : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!sFactory) {
            sFactory = new CellFactory();
            sFactory->LoadMaterials(RepoMaterialsFile());
        }
    }
    CellQueries() : world(sFactory), tracer(world.GetChunkMap()) {}

    grid::ICell* Put(int x, int y, const char* name)
    {
        return world.CreateCell(x, y, sFactory->GetType(name), true);
    }
    // Resting sand: the cell world's platform-type query answers 1 (ground) for it.
    grid::ICell* Ground(int x, int y) { return Put(x, y, "sand"); }
    grid::CSolidCell* PutBodyPixel(int x, int y, int platform_type, uint8_t static_type)
    {
        grid::ICell** slot = world.GetChunkMap()->GetCellPtr(x, y);
        delete *slot;
        auto* cell = grid::NewSolidCell(&world, {}, x, y, sFactory->GetCellData("wood"));
        cell->mPlatformType = platform_type;
        cell->mStaticType = static_type;
        *slot = cell;
        return cell;
    }
    void GroundRow(int y)
    {
        for (int x = 0; x < 40; ++x) {
            Ground(x, y);
        }
    }

    static CellFactory* sFactory;
    TestGridWorld world;
    CellRaytracer tracer;
};

CellFactory* CellQueries::sFactory = nullptr;

} // namespace

TEST_F(CellQueries, RayStopsBeforeTheFirstGroundRow)
{
    GroundRow(20);
    Vec2f hit;
    Vec2i cell;
    EXPECT_TRUE(tracer.Raytrace({10.5f, 10.5f}, {10.5f, 30.5f}, hit, cell, false, -1));
    EXPECT_EQ(cell.x, 10);
    EXPECT_EQ(cell.y, 20);
    EXPECT_FLOAT_EQ(hit.x, 10.5f);
    EXPECT_FLOAT_EQ(hit.y, 19.5f);
    // Starting right above the ground, the start point is the last free one.
    EXPECT_TRUE(tracer.Raytrace({10.5f, 19.5f}, {10.5f, 30.5f}, hit, cell, false, -1));
    EXPECT_FLOAT_EQ(hit.y, 19.5f);
    // The ground's own material is passed over when ignored.
    EXPECT_FALSE(
        tracer.Raytrace({10.5f, 10.5f}, {10.5f, 30.5f}, hit, cell, false, sFactory->GetType("sand")));
}

TEST_F(CellQueries, ALongRayOverNothingGivesFalseAndPointBAndAShortRayOnlyTestsItsEnd)
{
    Vec2f hit;
    Vec2i cell;
    EXPECT_FALSE(tracer.Raytrace({0.5f, 0.5f}, {2000.5f, 0.5f}, hit, cell, true, -1));
    EXPECT_FLOAT_EQ(hit.x, 2000.5f);
    EXPECT_EQ(cell.x, 2000);
    // Ground beyond 1024 pixels is never reached.
    Ground(1500, 0);
    Ground(1500, 1);
    EXPECT_FALSE(tracer.Raytrace({0.5f, 0.5f}, {2000.5f, 0.5f}, hit, cell, true, -1));
    for (int y = 0; y < 2; ++y) {
        delete world.GetChunkMap()->GetCell(1500, y); // outside the fixture's own clean-up
        world.GetChunkMap()->SetCell(1500, y, nullptr);
    }

    Ground(3, 3);
    Ground(3, 4);
    EXPECT_TRUE(tracer.Raytrace({3.2f, 3.2f}, {3.4f, 3.4f}, hit, cell, false, -1));
    EXPECT_FLOAT_EQ(hit.x, 3.2f);
    EXPECT_FALSE(tracer.Raytrace({5.2f, 5.2f}, {5.4f, 5.4f}, hit, cell, false, -1));
}

// So far out a float step of one cell no longer moves the point: the walk still ends, over nothing.
TEST_F(CellQueries, ARayFarOutsideTheWorldEnds)
{
    Vec2f hit;
    Vec2i cell;
    EXPECT_FALSE(tracer.Raytrace({1e8f, 0.5f}, {1e8f + 600.0f, 0.5f}, hit, cell, true, -1));
    EXPECT_FLOAT_EQ(hit.x, 1e8f + 600.0f);
    EXPECT_FALSE(tracer.Raytrace({-3e9f, 2.0f}, {-3e9f, 700.0f}, hit, cell, true, -1));
}

TEST_F(CellQueries, BodyPixelsStopTheRayOnlyWithTheBodyOption)
{
    for (int y = 10; y < 13; ++y) {
        PutBodyPixel(5, y, 0, 0); // a falling crate: no platform
    }
    Vec2f hit;
    Vec2i cell;
    EXPECT_FALSE(tracer.Raytrace({0.5f, 11.5f}, {9.5f, 11.5f}, hit, cell, false, -1));
    EXPECT_TRUE(tracer.Raytrace({0.5f, 11.5f}, {9.5f, 11.5f}, hit, cell, true, -1));
    EXPECT_EQ(cell.x, 5);

    int seen = 0;
    EXPECT_TRUE(
        tracer.RaytraceFiltered({0.5f, 11.5f}, {9.5f, 11.5f}, hit, [&seen](const Vec2i&, grid::ICell* c) {
            ++seen;
            return c == nullptr;
        }));
    EXPECT_EQ(seen, 5);
    EXPECT_FLOAT_EQ(hit.x, 4.5f);
}

TEST_F(CellQueries, BoxScansSkipLoneGroundPixelsAndSearchFromTheAskedSide)
{
    Ground(4, 4); // alone
    Vec2i out;
    EXPECT_EQ(tracer.FindFirstCellInBox({0.0f, 0.0f}, {8.0f, 8.0f}, 1, out), nullptr);
    Ground(5, 4);
    Ground(2, 7);
    Ground(2, 8);
    EXPECT_NE(tracer.FindFirstCellInBox({0.0f, 0.0f}, {8.0f, 8.0f}, 1, out), nullptr);
    EXPECT_EQ(out.x, 4);
    EXPECT_EQ(out.y, 4);
    EXPECT_NE(tracer.FindFirstCellInBox({0.0f, 0.0f}, {8.0f, 8.0f}, 0, out), nullptr);
    EXPECT_EQ(out.y, 8);
    EXPECT_NE(tracer.FindFirstCellInBoxHorizontally({8.0f, 0.0f}, {0.0f, 8.0f}, -1, out), nullptr);
    EXPECT_EQ(out.x, 5);
    EXPECT_EQ(tracer.FindFirstCellInBoxHorizontally({8.0f, 0.0f}, {0.0f, 8.0f}, 0, out), nullptr);
    // Rounded corners: 4.6 rounds to 5, so the scan starts at column 5.
    EXPECT_NE(tracer.FindPlatformSolidCellInBox({4.6f, 3.6f}, {6.4f, 4.4f}, out), nullptr);
    EXPECT_EQ(out.x, 5);
    EXPECT_EQ(out.y, 4);
}

// Column 0 begins a chunk: the scans read the rows a chunk's run at a time and find the same cells
// on either side of the border as one by one.
TEST_F(CellQueries, BoxScansSeeTheCellsOnBothSidesOfAChunkBorder)
{
    Ground(-2, 5);
    Ground(-1, 5);
    Ground(0, 6);
    Ground(1, 6);
    Ground(-1, 9); // ground beside ground only across the border
    Ground(0, 9);
    Vec2i out;
    EXPECT_NE(tracer.FindFirstCellInBox({-3.0f, 4.0f}, {3.0f, 9.0f}, 1, out), nullptr);
    EXPECT_EQ(std::make_pair(out.x, out.y), std::make_pair(-2, 5));
    EXPECT_NE(tracer.FindFirstCellInBox({-3.0f, 6.0f}, {3.0f, 9.0f}, 1, out), nullptr);
    EXPECT_EQ(std::make_pair(out.x, out.y), std::make_pair(0, 6));
    EXPECT_NE(tracer.FindPlatformSolidCellInBox({-3.0f, 9.0f}, {3.0f, 9.0f}, out), nullptr);
    EXPECT_EQ(std::make_pair(out.x, out.y), std::make_pair(-1, 9));
    EXPECT_EQ(tracer.CountGroundCellsInBox({-3.0f, 4.0f}, {3.0f, 9.0f}), 6);
    EXPECT_TRUE(tracer.FindPlatformCellInBox({-3.0f, 6.0f}, {3.0f, 6.0f}, 1, out));
    EXPECT_EQ(std::make_pair(out.x, out.y), std::make_pair(0, 6));
    EXPECT_TRUE(tracer.FindFreeCellInBox({-2.0f, 5.0f}, {3.0f, 5.0f}, 1, out));
    EXPECT_EQ(std::make_pair(out.x, out.y), std::make_pair(0, 5));
}

TEST_F(CellQueries, DebugLinesAreRecordedOnlyWhenAsked)
{
    Vec2f hit;
    Vec2i out;
    tracer.Raytrace({1.0f, 1.0f}, {3.0f, 2.0f}, hit, false, -1);
    EXPECT_TRUE(tracer.TakeDebugLines().empty());
    tracer.SetDebugDrawing(true);
    tracer.Raytrace({1.0f, 1.0f}, {3.0f, 2.0f}, hit, false, -1);
    tracer.FindFirstCellInBox({0.0f, 0.0f}, {2.0f, 2.0f}, 1, out);
    const std::vector<DebugLine> lines = tracer.TakeDebugLines();
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].points.size(), 5u);
    EXPECT_EQ(lines[0].points[1].x, 3.0f);
    EXPECT_EQ(lines[0].points[1].y, 1.0f);
    EXPECT_EQ(lines[0].g, 0.0f);
    EXPECT_EQ(lines[1].b, 1.0f);
}

TEST_F(CellQueries, BodyCellMarchFindsMovableBodyPixelsAndStopsAtStaticGround)
{
    PutBodyPixel(6, 2, 1, 3); // a static body: the march goes through it
    PutBodyPixel(8, 2, 1, 0);
    Vec2i before;
    Vec2i hit;
    EXPECT_TRUE(RaytraceForBodyCell({0, 2}, {12, 2}, before, hit, world.GetChunkMap()));
    EXPECT_EQ(hit.x, 8);
    EXPECT_EQ(before.x, 7);
    EXPECT_TRUE(RaytraceForBodyCell({8, 2}, {8, 2}, before, hit, world.GetChunkMap()));
    EXPECT_EQ(before.x, 8);

    grid::ICell* rock = Put(4, 5, "rock");
    static_cast<grid::CLiquidCell*>(rock)->mStatic = true;
    PutBodyPixel(8, 5, 1, 0);
    EXPECT_FALSE(RaytraceForBodyCell({0, 5}, {12, 5}, before, hit, world.GetChunkMap()));
    EXPECT_EQ(hit.x, 4);
    EXPECT_FALSE(RaytraceForBodyCell({0, 30}, {2000, 30}, before, hit, world.GetChunkMap()));
    EXPECT_EQ(hit.x, 2000);
    EXPECT_EQ(before.x, 2000);
}

TEST_F(CellQueries, ObstacleMarchPassesWaterAndStopsAtSandAndBodies)
{
    Put(3, 1, "water");
    Put(6, 1, "sand");
    Vec2f out;
    EXPECT_TRUE(RaytraceToObstacle({0.5f, 1.5f}, {9.5f, 1.5f}, out, world.GetChunkMap()));
    EXPECT_FLOAT_EQ(out.x, 5.5f);
    PutBodyPixel(2, 3, 1, 0);
    EXPECT_TRUE(RaytraceToObstacle({0.5f, 3.5f}, {9.5f, 3.5f}, out, world.GetChunkMap()));
    EXPECT_FLOAT_EQ(out.x, 1.5f);
    EXPECT_FALSE(RaytraceToObstacle({-0.5f, 8.5f}, {9.5f, 8.5f}, out, world.GetChunkMap()));
    EXPECT_FLOAT_EQ(out.x, 9.5f);
    EXPECT_TRUE(RaytraceToObstacle({6.2f, 1.2f}, {6.4f, 1.4f}, out, world.GetChunkMap()));
    EXPECT_FLOAT_EQ(out.x, 6.2f);
    EXPECT_FALSE(IsCellPassable(world.GetChunkMap()->GetCell(6, 1)));
    EXPECT_TRUE(IsCellPassable(nullptr));
}

TEST_F(CellQueries, FreeAndGroundScansAndTheSpawnPlaceAboveGround)
{
    for (int y = 20; y <= 30; ++y) {
        GroundRow(y);
    }
    Vec2i out;
    EXPECT_TRUE(tracer.FindFreeCellInBox({5.0f, 18.0f}, {5.0f, 25.0f}, 1, out));
    EXPECT_EQ(out.y, 18);
    EXPECT_TRUE(tracer.FindFreeCellInBox({5.0f, 18.0f}, {5.0f, 25.0f}, 0, out));
    EXPECT_EQ(out.y, 19);
    EXPECT_FALSE(tracer.FindFreeCellInBox({5.0f, 21.0f}, {6.0f, 25.0f}, 0, out));
    EXPECT_TRUE(tracer.FindPlatformCellInBox({5.0f, 10.0f}, {5.0f, 25.0f}, 1, out));
    EXPECT_EQ(out.y, 20);

    // From the air down onto the ground, and from inside the ground up to its surface.
    const double seed = 12345678.90123;
    EXPECT_TRUE(FindSpawnLocation(tracer, {10, 5}, out, 1, 32, false, seed));
    EXPECT_EQ(out.x, 10);
    EXPECT_EQ(out.y, 19);
    EXPECT_TRUE(FindSpawnLocation(tracer, {12, 26}, out, 1, 32, false, seed));
    EXPECT_EQ(out.x, 12);
    EXPECT_EQ(out.y, 19);
    // Ground just above the place: refused, and with one try the search fails.
    for (int x = 5; x <= 16; ++x) {
        Ground(x, 12);
        Ground(x, 13);
    }
    EXPECT_FALSE(FindSpawnLocation(tracer, {10, 15}, out, 1, 32, false, seed));
    // Further tries land on random points of the box; some stand free.
    EXPECT_TRUE(FindSpawnLocation(tracer, {10, 15}, out, 20, 32, false, seed));
    EXPECT_GT(out.x, 21); // clear of the ground above within five columns
}
