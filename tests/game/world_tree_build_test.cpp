// The coarse world tree of a world without a saved one, built from our biome map.

#include "component_updators/world_props/entity_biome_materials.h"
#include "game/application/world/game_world.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/generation/biome.h"
#include "procedural_utils/biome/biome_terrain.h"
#include "support/data_set_root.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Checks two results worked out from the biome map: the coarse world tree made by
// BuildWorldTreeFromBiomeMap and the height given by GetSurfaceHeight. Set-up loads the materials
// into mCells, publishes them through a global pointer and passes them to the terrain, so mCells
// must be filled before Init runs. Tear-down drops the terrain first and then clears the globals,
// since mCells dies with the fixture and the registry pointer would dangle. Both tests compare
// against values derived from the same terrain.
class WorldTreeBuild : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        mRoot = std::make_unique<DataSetRoot>();
        mCells.LoadMaterials("data/materials.xml");
        grid::SetMaterialRegistry(&mCells);
        InstallBiomeMaterialsReader();
        mTerrain = std::make_unique<worldgen::BiomeTerrain>(7);
        mTerrain->Init(&mCells, "data/biome/_biomes_all.xml", "", nullptr);
    }
    void TearDown() override
    {
        mTerrain.reset();
        grid::SetMaterialRegistry(nullptr);
        worldgen::SetBiomeMaterialsReader(nullptr);
        mRoot.reset();
        LogCapture::TearDown();
    }

    std::unique_ptr<DataSetRoot> mRoot;
    CellFactory mCells;
    std::unique_ptr<worldgen::BiomeTerrain> mTerrain;
};

TEST_F(WorldTreeBuild, TerrainBiomesFillTheirBlocksAndProceduralOnesBelowTheirSurface)
{
    grid::WorldTree tree;
    BuildWorldTreeFromBiomeMap(tree, *mTerrain);
    int checked_full = 0;
    int checked_surface = 0;
    // Steps of 512 visit one origin per block, 256 by 256 of them over the range.
    for (int32_t by = -65536; by < 65536; by += 512) {
        for (int32_t bx = -65536; bx < 65536; bx += 512) {
            const grid::WorldTreeChunk512* chunk = tree.GetChunk(grid::WorldTree::SlotAt(bx, by));
            const Biome* biome = mTerrain->GetBiomeAt(bx, by);
            // Such blocks must have no chunk at all, rather than a chunk of zeros.
            if (by >= 2048 || !biome || biome->coarse_map_not_terrain) {
                ASSERT_EQ(chunk, nullptr) << bx << ", " << by;
                continue;
            }
            if (biome->type != BIOME_TYPE::BIOME_PROCEDURAL || biome->coarse_map_force_terrain) {
                ASSERT_NE(chunk, nullptr) << bx << ", " << by;
                EXPECT_EQ(chunk->bytes[0], 255);
                EXPECT_EQ(chunk->bytes[63], 255);
                ++checked_full;
                continue;
            }
            // A procedural block may lack a chunk and is then skipped. The areas run in rows of
            // eight: area 10 is column 2, row 1, so it is tested at (bx + 128, by + 64).
            for (int32_t area = 0; chunk && area < 64; ++area) {
                const int32_t x = bx + 64 * (area % 8);
                const float y = static_cast<float>(by + 64 * (area / 8));
                const bool below = y > GetSurfaceHeightForBiome(*mTerrain, x, biome);
                ASSERT_EQ(chunk->bytes[static_cast<size_t>(area)], below ? 255 : 0) << x << ", " << y;
                ++checked_surface;
            }
        }
    }
    // Without these counts, a map with no matching blocks or a tree without procedural chunks
    // would pass unchecked.
    EXPECT_GT(checked_full, 0);
    EXPECT_GT(checked_surface, 0);
}

// The surface at x is that of the biome at (x, 0), wherever else x's column runs; no map gives 0.
TEST_F(WorldTreeBuild, SurfaceHeightIsTheOneOfTheBiomeAtTheTopRow)
{
    int with_biome = 0;
    for (double x = -65536.0; x < 65536.0; x += 1531.5) {
        const Biome* biome = mTerrain->GetBiomeAt(x, 0.0);
        double low = 0.0;
        double high = 0.0;
        float expected = 0.0f;
        if (biome) {
            mTerrain->GetGradientBounds(x, biome, low, high);
            // With low 100 and high 300 the surface lies at 190.
            expected = static_cast<float>(low + 0.45 * (high - low));
            ++with_biome;
        }
        EXPECT_FLOAT_EQ(GetSurfaceHeight(*mTerrain, x), expected) << x;
    }
    EXPECT_GT(with_biome, 0);
    const worldgen::BiomeTerrain without_map(7);
    EXPECT_EQ(GetSurfaceHeight(without_map, 100.0), 0.0f);
}

} // namespace
