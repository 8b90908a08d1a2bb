// Small services of the grid world for other code: rectangles of material, loaded-chunk tests, kicks,
// boxes marked for update, entity spawns and the world tree's marks.
#include "grid/cells/cell_factory.h"
#include "grid/files/world_tree.h"
#include "grid/grid_test_world.h"
#include "grid/particles/cell_particle.h"
#include "grid/particles/grid_particles.h"
#include "grid/update/grid_area_map.h"
#include "grid/update/grid_world_thread_impl.h"
#include "grid/update/grid_world_threaded.h"
#include "grid/world/grid_world.h"
#include "support/data_set_materials.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Scans the raw slots of the chunk holding cell (0, 0), so cells in any other chunk go uncounted.
// That chunk must already be stored, because the lookup's result is used without a check.
int32_t CountCells(grid::GridWorld& world)
{
    int32_t n = 0;
    GridChunk* chunk = world.GetChunkMap()->FindChunk(0, 0);
    for (int32_t i = 0; i < chunk->GetSize(); ++i) {
        n += chunk->GetData()[i] ? 1 : 0;
    }
    return n;
}

TEST(GridWorldServices, FillRectMakesLooseCellsAndNothingForSolidsOrEmptySizes)
{
    grid::GridWorld world(nullptr, false, 512, 512, nullptr, &DataSetMaterials());
    // SetChunk takes chunk coordinates, while FindChunk and GetCell take cell coordinates. Without
    // a stored chunk no cell could be placed, and the zero count below would prove nothing.
    world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
    // Three calls that must each leave the chunk empty: a solid material, which never becomes a
    // loose cell, then a width of 0, then a height of 0. One count after them covers all three.
    world.FillRect(10, 10, 5, 3, DataSetMaterials().GetType("wood"), true);
    world.FillRect(10, 10, 0, 3, DataSetMaterials().GetType("water"), true);
    world.FillRect(10, 10, 5, 0, DataSetMaterials().GetType("water"), true);
    EXPECT_EQ(CountCells(world), 0);
    world.FillRect(10, 10, 5, 3, DataSetMaterials().GetType("water"), true);
    EXPECT_EQ(CountCells(world), 15);
    // The far corner of the rectangle: 10 + 5 - 1 = 14 and 10 + 3 - 1 = 12, so the size excludes
    // column 15 and row 13.
    EXPECT_EQ(world.GetChunkMap()->GetCell(14, 12)->GetMaterial(), DataSetMaterials().GetType("water"));
}

TEST(GridWorldServices, ChunkLoadedOnlyInsideTheBoundsWhereAChunkIsStored)
{
    grid::GridWorld world(nullptr, false, 512, 512, nullptr, &DataSetMaterials());
    world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
    // Leaves a gap at chunk (1, 0). The stored chunks cover x 0 to 511 and 1024 to 1535, so 1030
    // is loaded while 600 falls between them.
    world.GetChunkMap()->SetChunk(ChunkCoord(2, 0), new GridChunk(512, 512));
    EXPECT_TRUE(world.IsChunkLoadedAt(5, 5));
    EXPECT_TRUE(world.IsChunkLoadedAt(1030, 5));
    EXPECT_FALSE(world.IsChunkLoadedAt(600, 5)) << "inside the bounds, no chunk there";
    EXPECT_FALSE(world.IsChunkLoadedAt(-1, 5)) << "just beyond the bounds";
    EXPECT_FALSE(world.IsChunkLoadedAt(5, 1600));
    // Asking whether a chunk is loaded must not put an area on the active list.
    EXPECT_EQ(world.GetActiveAreaCount(), 0);
}

