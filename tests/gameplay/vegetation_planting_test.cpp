// Planting one vegetation record: visual plants repeat per position and world seed, image trees need
// room and ground under their whole base, and records with unknown materials touch nothing.

#include "component_updators/world_props/vegetation_planting.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/world/grid_world.h"
#include "support/data_set_materials.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace {

int32_t Id(const std::string& name)
{
    return DataSetMaterials().GetType(name);
}

class VegetationPlanting : public LogCapture
{
protected:
    VegetationPlanting()
    {
        GetVegetationGameHooks() = {};
        world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
    }
    ~VegetationPlanting() override { GetVegetationGameHooks() = {}; }

    static void MakeVisual(VegetationComponent& v)
    {
        v.is_visual = true;
        v.tree_material = "soil";
        v.tree_material_id = Id("soil");
        v.tree_image_file = "data/vegetation/flower_$[1-9].xml";
        v.mVisualColor = 0xFF30A040u;
    }
    PlantSite Site(int32_t x, int32_t y) { return {nullptr, &world, 1234u, x, y}; }
    grid::ICell* At(int32_t x, int32_t y) { return world.GetChunkMap()->GetCell(x, y); }

    grid::GridWorld world{nullptr, false, 512, 512, nullptr, &DataSetMaterials()};
};

TEST_F(VegetationPlanting, AVisualPlantRepeatsPerPositionAndWorldSeed)
{
    std::vector<std::string> files;
    GetVegetationGameHooks().add_visual_plant = [&files](const VisualPlantRequest& request) {
        files.push_back(request.file);
        return VisualPlantSprite::kGrowing;
    };
    VegetationComponent v;
    MakeVisual(v);
    std::vector<int32_t> ages;
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(InsertVegetationTree(Site(40, 100), v));
        ASSERT_NE(At(40, 102), nullptr);
        ages.push_back(At(40, 102)->GetAge());
        EXPECT_EQ(At(40, 102)->GetColor(), 0xFF30A040u);
        world.CreateCell(40, 102, 0, true);
    }
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], files[1]);
    EXPECT_EQ(files[0].find("$"), std::string::npos);
    EXPECT_EQ(ages[0], ages[1]);

    // With tree_extra_y = 3 and no image the plant's cell goes 3 below, under an empty cell.
    VegetationComponent low;
    MakeVisual(low);
    low.tree_extra_y = 3;
    world.CreateCell(10, 22, Id("sand"), true);
    EXPECT_FALSE(InsertVegetationTree(Site(10, 20), low));
    world.CreateCell(10, 22, 0, true);
    EXPECT_TRUE(InsertVegetationTree(Site(10, 20), low));
    EXPECT_NE(At(10, 23), nullptr);
}

TEST_F(VegetationPlanting, AnImageTreeNeedsGroundUnderItsWholeBaseAndRoomAbove)
{
    // Three columns, two rows; the bottom row has a gap in the middle.
    CachedImageData image(3, 2);
    image.Fill(0xFF208020u);
    image.GetData()[4] = 0;
    VegetationComponent v;
    v.is_real_pixels = true;
    v.tree_material = "sand";
    v.tree_material_id = Id("sand");
    v.tree_extra_y = 0;
    v.mTreeData = &image;
    // Standing at (50, 80): the image covers x 49..51, y 78..79; the bottom row may overlap ground.
    world.CreateCell(49, 79, Id("rock"), true);
    world.CreateCell(51, 79, Id("rock"), true);
    EXPECT_FALSE(InsertVegetationTree(Site(50, 80), v)) << "no ground under the gap";
    world.CreateCell(50, 79, Id("rock"), true);
    world.CreateCell(50, 78, Id("rock"), true);
    EXPECT_FALSE(InsertVegetationTree(Site(50, 80), v)) << "no room above the base";
    world.CreateCell(50, 78, 0, true);
    ASSERT_TRUE(InsertVegetationTree(Site(50, 80), v));
    ASSERT_NE(At(49, 78), nullptr);
    EXPECT_EQ(At(49, 78)->GetMaterial(), Id("sand"));
}

TEST_F(VegetationPlanting, UnknownMaterialsAreLoggedAndTouchNothing)
{
    VegetationComponent v;
    MakeVisual(v);
    v.tree_material = "nope";
    v.tree_material_id = -1;
    TakeLog();
    EXPECT_FALSE(InsertVegetationTree(Site(30, 30), v));
    EXPECT_FALSE(InsertVegetationCeilingPlant(Site(30, 30), v));
    const std::string log = TakeLog();
    EXPECT_NE(log.find("BiomeMaterials::InsertTree(...) couldn't find material: nope"), std::string::npos);
    EXPECT_NE(log.find("BiomeMaterials::InsertCeilingPlant(...) couldn't find material: nope"),
              std::string::npos);
    EXPECT_EQ(At(30, 30), nullptr);
    EXPECT_EQ(At(30, 32), nullptr);

    // A ceiling record that is not visual changes nothing and counts as done.
    VegetationComponent plain;
    MakeVisual(plain);
    plain.is_visual = false;
    EXPECT_TRUE(InsertVegetationCeilingPlant(Site(30, 30), plain));
    EXPECT_EQ(At(30, 30), nullptr);
}

} // namespace
