// A polymorphed player's new form takes over: the statistics go with it, it starts protected, and a
// creature form is steered by the player instead of its own brain.

#include "component_framework/component_registry.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "components/creatures/animal_ai_component.h"
#include "components/creatures/worm_ai_component.h"
#include "components/creatures/worm_component.h"
#include "components/explosions/game_effect_component.h"
#include "components/player/controls_component.h"
#include "components/status/game_stats_component.h"
#include "game/application/player/player_polymorph.h"
#include "gameplay_utils/queries/game_effect_queries.h"
#include "support/data_set_root.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Fixture with one player entity that carries only a statistics record, the source for each
// take-over in the test.
class PlayerPolymorphTest : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        mRoot = std::make_unique<DataSetRoot>(); // the protection's game effect file
        InitEntitySystem(false);
        mManager = GetGlobalEntityManager();
        mPlayer = mManager->CreateEntity();
        auto* stats = new GameStatsComponent();
        mManager->AddComponent(mPlayer, stats, true);
        // After the statistics system (where one runs) has named the record on its arrival.
        stats->name = "player";
        stats->stats_filename = "??STA/stats_7.xml";
        stats->is_player = true;
    }
    void TearDown() override
    {
        // Entities are destroyed before the data root they were created under goes away.
        mManager->DestroyAllEntities();
        mRoot.reset();
        LogCapture::TearDown();
    }
    // Builds a bare form. The flags choose which brain it gets, and with neither it is a plain
    // object. It starts with "teleportable_NOT" so the test can see whether a take-over swaps that
    // tag or leaves it.
    ZEF::Entity* Form(const std::string& name, bool animal, bool worm)
    {
        ZEF::Entity* form = mManager->CreateEntity();
        form->mName = name;
        mManager->AddTag(form, "teleportable_NOT");
        if (animal) {
            mManager->AddComponent(form, new AnimalAIComponent(), true);
        }
        if (worm) {
            mManager->AddComponent(form, new WormComponent(), true);
            mManager->AddComponent(form, new WormAIComponent(), true);
        }
        return form;
    }
    // Looks a component up by its type name, which lets the test ask for types whose headers it
    // does not include. Building a std::string makes the comparison one of text, not of pointers.
    bool Has(ZEF::Entity* entity, const char* type)
    {
        for (const ZEF::Component* component : mManager->GetAllComponents(entity)) {
            if (component->GetTypeName() == std::string(type)) {
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<DataSetRoot> mRoot;
    ZEF::EntityManager* mManager = nullptr;
    ZEF::Entity* mPlayer = nullptr;
};

TEST_F(PlayerPolymorphTest, TheNewFormCarriesTheRunAndACreatureIsSteeredByThePlayer)
{
    // One form per outcome: an animal brain, a worm brain, and no brain at all.
    const struct
    {
        const char* name;
        bool animal;
        bool worm;
    } cases[] = {{"sheep", true, false}, {"worm", false, true}, {"rock", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZEF::Entity* form = Form(c.name, c.animal, c.worm);
        // The same player is the source in all three rounds, so a take-over has to leave its
        // statistics usable for the next form.
        TakeOverPolymorphForm(*mManager, mPlayer, form);

        const auto* stats = mManager->GetFirstComponent<GameStatsComponent>(form);
        ASSERT_NE(stats, nullptr);
        EXPECT_EQ(stats->stats_filename, "??STA/stats_7.xml");
        EXPECT_TRUE(stats->is_player);
        // The message is built from the form's entity name, for example "polymorphed to sheep".
        EXPECT_EQ(stats->extra_death_msg, std::string("polymorphed to ") + c.name);
        const GameEffectComponent* shield =
            GetGameEffectComponent(mManager, form, GAME_EFFECT::PROTECTION_ALL);
        ASSERT_NE(shield, nullptr);
        // The protection is short: 10 frames from the take-over.
        EXPECT_EQ(shield->frames, 10);

        const auto* controls = mManager->GetFirstComponent<ControlsComponent>(form);
        const bool creature = c.animal || c.worm;
        // Controls must exist exactly when the form has a brain to replace. This is an assertion
        // because the pointer is dereferenced further down.
        ASSERT_EQ(controls != nullptr, creature);
        EXPECT_EQ(Has(form, "FogOfWarRadiusComponent"), creature);
        if (!creature) {
            // The rock has no controls, so the checks below would dereference null.
            continue;
        }
        EXPECT_TRUE(controls->polymorph_hax);
        EXPECT_TRUE(controls->enabled);
        EXPECT_TRUE(controls->mButtonDownRun);
        if (c.worm) {
            EXPECT_TRUE(Has(form, "WormPlayerComponent"));
            // The brain stays on the form but is switched off, so the lookup has to include
            // disabled components.
            EXPECT_FALSE(mManager->GetFirstComponentIncludingDisabled<WormAIComponent>(form)->IsEnabled());
            EXPECT_TRUE(form->HasTag("teleportable_NOT")) << "a worm keeps its tags";
        } else {
            EXPECT_FALSE(mManager->GetFirstComponentIncludingDisabled<AnimalAIComponent>(form)->IsEnabled());
            // An animal trades "teleportable_NOT" for "teleportable", unlike the worm above, which
            // keeps the tag it was created with.
            EXPECT_TRUE(form->HasTag("teleportable"));
            EXPECT_FALSE(form->HasTag("teleportable_NOT"));
        }
    }
}

} // namespace
