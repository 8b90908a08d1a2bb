// Small services of the grid world for other code: rectangles of material, loaded-chunk tests and the
// world tree's marks.
#include "grid/cells/cell_factory.h"
#include "grid/files/world_tree.h"
#include "grid/grid_test_world.h"
#include "grid/particles/cell_particle.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "support/data_set_materials.h"

#include <gtest/gtest.h>

namespace {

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
    world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
    world.FillRect(10, 10, 5, 3, DataSetMaterials().GetType("wood"), true);
    world.FillRect(10, 10, 0, 3, DataSetMaterials().GetType("water"), true);
    world.FillRect(10, 10, 5, 0, DataSetMaterials().GetType("water"), true);
    EXPECT_EQ(CountCells(world), 0);
    world.FillRect(10, 10, 5, 3, DataSetMaterials().GetType("water"), true);
    EXPECT_EQ(CountCells(world), 15);
    EXPECT_EQ(world.GetChunkMap()->GetCell(14, 12)->GetMaterial(), DataSetMaterials().GetType("water"));
}

TEST(GridWorldServices, ChunkLoadedOnlyInsideTheBoundsWhereAChunkIsStored)
{
    grid::GridWorld world(nullptr, false, 512, 512, nullptr, &DataSetMaterials());
    world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
    world.GetChunkMap()->SetChunk(ChunkCoord(2, 0), new GridChunk(512, 512));
    EXPECT_TRUE(world.IsChunkLoadedAt(5, 5));
    EXPECT_TRUE(world.IsChunkLoadedAt(1030, 5));
    EXPECT_FALSE(world.IsChunkLoadedAt(600, 5)) << "inside the bounds, no chunk there";
    EXPECT_FALSE(world.IsChunkLoadedAt(-1, 5)) << "just beyond the bounds";
    EXPECT_FALSE(world.IsChunkLoadedAt(5, 1600));
    EXPECT_EQ(world.GetActiveAreaCount(), 0);
}

TEST(GridWorldServices, ABlobEmitsAFadingPuffOverEveryConvertedCell)
{
    grid::GridWorld world(nullptr, false, 512, 512, nullptr, &DataSetMaterials());
    world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
    world.ConvertBlob(100, 100, DataSetMaterials().GetType("water"), 2, false, 0, DataSetMaterials().GetType("steam"));
    std::vector<const grid::CellParticle*> puffs;
    GridParticles* particles = world.GetGridParticles();
    for (const auto* list :
         {&particles->mParticles, &particles->mFrontParticles, &particles->mGlowParticles}) {
        for (const grid::CellParticle& p : *list) {
            puffs.push_back(&p);
        }
    }
    ASSERT_EQ(puffs.size(), 9u) << "the cells with i * i + j * j < 4";
    for (const grid::CellParticle* p : puffs) {
        EXPECT_EQ(p->mState, 2);
        EXPECT_FLOAT_EQ(p->mGravityY, -5.0f);
        EXPECT_FLOAT_EQ(p->mColorRate[3], -1.0f / p->mLifetime);
        EXPECT_LT(p->mVelY, -9.9f);
    }
    world.ConvertBlob(200, 100, DataSetMaterials().GetType("water"), 2, false, 0, 0);
    EXPECT_EQ(particles->mParticles.size() + particles->mFrontParticles.size() +
                  particles->mGlowParticles.size(),
              9u)
        << "particle material 0: no puffs";
}

TEST(WorldTreeMarks, AChunkMarkedTwiceIsQueuedOnceAndSlotsCanBeForgotten)
{
    grid::WorldTree tree;
    grid::WorldTreeChunk512* record = tree.CreateChunk(1 * 256 + 2);
    tree.MarkChunkAt(2 * 512 + 7, 512 + 9);
    tree.MarkChunkAt(2 * 512 + 100, 512 + 300);
    tree.MarkChunkAt(5000, 5000); // no record there
    ASSERT_EQ(tree.GetMarked().size(), 1u);
    EXPECT_EQ(tree.GetMarked()[0], &record->bytes[1]);
    EXPECT_EQ(record->bytes[1], 1);
    tree.ClearSlots();
    EXPECT_EQ(tree.GetChunk(1 * 256 + 2), nullptr);
    EXPECT_EQ(tree.GetCount(), 1) << "the count stays";
}

} // namespace
