// Vegetation sprites as the game makes them for the cell world: grown into the plant layer, their
// growth animation following the cell's age, released with a fade, and the hold between sprite and
// cell undone from either side.
#include "as/as_test_support.h"
#include "component_updators/world_props/vegetation_sprites.h"
#include "game_utils/tween/tween.h"
#include "gameplay_utils/sprites/world_sprites.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/world/grid_world.h"
#include "support/data_set_materials.h"
#include "support/log_capture.h"
#include "utils/random/random_stream.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace {

const char* const kSprout = R"(<Sprite filename="plants/sprout.png" offset_x="2" offset_y="8"
    default_animation="vegetation_growth">
  <RectAnimation name="vegetation_growth" frame_count="4" frame_width="5" frame_height="8"
    frames_per_row="4" frame_wait="0.5" loop="0" />
</Sprite>)";
const char* const kStill = R"(<Sprite filename="plants/still.png" default_animation="sway">
  <RectAnimation name="sway" frame_count="2" frame_width="5" frame_height="8" frames_per_row="2" />
</Sprite>)";

std::string ReadDataFile(const std::string& relative)
{
    std::ifstream in(std::string(TOLVEK_DATA_DIR) + "/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Our fungus material in a small world, the plant layer in a sprite container, the hooks on the layer.
class VegetationSprites : public LogCapture
{
protected:
    VegetationSprites()
    {
        DataSetMaterials();
        platform.WriteFile("plants/sprout.xml", kSprout);
        platform.WriteFile("plants/still.xml", kStill);
        platform.WriteFile("data/vegetation/mushroom.xml", ReadDataFile("vegetation/mushroom.xml"));
        world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
        cell = static_cast<grid::CLiquidCell*>(
            world.CreateCell(12, 34, DataSetMaterials().GetType("fungi"), true));
        layer = new as::Sprite();
        container.AddChild(layer);
    }
    ~VegetationSprites() override
    {
        UpdateAllTweens(10.0f);
        container.RemoveAllEventListeners();
        GridChunk* chunk = world.GetChunkMap()->FindChunk(0, 0);
        for (int i = 0; i < chunk->GetSize(); ++i) {
            delete chunk->GetData()[i];
            chunk->GetData()[i] = nullptr;
        }
    }

    VegetationSprite* Grow(const std::string& file)
    {
        auto* sprite = static_cast<VegetationSprite*>(hooks.GrowSprite(cell, file, 12, 34));
        cell->SetAttachedSprite(sprite);
        return sprite;
    }

    as_test::TestPlatform platform;
    grid::GridWorld world{nullptr, false, 64, 64, nullptr, &DataSetMaterials()};
    grid::CLiquidCell* cell = nullptr;
    as::Sprite container;
    as::Sprite* layer = nullptr;
    VegetationSpriteHooks hooks{[this] { return layer; }};
};

TEST_F(VegetationSprites, AGrownSpriteHangsAtItsCellAndFollowsTheCellsAge)
{
    VegetationSprite* sprite = Grow("plants/sprout.xml");
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(layer->GetChildren().size(), 1u);
    EXPECT_EQ(layer->GetChildren()[0], sprite);
    EXPECT_FLOAT_EQ(sprite->GetX(), 12.0f);
    EXPECT_FLOAT_EQ(sprite->GetY(), 34.0f);
    EXPECT_TRUE(sprite->IsGrowing());
    EXPECT_EQ(sprite->GetHoldingCell(), cell);

    // Our fungus grows over 600 frames: half-way is c = 11.5 of four frames.
    cell->SetAge(300);
    sprite->Update(1.0f / 60.0f);
    EXPECT_EQ(sprite->current_frame, 1);
    EXPECT_NEAR(sprite->blend, 0.5f, 1e-4f);
    cell->SetAge(6000);
    sprite->Update(5.0f);
    EXPECT_EQ(sprite->current_frame, 3);
    EXPECT_FLOAT_EQ(sprite->blend, 0.0f);
    cell->SetAge(0);
    sprite->Update(5.0f);
    EXPECT_EQ(sprite->current_frame, 0) << "the cell's age, not the animation's clock";
    hooks.ReleaseSprite(sprite);
    cell->SetAge(600);
    sprite->Update(0.0f);
    EXPECT_EQ(sprite->current_frame, 0) << "a released sprite no longer grows";
}

TEST_F(VegetationSprites, ASpriteWithoutTheGrowthAnimationHangsStill)
{
    VegetationSprite* sprite = Grow("plants/still.xml");
    EXPECT_FALSE(sprite->IsGrowing());
    cell->SetAge(600);
    sprite->Update(0.0f);
    EXPECT_EQ(sprite->current_frame, 0);
    EXPECT_EQ(layer->GetChildren().size(), 1u);
}

TEST_F(VegetationSprites, OurFungusGrowsAMushroom)
{
    const grid::CellData* fungus = cell->GetCellData();
    EXPECT_GT(fungus->vegetation_full_lifetime_growth, 0);
    VegetationSprite* sprite = Grow(fungus->vegetation_sprite);
    EXPECT_TRUE(sprite->IsGrowing());
    ASSERT_NE(sprite->current_rect_animation, nullptr);
    EXPECT_GE(sprite->current_rect_animation->frame_count, 2);
}

TEST_F(VegetationSprites, NoPlantLayerGrowsNothing)
{
    layer = nullptr;
    EXPECT_EQ(hooks.GrowSprite(cell, "plants/sprout.xml", 1, 2), nullptr);
}

// The fade's turn comes from a random stream of its own: the stream current where the cell let go (the
// cell world's, a system's) draws nothing for it.
TEST_F(VegetationSprites, AReleasedSpriteLetsGoOfItsCellFadesTipsOverAndGoes)
{
    VegetationSprite* sprite = Grow("plants/sprout.xml");
    kuvo::RandomStream caller = kuvo::MakeRandomStream(5, "caller");
    const kuvo::RandomStream before = caller;
    {
        kuvo::ScopedRandomStream current(&caller);
        hooks.ReleaseSprite(sprite);
    }
    EXPECT_EQ(caller.fast, before.fast);
    EXPECT_EQ(caller.park_miller, before.park_miller);
    EXPECT_EQ(sprite->GetHoldingCell(), nullptr);
    UpdateAllTweens(0.5f);
    ASSERT_EQ(layer->GetChildren().size(), 1u);
    EXPECT_FLOAT_EQ(sprite->GetAlpha(), 0.0f);
    const float turned = std::fabs(sprite->GetRotation());
    EXPECT_GE(turned, 1.45f - 1e-4f);
    EXPECT_LE(turned, 1.75f + 1e-4f);
    UpdateAllTweens(1.6f);
    EXPECT_TRUE(layer->GetChildren().empty()) << "removed two seconds after the release";
}

// The world's sprites may go before its cells (the rendering is dropped first).
TEST_F(VegetationSprites, ASpriteDeletedFirstClearsItsCellsHold)
{
    VegetationSprite* sprite = Grow("plants/sprout.xml");
    ASSERT_EQ(cell->GetAttachedSprite(), sprite);
    delete sprite;
    EXPECT_EQ(cell->GetAttachedSprite(), nullptr);
    EXPECT_TRUE(layer->GetChildren().empty());
}

// This world has no vegetation sprites installed, so a cell's release never reaches the sprite, as a
// release queued by an update area's pass does not until its replay: the sprite must not read the cell
// that let go, nor clear the hold of the new cell made in its place.
TEST_F(VegetationSprites, ASpriteWhoseCellLetGoReadsNothingOfIt)
{
    VegetationSprite* sprite = Grow("plants/sprout.xml");
    sprite->Update(0.0f);
    auto* next =
        static_cast<grid::CLiquidCell*>(world.CreateCell(12, 34, DataSetMaterials().GetType("fungi"), true));
    EXPECT_EQ(sprite->GetHoldingCell(), nullptr);
    as::Sprite own;
    next->SetAttachedSprite(&own);
    next->SetAge(600);
    sprite->Update(0.0f);
    EXPECT_EQ(sprite->current_frame, 0) << "no growth from the new cell";
    delete sprite;
    EXPECT_EQ(next->GetAttachedSprite(), &own);
    next->SetAttachedSprite(nullptr);
}

} // namespace
