// Status effects from stains and ingestion: the game effects they start and end, radioactivity
// protection, the consumed polymorph dose and the status table's id arithmetic.

#include "component_updators/status/status_effect_data_system.h"
#include "components/explosions/game_effect_component.h"
#include "gameplay_utils/game_effect_queries.h"
#include "gameplay_utils/status_effect_table.h"
#include "physics_systems_fixture.h"

#include <gtest/gtest.h>

namespace {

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
        PhysicsSystemsFixture::TearDown();
        mSystem.reset();
    }
    StatusEffectDataComponent* Stained(ZEF::Entity*& entity)
    {
        entity = mEntities->CreateEntity();
        auto* c = new StatusEffectDataComponent();
        mEntities->AddComponent(entity, c, true);
        return c;
    }
    void Step(ZEF::Entity* entity, StatusEffectDataComponent* c, int32_t frames = 1)
    {
        for (int32_t i = 0; i < frames; ++i) {
            StepStatusEffects(*mEntities, entity, *c, 1.0f / 60.0f);
        }
    }
    GameEffectComponent* Effect(ZEF::Entity* entity, GAME_EFFECT::Enum kind)
    {
        return GetGameEffectComponent(mEntities.get(), entity, kind);
    }

    std::unique_ptr<StatusEffectDataSystem> mSystem;
};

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
    const int32_t poison_frames = poison->frames;
    // (1.0 - 0.15) / 0.1 per second: active for 510 frames after the dose.
    Step(entity, c, 509);
    EXPECT_GT(oil->frames, 1);
    Step(entity, c, 2);
    EXPECT_EQ(oil->frames, 1);
    EXPECT_EQ(poison->frames, poison_frames);
    EXPECT_EQ(entity->GetChildCount(), 2);
}

TEST_F(StatusEffectsTest, RadioactivityStartsOneEffectAndProtectionClearsItsAmounts)
{
    ZEF::Entity* entity = nullptr;
    StatusEffectDataComponent* c = Stained(entity);
    c->ingestion_effects[kRadioactive] = 1.0f;
    Step(entity, c, 3);
    ASSERT_NE(Effect(entity, GAME_EFFECT::RADIOACTIVE), nullptr);
    EXPECT_TRUE(Effect(entity, GAME_EFFECT::RADIOACTIVE)->caused_by_stains);
    EXPECT_EQ(entity->GetChildCount(), 1);

    ZEF::Entity* shield = mEntities->CreateEntity();
    entity->AddChild(shield);
    auto* protection = new GameEffectComponent();
    protection->effect = GAME_EFFECT::PROTECTION_RADIOACTIVITY;
    mEntities->AddComponent(shield, protection, true);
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
    Step(entity, c);
    EXPECT_EQ(c->stain_effects[kPolymorph], 0.0f);
}

TEST_F(StatusEffectsTest, ABelowThresholdStainStartsNothingAndBurningIsIngestedOnly)
{
    ZEF::Entity* entity = nullptr;
    StatusEffectDataComponent* c = Stained(entity);
    c->stain_effects[kOiled] = 0.149f;
    c->stain_effects[15] = 1.0f; // on fire has no stain effect
    Step(entity, c, 2);
    EXPECT_EQ(entity->GetChildCount(), 0);
}

TEST_F(StatusEffectsTest, AScriptResizedVectorIsMadeSixteenLongAgain)
{
    ZEF::Entity* entity = nullptr;
    StatusEffectDataComponent* c = Stained(entity);
    c->stain_effects.resize(3);
    c->effects_previous.clear();
    Step(entity, c);
    EXPECT_EQ(c->stain_effects.size(), 16u);
    EXPECT_EQ(c->effects_previous.size(), 16u);
}

TEST(StatusEffectTable, IdsBitsKeysAndStrength)
{
    FillStatusEffectTable();
    const struct
    {
        int32_t id;
        uint32_t bit;
    } cases[] = {{0, 0u}, {1, 1u}, {6, 32u}, {15, 16384u}};
    for (const auto& c : cases) {
        EXPECT_EQ(StatusEffectIdToBit(c.id), c.bit) << c.id;
        EXPECT_EQ(StatusEffectBitToId(c.bit), c.id) << c.id;
    }
    EXPECT_EQ(StatusEffectBitToId(32u | 64u), 6);
    EXPECT_EQ(GetStatusEffectInfo(1).ui_icon, "data/ui_gfx/material_indicators/wet.png");
    EXPECT_EQ(GetStatusEffectInfo(6).ui_name, "$status_alcoholic");
    EXPECT_EQ(GetStatusEffectInfo(15).ui_description, "$statusdesc_on_fire");
    EXPECT_EQ(GetStatusEffectInfo(0).effect, GAME_EFFECT::NONE);

    StatusEffectDataComponent c;
    c.stain_effects.assign(16, 0.0f);
    EXPECT_FLOAT_EQ(GetStainEffectStrength(c, STATUSEFFECT_TYPE::WET), -0.15f / 0.85f);
    c.stain_effects[1] = 1.0f;
    EXPECT_FLOAT_EQ(GetStainEffectStrength(c, STATUSEFFECT_TYPE::WET), 1.0f);
    EXPECT_TRUE(IsStainEffectActive(c, STATUSEFFECT_TYPE::WET));
    EXPECT_FALSE(IsStatusEffectShownOn(14, nullptr));
    EXPECT_TRUE(IsStatusEffectShownOn(13, nullptr));
}

} // namespace
