// Status effects from stains and ingestion: the game effects they start and end, radioactivity
// protection, the consumed polymorph dose and the status table's id arithmetic.

#include "component_updators/status/status_effect_data_system.h"
#include "components/explosions/game_effect_component.h"
#include "components/projectiles/hitbox_component.h"
#include "game_utils/actionscript/particles.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/queries/game_effect_queries.h"
#include "gameplay_utils/sprites/sprite_layers.h"
#include "gameplay_utils/tables/status_effect_table.h"
#include "physics_systems_fixture.h"

#include <gtest/gtest.h>

namespace {

// Tests the status effects on the entity manager of the physics fixture. Most tests set amounts by
// hand, advance one component with Step and then look at the child entities that carry the started
// effects. The icon test runs the whole system instead, because it is the system's Update that
// draws the row.
class StatusEffectsTest : public PhysicsSystemsFixture
{
protected:
    void SetUp() override
    {
        PhysicsSystemsFixture::SetUp();
        mSystem = std::make_unique<StatusEffectDataSystem>(GetGlobalEventManager(), mEntities.get());
        mSystem->InitSelf();
        HandBuffer<StatusEffectDataComponent>(*mSystem);
    }
    void TearDown() override
    {
        // The base goes first, so the system still exists while the base takes down what it set
        // up.
        PhysicsSystemsFixture::TearDown();
        mSystem.reset();
    }
    // Makes an entity with a fresh status component and passes the entity back through the
    // reference. Adding the component gives its amount vectors their 16 places, so a test may
    // write by index right away.
    StatusEffectDataComponent* Stained(ZEF::Entity*& entity)
    {
        entity = mEntities->CreateEntity();
        auto* c = new StatusEffectDataComponent();
        mEntities->AddComponent(entity, c, true);
        return c;
    }
    // Calls the per-component step directly, without the system's buffer or its Update.
    void Step(ZEF::Entity* entity, StatusEffectDataComponent* c, int32_t frames = 1)
    {
        for (int32_t i = 0; i < frames; ++i) {
            StepStatusEffects(*mEntities, entity, *c, 1.0f / 60.0f);
        }
    }
    // Gives null when the entity has no effect of this kind, which is why the tests assert before
    // they read from it.
    GameEffectComponent* Effect(ZEF::Entity* entity, GAME_EFFECT::Enum kind)
    {
        return GetGameEffectComponent(mEntities.get(), entity, kind);
    }

