// Planting one vegetation record: visual plants repeat per position and world seed, image trees need
// room and ground under their whole base, the developer's marks of a tried tree, and records with
// unknown materials touch nothing.

#include "component_framework/entity_manager_templates.h"
#include "component_updators/world_props/vegetation_planting.h"
#include "components/sprites/pixel_sprite_component.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/world/grid_world.h"
#include "physics/cell_bodies/pixel_sprite.h"
#include "procedural_utils/worldgen_tunables.h"
#include "support/data_set_materials.h"
#include "support/data_set_root.h"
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

// While pixel scenes are debugged, a tree that does not fit leaves a lasting text at the cell where it
// failed: red, or green when it only met other cells; with the debugging off nothing is shown.
TEST_F(VegetationPlanting, ATreeThatDoesNotFitSaysWhyWhereItFailedWhileDebugging)
{
    std::vector<VegetationDebugText> shown;
    GetVegetationGameHooks().debug_text = [&shown](const VegetationDebugText& text) {
        shown.push_back(text);
    };
    CachedImageData image(3, 2);
    image.Fill(0xFF208020u);
    image.GetData()[4] = 0;
    VegetationComponent v;
    v.is_real_pixels = true;
    v.tree_material = "sand";
    v.tree_material_id = Id("sand");
    v.tree_extra_y = 0;
    v.mTreeData = &image;
    world.CreateCell(49, 79, Id("rock"), true);
    world.CreateCell(51, 79, Id("rock"), true);
    EXPECT_FALSE(InsertVegetationTree(Site(50, 80), v));
    EXPECT_TRUE(shown.empty()) << "nothing while not debugging";

    worldgen::GetWorldgenTunables().DEBUG_PIXEL_SCENES = true;
    const struct
    {
        const char* what;
        int32_t x, y;
        int32_t fail_x, fail_y;
        const char* text;
        bool green;
    } cases[] = {
        {"no ground under the gap", 50, 80, 50, 79, "tree failed - no bottom", false},
        {"outside the loaded chunk", 600, 80, 599, 78, "tree failed - no world chunk", false},
        {"a cell above the base", 50, 80, 50, 78, "tree failed - found a pixel at", true},
    };
    for (const auto& c : cases) {
        if (c.green) {
            world.CreateCell(50, 79, Id("rock"), true);
            world.CreateCell(50, 78, Id("rock"), true);
        }
        shown.clear();
        EXPECT_FALSE(InsertVegetationTree(Site(c.x, c.y), v)) << c.what;
        ASSERT_EQ(shown.size(), 1u) << c.what;
        EXPECT_EQ(shown[0].text, c.text) << c.what;
        EXPECT_EQ(shown[0].x, c.fail_x) << c.what;
        EXPECT_EQ(shown[0].y, c.fail_y) << c.what;
        EXPECT_EQ(shown[0].g, c.green ? 1.0f : 0.0f) << c.what;
        EXPECT_EQ(shown[0].r, c.green ? 0.0f : 1.0f) << c.what;
    }
    worldgen::GetWorldgenTunables().DEBUG_PIXEL_SCENES = false;
}

// A tree that chunk finishing tried, as it marks it while the trees are debugged: a placed one names its
// image where it stands, in green; one that was not placed shows its image centred on where it would
// have stood, lowered by its visual offset; one without image data shows no picture. Planting itself
// shows nothing of the kind: chunk finishing knows whether a tree waits for its chunks.
TEST_F(VegetationPlanting, ATriedTreeNamesItsImageOrShowsItsPicture)
{
    std::vector<VegetationDebugSprite> pictures;
    GetVegetationGameHooks().debug_sprite = [&pictures](const VegetationDebugSprite& sprite) {
        pictures.push_back(sprite);
    };
    std::vector<VegetationDebugText> shown;
    GetVegetationGameHooks().debug_text = [&shown](const VegetationDebugText& text) {
        shown.push_back(text);
    };
    CachedImageData image(5, 2);
    image.Fill(0xFF208020u);
    VegetationComponent v;
    v.is_real_pixels = true;
    v.tree_material = "sand";
    v.tree_material_id = Id("sand");
    v.tree_extra_y = 0;
    v.visual_offset_y = 3.0f;
    v.tree_image_file = "data/vegetation/test_tree.png";
    v.mTreeData = &image;
    worldgen::GetWorldgenTunables().DEBUG_TREES = true;
    EXPECT_FALSE(InsertVegetationTree(Site(50, 80), v)) << "no ground under it";
    worldgen::GetWorldgenTunables().DEBUG_TREES = false;
    EXPECT_TRUE(pictures.empty());
    EXPECT_TRUE(shown.empty());

    ShowTreeWhileDebugging(Site(50, 80), v, false);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].file, "data/vegetation/test_tree.png");
    EXPECT_EQ(pictures[0].x, 50);
    EXPECT_EQ(pictures[0].y, 83);
    EXPECT_EQ(pictures[0].anchor_x, 2);
    EXPECT_TRUE(shown.empty());

    ShowTreeWhileDebugging(Site(50, 80), v, true);
    EXPECT_EQ(pictures.size(), 1u) << "a placed tree shows no picture";
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "data/vegetation/test_tree.png");
    EXPECT_EQ(shown[0].x, 50);
    EXPECT_EQ(shown[0].y, 80);
    EXPECT_EQ(shown[0].g, 1.0f);
    EXPECT_EQ(shown[0].r, 0.0f);

    v.mTreeData = nullptr;
    ShowTreeWhileDebugging(Site(200, 80), v, false);
    EXPECT_EQ(pictures.size(), 1u);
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

// A planted tree's pixel sprite keeps the component's default: pixels that land on cells are cleaned off
// what it releases, so cutting the tree never writes over the ground round its buried foot.
TEST(VegetationTreeEntity, ATreesPixelSpriteCleansThePixelsOverlappingCells)
{
    DataSetRoot root;
    InitEntitySystem(false);
    grid::GridWorld world{nullptr, false, 512, 512, nullptr, &DataSetMaterials()};
    world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
    ZEF::Entity* tree = CreateTreeEntity(world, "data/vegetation/tree_1.png", 4, 8, 100.0f, 100.0f, "wood",
                                         "data/entities/vegetation/tree_entity.xml");
    ASSERT_NE(tree, nullptr);
    auto* sprite = GetGlobalEntityManager()->GetFirstComponent<PixelSpriteComponent>(tree);
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->mPixelSprite, nullptr);
    EXPECT_TRUE(sprite->mPixelSprite->mCleanOverlappingPixels);
    GetGlobalEntityManager()->DestroyAllEntities();
    ZEF::FlushDeferredComponentDeletes();
}

} // namespace
