// The choice of a biome's material by generation value and position.
#include "grid/cells/cell_data.h"
#include "procedural_utils/biome/biome_materials.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace {

class BiomeMaterialChoice : public LogCapture
{
protected:
    BiomeMaterialEntry Band(grid::CellData& data, int32_t index, float low, float high)
    {
        BiomeMaterialEntry entry;
        entry.celldata = &data;
        entry.material_name = data.name;
        entry.material_index = index;
        entry.material_min = low;
        entry.material_max = high;
        return entry;
    }

    grid::CellData a;
    grid::CellData b;
    grid::CellData c;
};

} // namespace

TEST_F(BiomeMaterialChoice, BandsAreHalfOpenAndTheRangeIsCheckedFirst)
{
    BiomeMaterials materials;
    EXPECT_EQ(materials.GetMaterial(0, 0, 0.2f), nullptr); // not loaded
    materials.SetMaterials({});
    EXPECT_EQ(materials.mValueMin, FLT_MAX);
    EXPECT_EQ(materials.mValueMax, -FLT_MAX);
    EXPECT_EQ(materials.GetMaterial(0, 0, 0.2f), nullptr);

    materials.SetMaterials({Band(b, 2, 0.5f, 1.0f), Band(a, 1, 0.0f, 0.5f)});
    EXPECT_EQ(materials.GetMaterial(0, 0, 0.0f), &a);
    EXPECT_EQ(materials.GetMaterial(0, 0, 0.5f), &b);
    EXPECT_EQ(materials.GetMaterial(0, 0, 1.0f), nullptr); // equals the maximum, above every band
    EXPECT_EQ(materials.GetMaterial(0, 0, -0.1f), nullptr);
}

TEST_F(BiomeMaterialChoice, EqualIndicesKeepTheirOrderAndReversedBandsAreReported)
{
    BiomeMaterials materials;
    BiomeMaterialEntry reversed = Band(c, 0, 2.0f, 1.5f);
    materials.SetMaterials({Band(b, 5, 0.0f, 1.0f), Band(a, 5, 0.0f, 1.0f), reversed});
    EXPECT_EQ(materials.GetMaterial(0, 0, 0.3f), &b);
    EXPECT_EQ(materials.mValueMax, 1.5f); // the reversed band still widens the range
    EXPECT_EQ(materials.GetMaterial(0, 0, 1.2f), nullptr);
    EXPECT_NE(TakeLog().find("Material load problem on material: " + c.name +
                             " - material_min( 2 ) is higher than "
                             "material_max( 1.5 )."),
              std::string::npos);
}

// An entry whose material is unknown is never chosen, yet its band still widens the value range that
// the other entries are tried in.
TEST_F(BiomeMaterialChoice, AnUnknownMaterialsBandStillWidensTheRange)
{
    BiomeMaterials materials;
    BiomeMaterialEntry unknown = Band(c, 0, -1.0f, 3.0f);
    unknown.celldata = nullptr;
    unknown.material_name.clear();
    BiomeMaterialEntry noisy = Band(a, 1, 0.0f, 1.0f);
    noisy.add_perlin = true;
    noisy.add_perlin_scale_x = 0.05f;
    materials.SetMaterials({noisy, unknown});
    EXPECT_EQ(materials.mValueMin, -1.0f);
    EXPECT_EQ(materials.mValueMax, 3.0f);
    // Below the known band, the noise lifts the value into it somewhere along the row.
    int32_t taken = 0;
    for (int32_t x = 0; x < 400; ++x) {
        const grid::CellData* chosen = materials.GetMaterial(x, 0, -0.3f);
        EXPECT_TRUE(chosen == nullptr || chosen == &a) << x;
        taken += chosen == &a ? 1 : 0;
    }
    EXPECT_GT(taken, 0);
}

TEST_F(BiomeMaterialChoice, HeightLimitsAndPolygonsUseTheTilePosition)
{
    BiomeMaterials materials;
    BiomeMaterialEntry limited = Band(a, 0, 0.0f, 1.0f);
    limited.limit_y = true;
    limited.limit_min_y = 10.0f;
    limited.limit_max_y = 20.0f;
    BiomeMaterialEntry shaped = Band(b, 1, 0.0f, 1.0f);
    shaped.is_polygon = true;
    // The right half of the tile.
    shaped.polygon = {{0.5f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.0f}};
    materials.SetMaterials({limited, shaped});
    EXPECT_EQ(materials.GetMaterial(0, 15, 0.5f), &a);
    EXPECT_EQ(materials.GetMaterial(0, 25, 0.5f), nullptr); // left half, below the limit
    EXPECT_EQ(materials.GetMaterial(-1, 25, 0.5f), &b);     // x = -1 is column 511 of its tile
    EXPECT_EQ(materials.GetMaterial(512 + 400, 25, 0.5f), &b);
}