    std::unique_ptr<StatusEffectDataSystem> mSystem;
};

// Status ids, used directly as indices into the stain and ingestion vectors.
constexpr size_t kOiled = 2;
constexpr size_t kRadioactive = 5;
constexpr size_t kPolymorph = 10;

TEST_F(StatusEffectsTest, OiledDoseStartsOilByStainsAndPoisonByIngestionAndCutsOnlyTheOil)
{
    ZEF::Entity* entity = nullptr;
    StatusEffectDataComponent* c = Stained(entity);
    ASSERT_EQ(c->ingestion_effects.size(), 16u);
    c->ingestion_effects[kOiled] = 1.0f;
    Step(entity, c);
    GameEffectComponent* oil = Effect(entity, GAME_EFFECT::OILED);
    GameEffectComponent* poison = Effect(entity, GAME_EFFECT::POISON);
    ASSERT_NE(oil, nullptr);
    ASSERT_NE(poison, nullptr);
    EXPECT_TRUE(oil->caused_by_stains);
    EXPECT_FALSE(poison->caused_by_stains);
    // Kept to show later that the end of the oil leaves the poison's remaining time alone.
    const int32_t poison_frames = poison->frames;
    // (1.0 - 0.15) / 0.1 per second: active for 510 frames after the dose.
    Step(entity, c, 509);
    EXPECT_GT(oil->frames, 1);
    // The steps so far are 1 + 509 = 510, or 8.5 s, in which the dose falls by 0.85 to the
    // threshold of 0.15. Two more steps take it below, with one to spare for rounding.
    Step(entity, c, 2);
    // The oil is not removed on the spot but cut to its last frame, so both effects are still
    // children of the entity below.
    EXPECT_EQ(oil->frames, 1);
    EXPECT_EQ(poison->frames, poison_frames);
    EXPECT_EQ(entity->GetChildCount(), 2);
}

TEST_F(StatusEffectsTest, RadioactivityStartsOneEffectAndProtectionClearsItsAmounts)
{
    ZEF::Entity* entity = nullptr;
    StatusEffectDataComponent* c = Stained(entity);
    c->ingestion_effects[kRadioactive] = 1.0f;
    // Three steps with the dose above the threshold, yet one child: an effect that is already
    // running is not started a second time.
    Step(entity, c, 3);
    ASSERT_NE(Effect(entity, GAME_EFFECT::RADIOACTIVE), nullptr);
    EXPECT_TRUE(Effect(entity, GAME_EFFECT::RADIOACTIVE)->caused_by_stains);
    EXPECT_EQ(entity->GetChildCount(), 1);

    // The protection sits on a child entity, just as the started effects do, and is found there.
    ZEF::Entity* shield = mEntities->CreateEntity();
    entity->AddChild(shield);
    auto* protection = new GameEffectComponent();
    protection->effect = GAME_EFFECT::PROTECTION_RADIOACTIVITY;
    mEntities->AddComponent(shield, protection, true);
    // A large stain next to what is left of the dose, so that a single step has to clear both
    // vectors.
    c->stain_effects[kRadioactive] = 0.9f;
    Step(entity, c);
    EXPECT_EQ(c->stain_effects[kRadioactive], 0.0f);
    EXPECT_EQ(c->ingestion_effects[kRadioactive], 0.0f);
}

TEST_F(StatusEffectsTest, PolymorphDoseIsConsumedWhenItStarts)
{
    ZEF::Entity* entity = nullptr;
    StatusEffectDataComponent* c = Stained(entity);
    c->ingestion_effects[kPolymorph] = 0.15f;
    c->stain_effects[kPolymorph] = 0.2f;
    Step(entity, c);
    EXPECT_EQ(c->ingestion_effects[kPolymorph], 0.0f);
    EXPECT_EQ(c->stain_effects[kPolymorph], 0.0f);
    // A second step makes sure that the stain amount does not come back once the dose is used up.
    Step(entity, c);
    EXPECT_EQ(c->stain_effects[kPolymorph], 0.0f);
}

TEST_F(StatusEffectsTest, ABelowThresholdStainStartsNothingAndBurningIsIngestedOnly)
{
    ZEF::Entity* entity = nullptr;
    StatusEffectDataComponent* c = Stained(entity);
    // Just under the 0.15 at which an effect starts.
    c->stain_effects[kOiled] = 0.149f;
    c->stain_effects[15] = 1.0f; // on fire has no stain effect
    Step(entity, c, 2);
    EXPECT_EQ(entity->GetChildCount(), 0);
}

TEST_F(StatusEffectsTest, AScriptResizedVectorIsMadeSixteenLongAgain)
{
    ZEF::Entity* entity = nullptr;
    StatusEffectDataComponent* c = Stained(entity);
    // Both vectors are now too short for the ids up to 15, so the step has to restore their length
    // before it can use them by id.
    c->stain_effects.resize(3);
    c->effects_previous.clear();
    Step(entity, c);
    EXPECT_EQ(c->stain_effects.size(), 16u);
    EXPECT_EQ(c->effects_previous.size(), 16u);
}

// The icons of the active stains stand in a row centred over the entity's hit box, one frame each; an
// effect not shown on the entity takes no place in the row, and an entity off screen shows none.
TEST_F(StatusEffectsTest, TheStainIconsStandInARowCentredOverTheHitBoxWhileOnScreen)
{
    as::Sprite layer;
    CParticleList particles; // deletes the icons before the layer goes
    SpriteLayers& layers = GetSpriteLayers();
    layers.particle_layer = &layer;
    layers.particles = &particles;
    // Keeps the file path as the sprite's name, so that the icons can be told apart later without
    // loading an image.
    layers.make_sprite = [](const std::string& file, int, int) {
        auto* sprite = new as::Sprite();
        sprite->name = file;
        return sprite;
    };
    PhysicsContext& view = GetPhysicsContext();
    view.has_camera = true;
    view.camera_w = 400.0f;
    view.camera_h = 400.0f;
    ZEF::Entity* entity = nullptr;
    StatusEffectDataComponent* c = Stained(entity);
    entity->SetPosition({100.0f, 100.0f});
    auto* box = new HitboxComponent();
    // Puts the top of the hit box at 100 - 10 = 90, so the icons stand at 90 - 14 = 76.
    box->aabb_min_y = -10.0f;
    mEntities->AddComponent(entity, box, true);
    c->stain_effects.assign(16, 0.0f);
    c->stain_effects[1] = 0.5f;  // wet
    c->stain_effects[2] = 0.5f;  // oiled
    c->stain_effects[14] = 0.5f; // invisible: shown on the player only
    // The buffer is handed over again now that the component exists, because this test goes
    // through the system's Update.
    HandBuffer<StatusEffectDataComponent>(*mSystem);
    mSystem->Update(1.0f / 60.0f);
    struct Icon
    {
        std::string file;
        float x, y;
    };
    std::vector<Icon> icons;
    for (as::DisplayObjectContainer* child : layer.GetChildren()) {
        auto* sprite = static_cast<as::Sprite*>(child);
        icons.push_back({sprite->name, sprite->GetX(), sprite->GetY()});
    }
    // Two and not three: the invisible stain is as strong as the others, but this entity is not
    // the player.
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0].file, "data/ui_gfx/material_indicators/wet.png");
    EXPECT_EQ(icons[1].file, "data/ui_gfx/material_indicators/oiled.png");
    // Two shown: the row starts 3 + 6 left of the entity, 14 above the top of its hit box.
    EXPECT_FLOAT_EQ(icons[0].x, 91.0f);
    EXPECT_FLOAT_EQ(icons[1].x, 97.0f);
    EXPECT_FLOAT_EQ(icons[0].y, 76.0f);
    EXPECT_FLOAT_EQ(icons[1].y, 76.0f);

    // Removes the icons of the first update, which would otherwise still be in the layer when it
    // is checked for being empty.
    particles.Clear();
    view.camera_x = 1000.0f; // the row lies more than 16 pixels outside the view
    mSystem->Update(1.0f / 60.0f);
    EXPECT_TRUE(layer.GetChildren().empty());
    particles.Clear();
    // The global layers and the context are reset before the local layer and particle list they
    // refer to go out of scope.
    layers = SpriteLayers();
    view = PhysicsContext();
}