TEST(GridWorldServices, ABlobEmitsAFadingPuffOverEveryConvertedCell)
{
    grid::GridWorld world(nullptr, false, 512, 512, nullptr, &DataSetMaterials());
    world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
    // Radius 2 without the restriction to an input material, so empty slots are converted too. The
    // last argument is the material of the puffs.
    world.ConvertBlob(100, 100, DataSetMaterials().GetType("water"), 2, false, 0,
                      DataSetMaterials().GetType("steam"));
    std::vector<const grid::CellParticle*> puffs;
    GridParticles* particles = world.GetGridParticles();
    // Which list a puff lands in is not what is tested, so all three are gathered.
    for (const auto* list :
         {&particles->mParticles, &particles->mFrontParticles, &particles->mGlowParticles}) {
        for (const grid::CellParticle& p : *list) {
            puffs.push_back(&p);
        }
    }
    // Offsets -1 to 1 on both axes pass, as 1 + 1 < 4, which gives 3 x 3 = 9; an offset of 2
    // already makes 4 and is left out.
    ASSERT_EQ(puffs.size(), 9u) << "the cells with i * i + j * j < 4";
    for (const grid::CellParticle* p : puffs) {
        EXPECT_EQ(p->mState, 2);
        EXPECT_FLOAT_EQ(p->mGravityY, -5.0f);
        // The fourth colour component loses exactly 1 over the particle's lifetime: a lifetime of
        // 2 gives a rate of -0.5.
        EXPECT_FLOAT_EQ(p->mColorRate[3], -1.0f / p->mLifetime);
        EXPECT_LT(p->mVelY, -9.9f);
    }
    // No update runs in between, so the nine puffs of the first blob are still there and the total
    // must stay at 9.
    world.ConvertBlob(200, 100, DataSetMaterials().GetType("water"), 2, false, 0, 0);
    EXPECT_EQ(particles->mParticles.size() + particles->mFrontParticles.size() +
                  particles->mGlowParticles.size(),
              9u)
        << "particle material 0: no puffs";
}

// The pointers lead into the particle lists themselves, so use them before anything adds or
// removes particles.
std::vector<const grid::CellParticle*> AllParticles(GridParticles& particles)
{
    std::vector<const grid::CellParticle*> all;
    for (const auto* list : {&particles.mParticles, &particles.mFrontParticles, &particles.mGlowParticles}) {
        for (const grid::CellParticle& p : *list) {
            all.push_back(&p);
        }
    }
    return all;
}

TEST(GridWorldServices, AKickThrowsLiquidAndGasCellsAsParticlesAndLeavesStaticGround)
{
    grid::GridWorld world(nullptr, false, 512, 512, nullptr, &DataSetMaterials());
    world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
    // The cells stand 20 columns apart so that each kick can be told by its place. Their pointers
    // are kept to check later that the same objects fly or stay.
    grid::ICell* water = world.CreateCell(100, 100, DataSetMaterials().GetType("water"), true);
    grid::ICell* steam = world.CreateCell(120, 100, DataSetMaterials().GetType("steam"), true);
    grid::ICell* rock = world.CreateCell(140, 100, DataSetMaterials().GetType("rock"), true);
    ASSERT_NE(water, nullptr);
    ASSERT_NE(steam, nullptr);
    ASSERT_NE(rock, nullptr);
    world.ApplyImpulseToCell(100, 100, 50.0f, -80.0f);
    world.ApplyImpulseToCell(120, 100, -30.0f, 0.0f);
    world.ApplyImpulseToCell(140, 100, 50.0f, -80.0f);
    world.ApplyImpulseToCell(160, 100, 50.0f, -80.0f); // nothing there
    EXPECT_EQ(world.GetChunkMap()->GetCell(100, 100), nullptr);
    EXPECT_EQ(world.GetChunkMap()->GetCell(120, 100), nullptr);
    EXPECT_EQ(world.GetChunkMap()->GetCell(140, 100), rock) << "static ground is not kicked loose";
    const std::vector<const grid::CellParticle*> flying = AllParticles(*world.GetGridParticles());
    ASSERT_EQ(flying.size(), 2u);
    for (const grid::CellParticle* p : flying) {
        // The particle carries the very cell that left the grid, not a new one of the same
        // material, so comparing pointers tells the two apart.
        const bool is_water = p->mCell == water;
        EXPECT_TRUE(is_water || p->mCell == steam);
        EXPECT_EQ(p->mState, grid::kParticleThrown);
        EXPECT_FLOAT_EQ(p->mX, is_water ? 100.0f : 120.0f) << "from the cell's own corner";
        EXPECT_FLOAT_EQ(p->mY, 100.0f);
        const float expected_x = is_water ? 50.0f : -30.0f;
        // The speed may vary by 2 %: 1.0 either way for 50 and 0.6 for -30, plus a little for
        // float rounding.
        EXPECT_NEAR(p->mVelX, expected_x, std::abs(expected_x) * 0.02f + 1e-4f);
        if (is_water) {
            EXPECT_NEAR(p->mVelY, -80.0f, 1.6f + 1e-4f);
        } else {
            EXPECT_FLOAT_EQ(p->mGravityY, -100.0f) << "a kicked gas rises";
        }
    }
}

