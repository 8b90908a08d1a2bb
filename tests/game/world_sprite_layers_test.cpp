// The world's sprite places as the running game fills them: entity sprites in the render list, sprite
// particles in the particle and back layers, pixel-scene backgrounds, visual plants growing on their
// cells, and the pixel-sprite list; all of them advanced by the world step.

#include "as/as_test_support.h"
#include "component_framework/component_buffer.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_updators/sprites/sprite_particle_emitter_system.h"
#include "component_updators/sprites/sprite_system.h"
#include "component_updators/world_props/vegetation_sprites.h"
#include "game/application/world/world_sprite_layers.h"
#include "game_utils/actionscript/particles.h"
#include "game_utils/tween/tween.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/sprites/sprite_layers.h"
#include "gameplay_utils/sprites/sprite_render_list.h"
#include "gameplay_utils/sprites/world_sprites.h"
#include "physics/cell_bodies/pixel_sprite.h"
#include "render/fixture_world.h"
#include "support/data_set_root.h"
#include "support/log_capture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

using ZEF::Entity;

constexpr float kFrame = 1.0f / 60.0f;
constexpr char kFlower[] = "data/vegetation/flower.xml"; // four growth frames of 0.5 s, offset (2, 8)

class WorldSpriteLayersTest : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        InitEntitySystem(false);
        // A recording graphics device, reading the data set's files.
        mPlatform = std::make_unique<as_test::TestPlatform>();
        mRoot = std::make_unique<DataSetRoot>();
        GetPhysicsContext() = PhysicsContext();
        GetPhysicsContext().game_frame = &mFrame;
        mLayers = std::make_unique<WorldSpriteLayers>(mContainer, mSpecial, mList, mParticles, mTop);
        GetSpriteLayers() = SpriteLayers();
        mLayers->Fill(GetSpriteLayers());
        // Where the world frame puts the particle layer.
        mList.Add(&mParticles, -0.1f);
        mEntities = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
    }
    void TearDown() override
    {
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        mEntities.reset();
        GetSpriteLayers() = SpriteLayers();
        GetPhysicsContext() = PhysicsContext();
        mLayers.reset();
        mParticles.ClearParticles();
        mRoot.reset();
        mPlatform.reset();
        // Their profiling scopes end on the program's own platform.
        mSprites.reset();
        mEmitters.reset();
        LogCapture::TearDown();
    }
    Entity* EntityAt(float x, float y)
    {
        Entity* entity = mEntities->CreateEntity();
        entity->SetPosition({x, y});
        return entity;
    }
    bool Holds(const as::Sprite& layer, const as::Sprite* sprite) const
    {
        for (const auto* child : layer.GetChildren()) {
            if (child == sprite) {
                return true;
            }
        }
        return false;
    }

    int32_t mFrame = 0;
    std::unique_ptr<as_test::TestPlatform> mPlatform;
    std::unique_ptr<DataSetRoot> mRoot;
    as::Sprite mContainer;
    as::Sprite mSpecial;
    as::Sprite mTop;
    SpriteRenderList mList;
    ParticleEffects mParticles;
    std::unique_ptr<WorldSpriteLayers> mLayers;
    std::unique_ptr<ZEF::EntityManager> mEntities;
    std::unique_ptr<SpriteSystem> mSprites;
    std::unique_ptr<SpriteParticleEmitterSystem> mEmitters;
};

TEST_F(WorldSpriteLayersTest, EntitySpriteLandsInTheRenderListAndPlaysWithTheWorldStep)
{
    mSprites = std::make_unique<SpriteSystem>(GetGlobalEventManager(), mEntities.get());
    mSprites->InitSelf();
    auto* component = new SpriteComponent();
    component->image_file = kFlower;
    component->z_index = 0.5f;
    mEntities->AddComponent(EntityAt(10.0f, 20.0f), component, true);

    auto* sprite = dynamic_cast<ShadedSprite*>(component->mSprite);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->keep, 1); // the list's entry picks its program
    EXPECT_EQ(component->mRenderList, &mList);
    const auto& entries = mList.GetEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.back().sprite, sprite);
    EXPECT_FLOAT_EQ(entries.back().depth, 0.5f);

    EXPECT_EQ(sprite->current_frame, 0);
    mLayers->Update(0.55f);
    EXPECT_EQ(sprite->current_frame, 1);
    mEntities->DestroyAllEntities();
    ZEF::FlushDeferredComponentDeletes();
    EXPECT_EQ(mList.GetEntries().size(), 1u);
}

