// The words a shot carries, run when the wand fires: "<material> is <material>" sets a converter down at
// the shooter; "all" converts any material; a broken sentence ends the run. And the conditions of a shot
// effect, tested on the shooter's game effects and stains.

#include "component_updators/wands/ability_system.h"
#include "component_updators/wands/word_instructions.h"
#include "components/explosions/game_effect_component.h"
#include "components/material_interaction/magic_convert_material_component.h"
#include "components/projectiles/shot_effect_component.h"
#include "components/status/status_effect_data_component.h"
#include "physics_systems_fixture.h"

#include <gtest/gtest.h>

namespace {

// Runs word lists against a real entity manager and material table, and reads the result back from
// the converter entities that were made.
class WordInstructionsTest : public PhysicsSystemsFixture
{
protected:
    // What one converter turns into what. When any is set the source material has no meaning, and
    // from holds "-" instead of a name.
    struct Converter
    {
        std::string from;
        std::string to;
        bool any = false;
        bool operator==(const Converter& o) const { return from == o.from && to == o.to && any == o.any; }
    };
    // Takes the words by value because the run uses them up, also when the sentence is broken.
    // Returns the converters in the order of the entity list.
    std::vector<Converter> Run(std::vector<std::string> words)
    {
        RunBaabInstructions(*mEntities, words, 50.0f, 60.0f);
        EXPECT_TRUE(words.empty()) << "the words are used up";
        std::vector<Converter> made;
        for (ZEF::Entity* e : mEntities->GetEntities()) {
            // The entity list may hold null slots, hence the test before the lookup.
            auto* c = e ? mEntities->GetFirstComponent<MagicConvertMaterialComponent>(e) : nullptr;
            if (c) {
                EXPECT_EQ(e->GetPosition().x, 50.0f);
                made.push_back({c->from_any_material ? "-" : mMaterials.GetName(c->from_material),
                                mMaterials.GetName(c->to_material), c->from_any_material});
                e->Kill();
            }
        }
        // A test calls Run several times, and a converter left over would be counted again in the
        // next result.
        mEntities->DestroyAllEntities();
        return made;
    }
};

TEST_F(WordInstructionsTest, SentencesSetConvertersDownAndBrokenOnesStop)
{
    using C = std::vector<Converter>;
    EXPECT_EQ(Run({"water", "is", "lava"}), (C{{"water", "lava", false}}));
    EXPECT_EQ(Run({"lava", "water", "is", "gold"}), (C{{"water", "gold", false}}))
        << "the last word before is";
    EXPECT_EQ(Run({"all", "is", "gold"}), (C{{"-", "gold", true}}));
    // A word that is no material is skipped before "is", and the subject stays water.
    EXPECT_EQ(Run({"water", "loudly", "is", "sand"}), (C{{"water", "sand", false}})) << "other words pass";
    EXPECT_EQ(Run({"is", "lava"}), C{});
    EXPECT_EQ(Run({"water", "is"}), C{});
    // After "is" the next word has to be a material. "loudly" is not, so the run stops there and
    // the complete sentence "sand is lava" behind it makes nothing.
    EXPECT_EQ(Run({"water", "is", "loudly", "sand", "is", "lava"}), C{}) << "a broken sentence ends the run";
    EXPECT_EQ(Run({"soil", "is", "sand", "water", "is", "ice"}),
              (C{{"soil", "sand", false}, {"water", "ice", false}}));
    EXPECT_TRUE(IsBaabMaterialWord("empty"));
    EXPECT_FALSE(IsBaabMaterialWord("is"));
    // Words such as "loudly" have to be recognised as no material without a lookup that logs a
    // warning.
    EXPECT_EQ(TakeLog().find("unknown material"), std::string::npos);
}

// A shot effect's modifier passes when both its conditions hold on the shooter; a shooter that keeps no
// stains is held to the game effect only.
TEST_F(WordInstructionsTest, AShotEffectWaitsForTheShootersStatusAndGameEffect)
{
    ZEF::Entity* shooter = mEntities->CreateEntity();
    ShotEffectComponent effect;
    effect.condition_status = STATUSEFFECT_TYPE::WET;
    EXPECT_TRUE(ShotEffectApplies(*mEntities, shooter, nullptr, effect)) << "no stains kept";
    StatusEffectDataComponent status;
    // The stains are indexed by status type, and WET is at index 1. The threshold is 0.15 and
    // counts as reached, so 0.149 fails and 0.15 passes.
    status.stain_effects = {0.0f, 0.149f};
    EXPECT_FALSE(ShotEffectApplies(*mEntities, shooter, &status, effect)) << "just below the threshold";
    status.stain_effects = {0.0f, 0.15f};
    EXPECT_TRUE(ShotEffectApplies(*mEntities, shooter, &status, effect));
    effect.condition_effect = GAME_EFFECT::ON_FIRE;
    EXPECT_FALSE(ShotEffectApplies(*mEntities, shooter, &status, effect)) << "wet but not on fire";
    // The game effect sits on a child of the shooter and not on the shooter itself, so the check
    // has to look through the children.
    ZEF::Entity* burning = mEntities->CreateEntity();
    shooter->AddChild(burning);
    auto* game_effect = new GameEffectComponent();
    game_effect->effect = GAME_EFFECT::ON_FIRE;
    mEntities->AddComponent(burning, game_effect, true);
    EXPECT_TRUE(ShotEffectApplies(*mEntities, shooter, &status, effect));
    // The effect still burns but the stain is gone: either condition failing is enough to refuse.
    status.stain_effects = {0.0f, 0.0f};
    EXPECT_FALSE(ShotEffectApplies(*mEntities, shooter, &status, effect)) << "on fire but dry";
}

} // namespace
