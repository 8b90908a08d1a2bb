// What a hit and a fire leave on a body as game effects: current electrocutes by the damage it does, a
// burning body carries the on-fire effect (its smoke) while it burns, and a player who runs out of air
// in liquid is heard as under water.

#include "component_updators/damage/damage_step.h"
#include "component_updators/explosions/game_effect_loading.h"
#include "components/sprites/particle_emitter_component.h"
#include "damage_fixture.h"
#include "gameplay_utils/queries/game_effect_queries.h"

#include <gtest/gtest.h>

namespace {

class DamageEffectsTest : public DamageFixture
{
protected:
    void SetUp() override
    {
        DamageFixture::SetUp();
        // The damage step asks for effects through this hook. It returns the one the entity
        // already has or loads it from its file, into this fixture's entities. The lambda holds
        // the fixture, and the base TearDown drops it by resetting the context.
        GetDamageContext().get_or_load_game_effect = [this](ZEF::Entity* entity, GAME_EFFECT::Enum kind) {
            return GetGameEffectLoadTo(*mEntities, entity, kind, false);
        };
    }
    GameEffectComponent* Effect(ZEF::Entity* entity, GAME_EFFECT::Enum kind)
    {
        return GetGameEffectComponent(mEntities.get(), entity, kind);
    }
    // Goes straight to the step that inflicts damage, with the electricity bit alone, so the
    // amount arrives as given and not by way of a damage record with its separate types.
    void Shock(ZEF::Entity* entity, float amount)
    {
        InflictDamage(entity, Model(entity), amount, damage_bits::kElectricity, "$damage_electricity",
                      RAGDOLL_FX::NORMAL, Vec2(0.0f, 0.0f), nullptr, entity->GetPosition(), 0.0f);
    }
};

// 0.5 * 300 gives 150 frames. 2.0 would give 600 and is cut to 180. 150 against the 400 already
// running leaves 400. 0.1 gives only 30, fewer than the 40 a freshly loaded effect brings, so 40
// stay.
TEST_F(DamageEffectsTest, CurrentElectrocutesForThreeHundredFramesAUnitAtMost180AndNeverShortens)
{
    struct Case
    {
        float amount;
        int32_t frames_before; // 0: no effect before the hit
        int32_t frames_after;
    };
    for (const Case& c : {Case{0.5f, 0, 150}, Case{2.0f, 0, 180}, Case{0.5f, 400, 400}, Case{0.1f, 0, 40}}) {
        // Ten hit points outlast the strongest of these hits, so no death gets in the way.
        ZEF::Entity* entity = Mortal(10.0f);
        if (c.frames_before > 0) {
            GiveEffect(entity, GAME_EFFECT::ELECTROCUTION)->frames = c.frames_before;
        }
        Shock(entity, c.amount);
        GameEffectComponent* effect = Effect(entity, GAME_EFFECT::ELECTROCUTION);
        ASSERT_NE(effect, nullptr) << c.amount;
        // The shipped effect file holds 40 frames, the longer of the two counts.
        EXPECT_EQ(effect->frames, c.frames_after) << c.amount << " after " << c.frames_before;
        EXPECT_EQ(entity->mChildren->size(), 1u) << "one effect, loaded or kept";
    }
}

TEST_F(DamageEffectsTest, ABodyOnFireCarriesTheSmokingOnFireEffectUntilTheFireDies)
{
    ZEF::Entity* entity = Mortal(4.0f);
    DamageModelComponent* model = Model(entity);
    // The burn does no harm here, so the fire's own count is the only thing that can end it.
    model->fire_damage_amount = 0.0f;
    model->is_on_fire = true;
    model->mFireFramesLeft = 3;
    mSystem->UpdateFireDamage(entity, model);
    GameEffectComponent* effect = Effect(entity, GAME_EFFECT::ON_FIRE);
    ASSERT_NE(effect, nullptr) << "catching fire attaches the effect";
    EXPECT_EQ(effect->frames, 3) << "the fire's frames before this frame burns down";
    ZEF::Entity* effect_entity = entity->mChildren->front();
    EXPECT_NE(mEntities->GetFirstComponentWithTag<ParticleEmitterComponent>(effect_entity, "smoke"), nullptr);
    mSystem->UpdateFireDamage(entity, model);
    EXPECT_EQ(Effect(entity, GAME_EFFECT::ON_FIRE), effect) << "the same effect follows the fire";
    EXPECT_EQ(effect->frames, 2);
    // The count goes 3, 2, 1 over the three updates. The last of them uses up the remaining frame,
    // puts the fire out and sets the effect's frames to 0.
    mSystem->UpdateFireDamage(entity, model);
    EXPECT_FALSE(model->is_on_fire);
    EXPECT_EQ(effect->frames, 0) << "the fire out ends the effect";
}

TEST_F(DamageEffectsTest, OnlyAPlayerOutOfAirInLiquidIsHeardUnderWater)
{
    int marks = 0;
    GetDamageContext().mark_under_water = [&marks] { ++marks; };
    struct Case
    {
        const char* tags;
        bool in_liquid;
        int marks;
    };
    // All three bodies are out of air. Only the player in liquid is marked; a player out of air
    // elsewhere and a creature in liquid are not.
    for (const Case& c : {Case{"player_unit", true, 1}, Case{"player_unit", false, 0}, Case{"", true, 0}}) {
        marks = 0;
        ZEF::Entity* entity = Mortal(4.0f, c.tags);
        DamageModelComponent* model = Model(entity);
        model->mAirDoWeHave = false;
        model->mAirAreWeInWater = c.in_liquid;
        mSystem->UpdateDrowning(entity, model);
        EXPECT_EQ(marks, c.marks) << c.tags << " in liquid " << c.in_liquid;
    }
}

} // namespace