TEST(StatusEffectTable, IdsBitsKeysAndStrength)
{
    FillStatusEffectTable();
    // Id n has bit n - 1, so id 6 gives 1 << 5 = 32 and id 15 gives 1 << 14 = 16384. Id 0 means no
    // effect and has no bit.
    const struct
    {
        int32_t id;
        uint32_t bit;
    } cases[] = {{0, 0u}, {1, 1u}, {6, 32u}, {15, 16384u}};
    for (const auto& c : cases) {
        EXPECT_EQ(StatusEffectIdToBit(c.id), c.bit) << c.id;
        EXPECT_EQ(StatusEffectBitToId(c.bit), c.id) << c.id;
    }
    // With several bits set the lowest one decides: 32 is id 6 and 64 would be id 7.
    EXPECT_EQ(StatusEffectBitToId(32u | 64u), 6);
    EXPECT_EQ(GetStatusEffectInfo(1).ui_icon, "data/ui_gfx/material_indicators/wet.png");
    EXPECT_EQ(GetStatusEffectInfo(6).ui_name, "$status_alcoholic");
    EXPECT_EQ(GetStatusEffectInfo(15).ui_description, "$statusdesc_on_fire");
    EXPECT_EQ(GetStatusEffectInfo(0).effect, GAME_EFFECT::NONE);

    StatusEffectDataComponent c;
    c.stain_effects.assign(16, 0.0f);
    // Strength is (amount - 0.15) / 0.85, so it is 0 at the threshold and 1 at a full stain. It is
    // not clamped: a dry entity gets a negative value, about -0.18.
    EXPECT_FLOAT_EQ(GetStainEffectStrength(c, STATUSEFFECT_TYPE::WET), -0.15f / 0.85f);
    c.stain_effects[1] = 1.0f;
    EXPECT_FLOAT_EQ(GetStainEffectStrength(c, STATUSEFFECT_TYPE::WET), 1.0f);
    EXPECT_TRUE(IsStainEffectActive(c, STATUSEFFECT_TYPE::WET));
    // A null entity does not count as the player, so the player-only id 14 is not shown while id
    // 13 is.
    EXPECT_FALSE(IsStatusEffectShownOn(14, nullptr));
    EXPECT_TRUE(IsStatusEffectShownOn(13, nullptr));
}

} // namespace