TEST_F(WorldSpriteLayersTest, SpriteParticlesShowInTheirLayerAndEndThroughTheWorldStep)
{
    mEmitters = std::make_unique<SpriteParticleEmitterSystem>(GetGlobalEventManager(), mEntities.get());
    mEmitters->InitSelf();
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "back layer" : "particle layer");
        auto* emitter = new SpriteParticleEmitterComponent();
        emitter->sprite_file = "data/entities/props/ember.png";
        emitter->lifetime = 0.1f;
        emitter->render_back = back;
        // Emissive has no layer of its own yet: the particle shows where a plain one would.
        emitter->emissive = true;
        Entity* entity = EntityAt(5.0f, 5.0f);
        mEntities->AddComponent(entity, emitter, true);
        CParticle* particle = mEmitters->EmitParticle(entity, emitter);
        ASSERT_NE(particle, nullptr);
        EXPECT_TRUE(Holds(back ? *mLayers->GetBackLayer() : mParticles, particle->sprite));
        ASSERT_EQ(mParticles.GetParticles().size(), 1u);

        mLayers->Update(0.2f);
        EXPECT_TRUE(mParticles.GetParticles().empty());
        EXPECT_TRUE(mParticles.GetChildren().empty());
        EXPECT_TRUE(mLayers->GetBackLayer()->GetChildren().empty());
    }
}

TEST_F(WorldSpriteLayersTest, SceneBackgroundsGoToTheirContainers)
{
    mLayers->AddSceneBackground({"data/vegetation/flower.png", 100, 200, true});
    as::Sprite* placed = mLayers->GetBackgroundLayer()->GetChildByName(kSpecialBackgroundName, false);
    ASSERT_NE(placed, nullptr);
    EXPECT_FLOAT_EQ(placed->GetX(), 100.0f);
    EXPECT_FLOAT_EQ(placed->GetY(), 200.0f);
    EXPECT_NE(dynamic_cast<ShadedSprite*>(placed), nullptr);

    // A listed image is added once per file and position.
    mPlatform->graphics.texture_sizes["data/vegetation/vine.png"] = {8, 16};
    mLayers->AddSceneBackground({"data/vegetation/vine.png", 7, 8, false});
    mLayers->AddSceneBackground({"data/vegetation/vine.png", 7, 8, false});
    mLayers->AddSceneBackground({"data/vegetation/vine.png", 7, 9, false});
    ASSERT_EQ(mSpecial.GetChildren().size(), 2u);
    EXPECT_NE(mSpecial.GetChildByName("data/vegetation/vine.png7.8", false), nullptr);
    // A fractional height is a place of its own and is kept as it is.
    mLayers->AddSceneBackground({"data/vegetation/vine.png", 7, 8.5f, false});
    as::Sprite* between = mSpecial.GetChildByName("data/vegetation/vine.png7.8.5", false);
    ASSERT_NE(between, nullptr);
    EXPECT_FLOAT_EQ(between->GetY(), 8.5f);
    ASSERT_EQ(mSpecial.GetChildren().size(), 3u);

    // A listed image that cannot be loaded is not added.
    mLayers->AddSceneBackground({"data/vegetation/no_such_picture.png", 7, 8, false});
    EXPECT_EQ(mSpecial.GetChildren().size(), 3u);
    EXPECT_TRUE(mContainer.GetChildByName("background", false) == mLayers->GetBackgroundLayer());
}

TEST_F(WorldSpriteLayersTest, ATreeDebugPictureHangsInTheTopLayerCentredOnItsPlace)
{
    mLayers->AddTreeDebugPicture({"data/vegetation/tree_1.png", 100, 203, 55});
    ASSERT_EQ(mTop.GetChildren().size(), 1u);
    auto* picture = dynamic_cast<ShadedSprite*>(mTop.GetChildren()[0]);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetFilename(), "data/vegetation/tree_1.png");
    EXPECT_FLOAT_EQ(picture->GetX(), 100.0f);
    EXPECT_FLOAT_EQ(picture->GetY(), 203.0f);
    EXPECT_FLOAT_EQ(picture->centre_offset.x, 55.0f);
    EXPECT_FLOAT_EQ(picture->centre_offset.y, 0.0f);
    EXPECT_TRUE(mLayers->GetBackgroundLayer()->GetChildren().empty());
}

