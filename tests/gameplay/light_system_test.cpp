// Lights: the sprite a light gets (layer, centring, blend, scale, tint, place), when its settings reach
// the sprite, its blinking, its fade-out after removal, and the light that follows its entity's speed.

#include "component_framework/component_buffer.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/event_manager.h"
#include "component_updators/sprites/light_system.h"
#include "components/physics/velocity_component.h"
#include "components/projectiles/projectile_component.h"
#include "game_utils/actionscript/sprite.h"
#include "game_utils/tween/tween.h"
#include "gameplay_utils/sprites/sprite_layers.h"
#include "support/data_set_root.h"
#include "support/log_capture.h"
#include "utils/random/random.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A light's scale is its radius divided by this texture side, so radius 128 draws at scale 1 and
// radius 256 at scale 2.
constexpr float kMaskSide = 128.0f;

// Runs the light system and the speed system on one entity manager. Sprites come from a maker that
// loads no image and land in mLayer, so a test can read back what a light asked for and what it
// drew.
class LightSystemTest : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        InitEntitySystem(false);
        // Blinking draws random numbers, so a fixed seed makes each run repeat the same sequence.
        SetFastRandSeed(7);
        SpriteLayers& layers = GetSpriteLayers();
        // The layers are global, so they go back to defaults first and nothing set by an earlier
        // test carries over.
        layers = SpriteLayers();
        layers.lights = &mLayer;
        // The maker captures this and writes to the fixture's members, so it must not outlive the
        // fixture; TearDown replaces the layers for that reason.
        layers.make_sprite = [this](const std::string& file, int shader_a, int shader_b) {
            mMadeFile = file;
            mMadeModes = {shader_a, shader_b};
            auto* sprite = new as::Sprite();
            sprite->texture_size = {kMaskSide, kMaskSide};
            return sprite;
        };
        mEntities = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
        mLights = std::make_unique<LightSystem>(GetGlobalEventManager(), mEntities.get());
        mLights->InitSelf();
        mSpeed = std::make_unique<SetLightAlphaFromVelocitySystem>(GetGlobalEventManager(), mEntities.get());
        mSpeed->InitSelf();
    }
    void TearDown() override
    {
        // The order matters. Entities go while both systems still exist, then the deferred deletes
        // run, and the tweens get ten seconds, far beyond the 0.5 s fade used below, while mLayer
        // and its sprites are still there. The systems are released before the entity manager
        // whose pointer they were given.
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        UpdateAllTweens(10.0f);
        GetSpriteLayers() = SpriteLayers();
        mLights.reset();
        mSpeed.reset();
        mEntities.reset();
        LogCapture::TearDown();
    }
    // Puts a light with these settings on a new entity and returns it with its sprite already
    // made. Each call repoints mEntity, while entities from earlier calls stay alive in the
    // manager. Fields are copied one by one, so these tests do not lean on CopyFrom, which has a
    // test of its own. A setting missing from this list keeps its default, so a new one must be
    // added here to take effect.
    LightComponent* Light(const LightComponent& settings, bool enabled = true)
    {
        mEntity = mEntities->CreateEntity();
        mEntity->SetPosition({100.0f, 50.0f});
        auto* light = new LightComponent();
        light->radius = settings.radius;
        light->r = settings.r;
        light->g = settings.g;
        light->b = settings.b;
        light->offset_x = settings.offset_x;
        light->offset_y = settings.offset_y;
        light->fade_out_time = settings.fade_out_time;
        light->blinking_freq = settings.blinking_freq;
        light->update_properties = settings.update_properties;
        // Must be set before AddComponent, because the sprite is made during the add and takes its
        // first visibility from this flag.
        light->mIsEnabled = enabled;
        mEntities->AddComponent(mEntity, light, true);
        mLights->SetComponentBuffer(mEntities->GetComponentBuffer(GetComponentTypeId<LightComponent>()));
        return light;
    }
    // Runs one frame at 60 Hz, lights first and speed second. Tweens do not advance here, so fades
    // need their own UpdateAllTweens calls.
    void Step()
    {
        mLights->Update(1.0f / 60.0f);
        mSpeed->Update(1.0f / 60.0f);
    }

    as::Sprite mLayer;
    // Holds the file of the latest sprite request; the next light overwrites it, and the mode pair
    // too.
    std::string mMadeFile;
    std::pair<int, int> mMadeModes;
    // Owned by mEntities; points to the entity of the latest Light call or loaded file.
    ZEF::Entity* mEntity = nullptr;
    std::unique_ptr<ZEF::EntityManager> mEntities;
    std::unique_ptr<LightSystem> mLights;
    std::unique_ptr<SetLightAlphaFromVelocitySystem> mSpeed;
};

