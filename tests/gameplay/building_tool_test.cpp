// The building tool: where an aim point places, how the rotation steps wrap, which materials the stamp
// writes (and which it refuses without spending a use), and a preview destroyed elsewhere made anew.

#include "component_framework/entity_manager_templates.h"
#include "component_updators/world_props/building_ui_system.h"
#include "components/items/item_component.h"
#include "components/player/controls_component.h"
#include "components/sprites/sprite_component.h"
#include "game_utils/actionscript/sprite.h"
#include "grid/cells/cell.h"
#include "physics_systems_fixture.h"
#include "vector2_compare.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(BuildingPlacement, AimPointsSnapToFourPixelsTowardZeroOrRoundWhenFine)
{
    const struct
    {
        float x, y;
        bool fine;
        float px, py;
    } cases[] = {{-5.7f, 9.9f, false, -4.0f, 8.0f},
                 {2.5f, -2.5f, true, 3.0f, -3.0f},
                 {7.99f, -7.99f, false, 4.0f, -4.0f},
                 {-0.4f, 0.5f, true, -0.0f, 1.0f}};
    for (const auto& c : cases) {
        const kuvo::math::CVector2<float> at = BuildingPlacement({c.x, c.y}, c.fine);
        EXPECT_FLOAT_EQ(at.x, c.px) << c.x;
        EXPECT_FLOAT_EQ(at.y, c.py) << c.y;
    }
}

TEST(BuildingPlacement, RotationStepsWrapAtBothEnds)
{
    EXPECT_EQ(NextBuildingRotation(7, 1), 0);
    EXPECT_EQ(NextBuildingRotation(0, -1), 7);
    EXPECT_EQ(NextBuildingRotation(3, 0), 3);
}

class BuildingToolTest : public PhysicsSystemsFixture
{
protected:
    void SetUp() override
    {
        PhysicsSystemsFixture::SetUp();
        mSystem = std::make_unique<BuildingUISystem>(GetGlobalEventManager(), mEntities.get());
        mSystem->InitSelf();
    }
    void TearDown() override
    {
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        mSystem.reset();
        PhysicsSystemsFixture::TearDown();
    }
    int32_t Count(const std::string& material, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        int32_t n = 0;
        for (int32_t y = y0; y <= y1; ++y) {
            for (int32_t x = x0; x <= x1; ++x) {
                grid::ICell* cell = mWorld->GetChunkMap()->GetCell(x, y);
                n += cell && cell->GetMaterial() == Material(material) ? 1 : 0;
            }
        }
        return n;
    }

    std::unique_ptr<BuildingUISystem> mSystem;
};

TEST_F(BuildingToolTest, TheStampWritesOpaquePixelsInTheirColoursMakesABodyOfASolidAndRefusesUnknownMaterials)
{
    as::SpriteImage image(3, 2);
    for (int32_t x = 0; x < 3; ++x) {
        image[x][0] = 0xff000000u;
        image[x][1] = 0x00ffffffu; // transparent
    }
    image[0][0] = 0xff123456u;
    image[1][1] = 0x80000000u;
    EXPECT_TRUE(StampCellsFromImage(100, 50, image, "wood_player"));
    EXPECT_EQ(Count("wood_player", 99, 49, 103, 52), 4);
    EXPECT_EQ(Count("wood_player", 100, 51, 100, 51), 0);
    EXPECT_EQ(Count("wood_player", 101, 51, 101, 51), 1);
    // The stamped cells wear their pixels' colours.
    ASSERT_NE(mWorld->GetChunkMap()->GetCell(100, 50), nullptr);
    EXPECT_EQ(mWorld->GetChunkMap()->GetCell(100, 50)->GetColor(), 0xff123456u);
    EXPECT_EQ(mWorld->GetChunkMap()->GetCell(101, 51)->GetColor(), 0x80000000u);

    EXPECT_FALSE(StampCellsFromImage(200, 50, image, "no_such_material"));
    const int32_t bodies_before = mBodies->GetPhysicsWorld().GetWorld()->GetBodyCount();
    EXPECT_TRUE(StampCellsFromImage(200, 50, image, "wood"));
    EXPECT_EQ(Count("wood", 199, 49, 203, 52), 4);
    EXPECT_EQ(mBodies->GetPhysicsWorld().GetWorld()->GetBodyCount(), bodies_before + 1);
    EXPECT_NE(TakeLog().find("couldn't find material: no_such_material"), std::string::npos);
}

TEST_F(BuildingToolTest, APreviewDestroyedElsewhereIsMadeAnew)
{
    ZEF::Entity* holder = mEntities->CreateEntity();
    mEntities->AddComponent(holder, new ControlsComponent(), true);
    ZEF::Entity* tool = mEntities->CreateEntity();
    holder->AddChild(tool);
    auto* building = new BuildingUIComponent();
    building->building_type = BUILDINGUI_TYPE::INSERT_ENTITY;
    building->entity_filenames = "data/entities/props/plate_gate_opener.xml";
    mEntities->AddComponent(tool, building, true);
    HandBuffer<BuildingUIComponent>(*mSystem);
    mSystem->UpdateComponent(tool, building);
    ZEF::Entity* first = building->mPlacedObject;
    ASSERT_NE(first, nullptr);
    const int32_t first_id = first->mId;
    mEntities->DestroyEntity(first);
    mSystem->UpdateComponent(tool, building);
    ASSERT_NE(building->mPlacedObject, nullptr);
    EXPECT_NE(building->mPlacedObject->mId, first_id);
    // Switched off, the tool lets its preview go.
    ZEF::Entity* second = building->mPlacedObject;
    building->SetEnabled(tool, false);
    EXPECT_EQ(building->mPlacedObject, nullptr);
    EXPECT_TRUE(second->IsKilled());
}