TEST_F(WorldSpriteLayersTest, SavedSceneBackgroundsComeBackWhereTheyWere)
{
    mLayers->AddSceneBackground({"data/vegetation/flower.png", 100, 200, true});
    // Only a sprite named exactly so is a scene background.
    as::Sprite* other = CreateShadedSprite("data/vegetation/vine.png", 0, 0);
    other->SetName(std::string(kSpecialBackgroundName) + "_2");
    mLayers->GetBackgroundLayer()->AddChild(other);
    std::vector<SpecialBackground> saved = mLayers->CollectSpecialBackgrounds();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].file, "data/vegetation/flower.png");
    EXPECT_FLOAT_EQ(saved[0].x, 100.0f);
    EXPECT_FLOAT_EQ(saved[0].y, 200.0f);

    // A continued world: a fresh set of layers takes the list and empties it.
    as::Sprite container;
    as::Sprite special;
    as::Sprite top;
    WorldSpriteLayers continued(container, special, mList, mParticles, top);
    continued.PlaceSpecialBackgrounds(saved);
    EXPECT_TRUE(saved.empty());
    as::Sprite* placed = continued.GetBackgroundLayer()->GetChildByName(kSpecialBackgroundName, false);
    ASSERT_NE(placed, nullptr);
    EXPECT_FLOAT_EQ(placed->GetX(), 100.0f);
    EXPECT_FLOAT_EQ(placed->GetY(), 200.0f);
    EXPECT_EQ(continued.CollectSpecialBackgrounds().size(), 1u);
}

TEST_F(WorldSpriteLayersTest, VisualPlantGrowsWithItsCellAndGoesWithIt)
{
    render_test::FixtureWorld world(64, 64);
    grid::ICell* ground = world.Put(10, 31, "soil");
    ASSERT_NE(ground, nullptr);
    grid::ICell* seed = world.Put(10, 30, "soil");
    ASSERT_NE(seed, nullptr);
    VisualPlantRequest request;
    request.file = kFlower;
    request.x = 10.0f;
    request.y = 30.0f;
    request.cell = seed;
    EXPECT_EQ(mLayers->AddVisualPlant(request), VisualPlantSprite::kGrowing);
    ASSERT_EQ(mLayers->GetBackgroundLayer()->GetChildren().size(), 1u);
    auto* plant = dynamic_cast<VegetationSprite*>(mLayers->GetBackgroundLayer()->GetChildren()[0]);
    ASSERT_NE(plant, nullptr);
    EXPECT_FLOAT_EQ(plant->GetX(), 10.0f);
    EXPECT_FLOAT_EQ(plant->centre_offset.y, 8.0f); // the file's own offset wins over the request's

    // Soil grows fully in 10000 frames: a quarter of that is 5.75 units of 23, into the fade to frame 1.
    seed->SetAge(2500);
    mLayers->Update(kFrame);
    EXPECT_EQ(plant->current_frame, 0);
    EXPECT_NEAR(plant->blend, 0.75f, 1e-3f);
    seed->SetAge(10000);
    mLayers->Update(kFrame);
    EXPECT_EQ(plant->current_frame, 3);
    EXPECT_FLOAT_EQ(plant->blend, 0.0f);
    EXPECT_FALSE(plant->dead);

    // Another cell in its place (whatever its address): the plant goes.
    world.Put(10, 30, "sand");
    mLayers->Update(kFrame);
    EXPECT_TRUE(plant->dead);
}

// The layer's dead children go as its draw lets them go.
void DropDeadPlants(as::Sprite& layer)
{
    const std::vector<as::DisplayObjectContainer*> children = layer.GetChildren();
    for (as::DisplayObjectContainer* child : children) {
        auto* sprite = dynamic_cast<as::Sprite*>(child);
        if (sprite != nullptr && sprite->dead) {
            layer.RemoveChild(sprite);
            delete sprite;
        }
    }
}

// A planted flower on a powder cell of the plant layer's world, with the world's vegetation sprites
// on that layer; returns the cell and its flower.
std::pair<grid::CLiquidCell*, VegetationSprite*>
PlantFlower(WorldSpriteLayers& layers, render_test::FixtureWorld& world, int32_t x, const char* material)
{
    world.Put(x, 31, "soil");
    auto* seed = static_cast<grid::CLiquidCell*>(world.Put(x, 30, material));
    VisualPlantRequest request;
    request.file = kFlower;
    request.x = static_cast<float>(x);
    request.y = 30.0f;
    request.cell = seed;
    layers.AddVisualPlant(request);
    return {seed, dynamic_cast<VegetationSprite*>(layers.GetBackgroundLayer()->GetChildren().back())};
}