// Radius 256 over a 128 texture gives scale 2, and the centre offset is half the side, 64.
TEST_F(LightSystemTest, AddedLightGetsACentredTintedAdditiveSpriteInTheLightLayer)
{
    LightComponent settings;
    settings.radius = 256.0f;
    settings.r = 300; // low 8 bits: 44
    settings.g = 255;
    settings.b = 0;
    settings.offset_x = 10.0f;
    settings.offset_y = -5.0f;
    LightComponent* light = Light(settings);
    as::Sprite* sprite = light->mSprite;
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(mMadeFile, kLightMaskFile);
    EXPECT_EQ(mMadeModes, std::make_pair(3, 1));
    ASSERT_EQ(mLayer.GetChildren().size(), 1u);
    EXPECT_EQ(mLayer.GetChildren()[0], sprite);
    EXPECT_EQ(sprite->blend_mode, 5);
    EXPECT_FLOAT_EQ(sprite->centre_offset.x, kMaskSide / 2.0f);
    EXPECT_FLOAT_EQ(sprite->GetScaleX(), 2.0f);
    // Red wraps instead of clamping: a clamped 300 would give 1.0 here.
    EXPECT_FLOAT_EQ(sprite->color[0], 44.0f / 255.0f);
    EXPECT_FLOAT_EQ(sprite->color[1], 1.0f);
    EXPECT_FLOAT_EQ(sprite->color[2], 0.0f);
    EXPECT_FLOAT_EQ(sprite->color[3], 1.0f);
    // Moving the entity after the sprite exists shows that the update places it: 200 + 10 = 210
    // and 300 - 5 = 295.
    mEntity->SetPosition({200.0f, 300.0f});
    Step();
    EXPECT_FLOAT_EQ(sprite->GetX(), 210.0f);
    EXPECT_FLOAT_EQ(sprite->GetY(), 295.0f);
}

// The first light keeps the default radius, and still gets a sprite, at scale 0. A disabled light
// also has its sprite from the start, just not visible, so later enabling has something to show.
TEST_F(LightSystemTest, RadiusZeroDrawsNothingAndDisabledLightStartsHidden)
{
    LightComponent settings;
    EXPECT_FLOAT_EQ(Light(settings)->mSprite->GetScaleX(), 0.0f);
    settings.radius = 100.0f;
    EXPECT_FALSE(Light(settings, false)->mSprite->visible);
}

TEST_F(LightSystemTest, SettingsReachTheSpriteOnlyWhenRefreshed)
{
    LightComponent settings;
    settings.radius = 128.0f;
    LightComponent* light = Light(settings);
    // The new radius would give 256 / 128 = 2, but the step leaves the scale at 1 until the light
    // is enabled again.
    light->radius = 256.0f;
    Step();
    EXPECT_FLOAT_EQ(light->mSprite->GetScaleX(), 1.0f) << "without update_properties";
    light->SetEnabled(mEntity, false);
    EXPECT_FALSE(light->mSprite->visible);
    light->SetEnabled(mEntity, true);
    EXPECT_TRUE(light->mSprite->visible);
    EXPECT_FLOAT_EQ(light->mSprite->GetScaleX(), 2.0f) << "enabling refreshes";

    settings.update_properties = true;
    // This second light starts from radius 128 again, since settings was never changed; 384 / 128
    // = 3 is reached by the step alone.
    LightComponent* live = Light(settings);
    live->radius = 384.0f;
    Step();
    EXPECT_FLOAT_EQ(live->mSprite->GetScaleX(), 3.0f);
}