// A box wholly off the world rectangle marks nothing (no area is even made for it); one that touches
// it, at an edge too, marks the areas under it as changed.
TEST(GridWorldServices, ABoxMarkedForUpdateReachesTheAreasOnlyWhereItTouchesTheWorldRectangle)
{
    grid::GridWorld world(nullptr, false, 512, 512, nullptr, &DataSetMaterials());
    world.Update(1.0f / 60.0f); // the area map learns its world in the first update
    world.SetWorldRect({1000, 1000, 200, 100});
    grid::GridAreaMap& areas = *world.GetThreadImpl()->GetAreaMap();
    // The update above may already have made areas, so the boxes are judged by the change in the
    // count.
    const size_t before = areas.areas.size();
    // Each of these four boxes overlaps the rectangle on one axis and misses it by a single unit
    // on the other: its right edge is 1000 + 200 = 1200, and this box starts at 1201.
    world.AddUpdateAABB(1201.0f, 1010.0f, 1260.0f, 1020.0f); // right of it
    world.AddUpdateAABB(1010.0f, 1101.0f, 1020.0f, 1160.0f); // below it
    world.AddUpdateAABB(920.0f, 1010.0f, 999.0f, 1020.0f);   // left of it
    world.AddUpdateAABB(1010.0f, 920.0f, 1020.0f, 999.0f);   // above it
    EXPECT_EQ(areas.areas.size(), before);
    world.AddUpdateAABB(1200.0f, 1100.0f, 1230.0f, 1130.0f); // touches the far corner
    // Areas are 64 cells wide: 1200 / 64 gives 18 and 1100 / 64 gives 17. Area 18 ends at 1216,
    // which cuts the box's 1230, while 1130 lies inside row 17.
    grid::GridWorldThreaded* far = areas.FindArea(grid::AreaKey(18, 17));
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->GetChangedRect().max_x, 1216); // clamped into the area
    EXPECT_EQ(far->GetChangedRect().max_y, 1130);
    world.AddUpdateAABB(990.0f, 990.0f, 1000.0f, 1000.0f); // touches the near corner
    EXPECT_NE(areas.FindArea(grid::AreaKey(15, 15)), nullptr);
}

TEST(GridWorldServices, EveryEntityTypeReachesTheSpawnerTypeZeroIncluded)
{
    grid::GridWorld world(nullptr, false, 512, 512, nullptr, &DataSetMaterials());
    std::vector<int32_t> spawned;
    // Records the type alone, in call order. Type 0 must get through like any other and not be
    // taken for "nothing to spawn".
    world.SetEntitySpawner([&spawned](int32_t, int32_t, int32_t type) { spawned.push_back(type); });
    world.SpawnEntity(10, 20, 0);
    world.SpawnEntity(10, 20, 7);
    EXPECT_EQ(spawned, (std::vector<int32_t>{0, 7}));
}

TEST(WorldTreeMarks, AChunkMarkedTwiceIsQueuedOnceAndSlotsCanBeForgotten)
{
    grid::WorldTree tree;
    // The key is row * 256 + column, so this is the chunk in column 2, row 1. Both marks below
    // fall in it, as it covers x 1024 to 1535 and y 512 to 1023.
    grid::WorldTreeChunk512* record = tree.CreateChunk(1 * 256 + 2);
    tree.MarkChunkAt(2 * 512 + 7, 512 + 9);
    tree.MarkChunkAt(2 * 512 + 100, 512 + 300);
    tree.MarkChunkAt(5000, 5000); // no record there
    ASSERT_EQ(tree.GetMarked().size(), 1u);
    // The queue holds the address of the record's own byte, and that byte doubles as the "already
    // queued" flag, which is how the second mark adds nothing.
    EXPECT_EQ(tree.GetMarked()[0], &record->bytes[1]);
    EXPECT_EQ(record->bytes[1], 1);
    // Only the lookup by key is emptied; the count of chunks made is not taken back.
    tree.ClearSlots();
    EXPECT_EQ(tree.GetChunk(1 * 256 + 2), nullptr);
    EXPECT_EQ(tree.GetCount(), 1) << "the count stays";
}

} // namespace