// The flowering soil's cell holds its planted flower as a grown vegetation sprite is held: its own
// vegetation grows no second flower on it; the flower moves with its cell, still held and growing;
// and a cell that goes in a world without vegetation sprites (whose release never reaches the sprite)
// is not taken for the new cell made at its place, likely at its address.
TEST_F(WorldSpriteLayersTest, AVisualPlantIsHeldByItsCell)
{
    render_test::FixtureWorld world(64, 64);
    as::Sprite& layer = *mLayers->GetBackgroundLayer();
    const auto plant_on = [&](int32_t x) { return PlantFlower(*mLayers, world, x, "flowering_soil"); };
    world.world.SetVegetationSprites(std::make_unique<VegetationSpriteHooks>([&layer] { return &layer; }));
    auto [seed, plant] = plant_on(10);
    ASSERT_NE(plant, nullptr);
    EXPECT_EQ(seed->GetAttachedSprite(), plant);
    EXPECT_EQ(plant->GetHoldingCell(), seed);
    world.world.GrowVegetation(seed, 10, 30);
    EXPECT_EQ(layer.GetChildren().size(), 1u) << "no second flower";

    grid::IntPoint at{10, 30};
    seed->MoveTo(&world.world, world.world.GetChunkMap(), at, 11, 30);
    seed->SetAge(10000);
    mLayers->Update(kFrame);
    EXPECT_FALSE(plant->dead);
    EXPECT_FLOAT_EQ(plant->GetX(), 11.0f);
    EXPECT_FLOAT_EQ(plant->GetY(), 30.0f);
    EXPECT_EQ(plant->current_frame, 3) << "still growing with its cell";
    EXPECT_EQ(seed->GetAttachedSprite(), plant);

    world.world.SetVegetationSprites(nullptr);
    auto [gone, orphan] = plant_on(20);
    ASSERT_NE(orphan, nullptr);
    auto* next = static_cast<grid::CLiquidCell*>(world.Put(20, 30, "flowering_soil"));
    EXPECT_EQ(orphan->GetHoldingCell(), nullptr);
    as::Sprite own;
    next->SetAttachedSprite(&own);
    mLayers->Update(kFrame);
    EXPECT_TRUE(orphan->dead) << "the new cell is not the plant's";
    DropDeadPlants(layer);
    EXPECT_EQ(next->GetAttachedSprite(), &own);
    next->SetAttachedSprite(nullptr);
}

// A planted flower whose cell changes material or goes fades out, tips over and is removed two seconds
// later, as a grown one does, whatever powder holds it.
TEST_F(WorldSpriteLayersTest, AVisualPlantWhoseCellLetsGoFadesOut)
{
    render_test::FixtureWorld world(64, 64);
    as::Sprite& layer = *mLayers->GetBackgroundLayer();
    world.world.SetVegetationSprites(std::make_unique<VegetationSpriteHooks>([&layer] { return &layer; }));
    const struct
    {
        const char* what;
        const char* material;
        bool destroyed;
    } cases[] = {
        {"plain soil changed", "soil", false},
        {"plain soil destroyed", "soil", true},
        {"flowering soil changed", "flowering_soil", false},
        {"flowering soil destroyed", "flowering_soil", true},
    };
    for (const auto& c : cases) {
        auto [seed, plant] = PlantFlower(*mLayers, world, 10, c.material);
        ASSERT_NE(plant, nullptr) << c.what;
        if (c.destroyed) {
            world.Put(10, 30, "sand");
        } else {
            seed->SetCellData(render_test::Materials().GetCellData(render_test::Materials().GetType("sand")),
                              10, 30);
        }
        EXPECT_EQ(plant->GetHoldingCell(), nullptr) << c.what;
        mLayers->Update(kFrame);
        EXPECT_FALSE(plant->dead) << c.what << ": it fades, it does not vanish";
        UpdateAllTweens(0.5f);
        ASSERT_EQ(layer.GetChildren().size(), 1u) << c.what;
        EXPECT_FLOAT_EQ(plant->GetAlpha(), 0.0f) << c.what;
        EXPECT_GE(std::fabs(plant->GetRotation()), 1.45f - 1e-4f) << c.what;
        UpdateAllTweens(1.6f);
        EXPECT_TRUE(layer.GetChildren().empty()) << c.what << ": removed two seconds after";
        world.Put(10, 30, "sand");
    }
}

TEST_F(WorldSpriteLayersTest, PixelSpritesAreListedOnceAndLeaveWithTheirOwners)
{
    auto owned = std::make_unique<PixelSprite>();
    PixelSprite* sprite = owned.get();
    GetPixelSpriteHooks().remove = [this](PixelSprite* s) { return mLayers->RemovePixelSprite(s); };
    mLayers->AddPixelSprite(sprite);
    mLayers->AddPixelSprite(sprite);
    EXPECT_EQ(mLayers->GetPixelSprites().size(), 1u);
    EXPECT_EQ(mLayers->GetBackgroundLayer()->GetChildren().size(), 1u);
    owned.reset();
    EXPECT_TRUE(mLayers->GetPixelSprites().empty());
    EXPECT_TRUE(mLayers->GetBackgroundLayer()->GetChildren().empty());
    EXPECT_FALSE(mLayers->RemovePixelSprite(sprite));

    // The layers go before the sprite's owner: the sprite is left to it.
    owned = std::make_unique<PixelSprite>();
    mLayers->AddPixelSprite(owned.get());
    mLayers.reset();
    GetPixelSpriteHooks().remove = nullptr;
    EXPECT_EQ(owned->GetParent(), nullptr);
    owned.reset();
}

} // namespace