TEST_F(LightSystemTest, CopiedLightGetsASpriteOfItsOwn)
{
    LightComponent settings;
    settings.radius = 128.0f;
    LightComponent* source = Light(settings);
    auto* copy = new LightComponent();
    // Copying takes the settings but leaves the sprite null. A copied pointer would have two
    // lights driving one sprite; the copy gets its own when it is added to the entity.
    copy->CopyFrom(source);
    EXPECT_EQ(copy->mSprite, nullptr);
    EXPECT_FLOAT_EQ(copy->radius, 128.0f);
    mEntities->AddComponent(mEntity, copy, true);
    ASSERT_NE(copy->mSprite, nullptr);
    EXPECT_NE(copy->mSprite, source->mSprite);
}

// A draw above blinking_freq flips the alpha between 0 and 1. With frequency 0 practically every
// draw does so, and strict alternation over 50 frames gives 25 dark ones. With frequency 1 no draw
// is above it, so the alpha stays at 1.
TEST_F(LightSystemTest, BlinkingToggles)
{
    LightComponent settings;
    settings.radius = 128.0f;
    settings.blinking_freq = 0.0f;
    LightComponent* light = Light(settings);
    int offs = 0;
    for (int i = 0; i < 50; ++i) {
        const float before = light->mAlpha;
        Step();
        EXPECT_NE(light->mAlpha, before) << "a random number above 0 toggles every frame";
        offs += light->mAlpha == 0.0f ? 1 : 0;
    }
    EXPECT_EQ(offs, 25);

    settings.blinking_freq = 1.0f;
    LightComponent* steady = Light(settings);
    for (int i = 0; i < 50; ++i) {
        Step();
        EXPECT_FLOAT_EQ(steady->mAlpha, 1.0f);
    }
}

TEST_F(LightSystemTest, RemovedLightFadesLinearlyAndGoesAFrameLater)
{
    LightComponent settings;
    settings.radius = 128.0f;
    settings.fade_out_time = 0.5f;
    LightComponent* light = Light(settings);
    mEntities->RemoveComponent(mEntity, light);
    ZEF::FlushDeferredComponentDeletes();
    ASSERT_EQ(mLayer.GetChildren().size(), 1u);
    // The flush has deleted the component, so light must not be used from here on; the sprite
    // outlives it and is reached through the layer.
    auto* sprite = static_cast<as::Sprite*>(mLayer.GetChildren()[0]);
    UpdateAllTweens(0.25f);
    EXPECT_NEAR(sprite->GetAlpha(), 0.5f, 1e-4f);
    UpdateAllTweens(0.25f);
    EXPECT_NEAR(sprite->GetAlpha(), 0.0f, 1e-4f);
    EXPECT_EQ(mLayer.GetChildren().size(), 1u) << "kept for one more frame";
    // The small extra time carries the tween past the one-frame wait despite rounding.
    UpdateAllTweens(1.0f / 60.0f + 1e-4f);
    EXPECT_TRUE(mLayer.GetChildren().empty());

    settings.fade_out_time = 0.0f;
    LightComponent* at_once = Light(settings);
    mEntities->RemoveComponent(mEntity, at_once);
    // With no fade time the sprite leaves during RemoveComponent itself: neither a flush nor a
    // tween update has run since.
    EXPECT_TRUE(mLayer.GetChildren().empty());
}

// A duration becomes the light's fade_out_time and the entity is killed at once, so what is seen
// of the flash is its fade-out. With duration 0 the entity is left alive and its light stays on.
TEST_F(LightSystemTest, ALightFlashTakesItsSettingsAndFadesAsItDiesOnlyWithADuration)
{
    const DataSetRoot root;
    ZEF::Entity* flash = SpawnLightFlash(mEntities.get(), {30.0f, 40.0f}, 0.1f, 64.0f, 255, 200, 10);
    ASSERT_NE(flash, nullptr);
    const auto* light = mEntities->GetFirstComponent<LightComponent>(flash);
    ASSERT_NE(light, nullptr);
    EXPECT_FLOAT_EQ(light->radius, 64.0f);
    EXPECT_EQ(light->g, 200u);
    ASSERT_NE(light->mSprite, nullptr);
    EXPECT_FLOAT_EQ(light->mSprite->GetScaleX(), 64.0f / kMaskSide);
    EXPECT_FLOAT_EQ(light->fade_out_time, 0.1f);
    EXPECT_TRUE(flash->IsKilled());

    ZEF::Entity* steady = SpawnLightFlash(mEntities.get(), {30.0f, 40.0f}, 0.0f, 64.0f, 255, 200, 10);
    ASSERT_NE(steady, nullptr);
    EXPECT_FALSE(steady->IsKilled());
}