// A plank turned a quarter in four steps: each new step is rasterised at its own angle (the sprite is
// turned before the image is taken), the image is centred on the aim point by half its size, and the
// stamp lands where the blit target shows it, one right and two down at the quarter turn.
TEST_F(BuildingToolTest, ARotatedPlankIsCachedAtItsAngleCentredAndStampedWhereItIsShown)
{
    int32_t frame = 100;
    GetPhysicsContext().game_frame = &frame;
    ZEF::Entity* holder = mEntities->CreateEntity();
    auto* controls = new ControlsComponent();
    controls->mMousePosition = {100.0f, 100.0f};
    mEntities->AddComponent(holder, controls, true);
    ZEF::Entity* tool = mEntities->CreateEntity();
    holder->AddChild(tool);
    auto* item = new ItemComponent();
    item->uses_remaining = 5;
    mEntities->AddComponent(tool, item, true);
    auto* building = new BuildingUIComponent();
    building->entity_filenames = "data/entities/items/building_plank_preview.xml";
    mEntities->AddComponent(tool, building, true);
    HandBuffer<BuildingUIComponent>(*mSystem);
    mSystem->UpdateComponent(tool, building);
    ASSERT_NE(building->mPlacedObject, nullptr);
    // The sprite system is not running: the two sprites get a 12 x 3 opaque plank by hand.
    std::vector<SpriteComponent*> sprites;
    ZEF::ComponentIterator<SpriteComponent> walk =
        mEntities->GetComponentIterator<SpriteComponent>(building->mPlacedObject);
    while (SpriteComponent* sprite = walk.Next()) {
        sprite->mSprite = new as::Sprite();
        sprite->AddAutoDeleter(sprite->mSprite);
        auto plank = std::make_shared<as::SpriteImage>(12, 3);
        plank->Fill(0xff2050a0u);
        sprite->mSprite->image_data = plank;
        sprite->mSprite->texture_size = {12.0f, 3.0f};
        sprite->mSprite->centre_offset = {sprite->offset_x, sprite->offset_y};
        sprites.push_back(sprite);
    }
    ASSERT_EQ(sprites.size(), 2u);
    for (int32_t step = 1; step <= 4; ++step) {
        ++frame;
        controls->mButtonDownTransformRight = true;
        controls->mButtonFrameTransformRight = frame;
        mSystem->UpdateComponent(tool, building);
    }
    controls->mButtonDownTransformRight = false;
    ASSERT_EQ(building->mRotations, 4);
    const auto found = mSystem->GetImageCache().find("data/entities/items/building_plank.png::4");
    ASSERT_NE(found, mSystem->GetImageCache().end());
    const BuildingUIStampImage& quarter = found->second;
    EXPECT_LT(quarter.width, quarter.height) << "the plank stands upright at the quarter turn";
    EXPECT_FLOAT_EQ(quarter.offset_x, -quarter.width / 2.0f);
    EXPECT_FLOAT_EQ(quarter.offset_y, -quarter.height / 2.0f);
    const int32_t x = static_cast<int32_t>(100.0f + quarter.offset_x) + 1;
    const int32_t y = static_cast<int32_t>(100.0f + quarter.offset_y) + 2;
    const as::Sprite& shown = *sprites[1]->mSprite;
    EXPECT_FLOAT_EQ(shown.xform.position.x, static_cast<float>(x));
    EXPECT_FLOAT_EQ(shown.xform.position.y, static_cast<float>(y));
    EXPECT_FLOAT_EQ(shown.xform.rotation.ex.x, 1.0f) << "the blit target is not turned again";

    ++frame;
    controls->mButtonDownFire = true;
    controls->mButtonFrameFire = frame;
    mSystem->UpdateComponent(tool, building);
    const int32_t stamped = Count("wood_player", 80, 80, 120, 120);
    EXPECT_GT(stamped, 0);
    EXPECT_EQ(Count("wood_player", x, y, x + quarter.width - 1, y + quarter.height - 1), stamped)
        << "every stamped cell lies under the image shown";
    EXPECT_EQ(item->uses_remaining, 4);
    GetPhysicsContext().game_frame = nullptr;
}

// The tool's system takes one mouse listener from the game on its first update and lets it go with
// itself; without a maker installed it takes none.
TEST_F(BuildingToolTest, TheSystemHoldsOneMouseListenerFromItsFirstUpdateUntilItGoes)
{
    int made = 0;
    int released = 0;
    GetBuildingUIHooks().make_mouse_listener = [&]() -> std::shared_ptr<void> {
        ++made;
        return std::shared_ptr<void>(new int(0), [&](void* p) {
            ++released;
            delete static_cast<int*>(p);
        });
    };
    ZEF::Entity* holder = mEntities->CreateEntity();
    mEntities->AddComponent(holder, new ControlsComponent(), true);
    ZEF::Entity* tool = mEntities->CreateEntity();
    holder->AddChild(tool);
    mEntities->AddComponent(tool, new BuildingUIComponent(), true);
    HandBuffer<BuildingUIComponent>(*mSystem);
    EXPECT_EQ(made, 0) << "made on the main thread's first update, not with the system";
    for (int frame = 0; frame < 3; ++frame) {
        mSystem->Update(1.0f / 60.0f);
    }
    EXPECT_EQ(made, 1);
    mEntities->DestroyAllEntities();
    ZEF::FlushDeferredComponentDeletes();
    mSystem.reset();
    EXPECT_EQ(released, 1);
    GetBuildingUIHooks() = {};
}

} // namespace