// Alpha is the distance moved since the last frame divided by max_velocity, capped at 1. The first
// step measures from (0, 0) to (100, 50), about 112 pixels, which is above 50 and so gives 1.
TEST_F(LightSystemTest, AlphaFollowsTheDistanceMovedPerFrame)
{
    LightComponent settings;
    settings.radius = 128.0f;
    Light(settings);
    auto* speed = new SetLightAlphaFromVelocityComponent();
    speed->max_velocity = 50.0f;
    mEntities->AddComponent(mEntity, speed, true);
    mSpeed->SetComponentBuffer(
        mEntities->GetComponentBuffer(GetComponentTypeId<SetLightAlphaFromVelocityComponent>()));
    LightComponent* light = mEntities->GetFirstComponent<LightComponent>(mEntity);
    Step();
    EXPECT_FLOAT_EQ(light->mAlpha, 1.0f) << "the first frame measures from the origin";
    // With max_velocity 50, a move of 25 gives 0.5, and 80 gives 1.6, capped to 1. Moves add up,
    // each starting where the last one ended.
    const struct
    {
        float dx;
        float alpha;
    } cases[] = {{0.0f, 0.0f}, {25.0f, 0.5f}, {50.0f, 1.0f}, {80.0f, 1.0f}};
    for (const auto& c : cases) {
        mEntity->SetPosition({mEntity->GetPosition().x + c.dx, 50.0f});
        Step();
        EXPECT_FLOAT_EQ(light->mAlpha, c.alpha) << c.dx;
        // 178 is the default green. The lights were updated before the speed system in this step,
        // so the new alpha has to reach the sprite from the speed system itself.
        EXPECT_FLOAT_EQ(light->mSprite->color[1], 178.0f / 255.0f * c.alpha);
    }
}

// The wave bolt's light follows its speed in pixels per frame: bright at the speed it leaves the wand
// with, and dimmer, but not out, at the speed its air friction leaves it with at the end of its life.
TEST_F(LightSystemTest, TheWaveBoltGlowsAtItsLaunchSpeedAndDimsAsItSlows)
{
    DataSetRoot root;
    mEntity = LoadEntity("data/entities/projectiles/deck/wave_bolt.xml", mEntities.get(), {100.0f, 50.0f});
    ASSERT_NE(mEntity, nullptr);
    mLights->SetComponentBuffer(mEntities->GetComponentBuffer(GetComponentTypeId<LightComponent>()));
    mSpeed->SetComponentBuffer(
        mEntities->GetComponentBuffer(GetComponentTypeId<SetLightAlphaFromVelocityComponent>()));
    const auto* projectile = mEntities->GetFirstComponent<ProjectileComponent>(mEntity);
    const auto* velocity = mEntities->GetFirstComponent<VelocityComponent>(mEntity);
    LightComponent* light = mEntities->GetFirstComponent<LightComponent>(mEntity);
    ASSERT_TRUE(projectile && velocity && light);
    const float frame = 1.0f / 60.0f;
    const float launch = projectile->speed_min * frame;
    // Speed shrinks by air_friction / 60 each frame for lifetime frames. With friction 1.2 and 60
    // frames, for example, that is 0.98 to the power 60, about 0.30 of the launch speed.
    const float left =
        std::pow(1.0f - velocity->air_friction * frame, static_cast<float>(projectile->lifetime));
    // Uses up the first measurement, which starts at the origin and would hide the moves below.
    Step();
    // Moves the bolt by hand along x, so the distance measured is exactly per_frame, whatever its
    // velocity component holds.
    const auto alpha_at = [&](float per_frame) {
        mEntity->SetPosition({mEntity->GetPosition().x + per_frame, 50.0f});
        Step();
        return light->mAlpha;
    };
    const float at_launch = alpha_at(launch);
    const float at_end = alpha_at(launch * left);
    EXPECT_GE(at_launch, 0.5f) << "leaving the wand at " << launch << " px a frame";
    EXPECT_LT(at_end, at_launch);
    EXPECT_GE(at_end, 0.2f) << "at " << launch * left << " px a frame";
}

} // namespace
