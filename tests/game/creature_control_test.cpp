// Taking control of a creature: a worm gets the player's controls and steering, an animal with controls
// becomes the first player's entity, and anything else is left alone.

#include "component_framework/component_registry.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "components/creatures/animal_ai_component.h"
#include "components/creatures/worm_ai_component.h"
#include "components/creatures/worm_component.h"
#include "components/player/controls_component.h"
#include "game/application/player/creature_control.h"
#include "game/application/player/player_slots.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Builds entities in the global manager and hands them to TakeControlOfCreature together with the
// fixture's own player slots. The manager outlasts the fixture, so TearDown has to empty it.
class CreatureControlTest : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        InitEntitySystem(false);
        mManager = GetGlobalEntityManager();
    }
    void TearDown() override
    {
        mManager->DestroyAllEntities();
        LogCapture::TearDown();
    }
    // Each flag adds its components independently, so a test can build mixtures such as an entity
    // with controls but no AI. All of them start with the tag "teleportable_NOT", whose fate tells
    // the cases apart: a worm keeps it, an animal that is taken over loses it.
    ZEF::Entity* Creature(bool animal, bool worm, bool controls)
    {
        ZEF::Entity* entity = mManager->CreateEntity();
        mManager->AddTag(entity, "teleportable_NOT");
        if (animal) {
            mManager->AddComponent(entity, new AnimalAIComponent(), true);
        }
        if (worm) {
            mManager->AddComponent(entity, new WormComponent(), true);
            mManager->AddComponent(entity, new WormAIComponent(), true);
        }
        if (controls) {
            auto* c = new ControlsComponent();
            // Starts off, so that finding it on later shows that taking control switched it on.
            c->enabled = false;
            mManager->AddComponent(entity, c, true);
        }
        return entity;
    }
    // Looks the type up by name, so the tests can ask for components whose headers are not
    // included here. The std::string makes this a comparison of text and not of pointers.
    bool Has(ZEF::Entity* entity, const char* type)
    {
        for (const ZEF::Component* component : mManager->GetAllComponents(entity)) {
            if (component->GetTypeName() == std::string(type)) {
                return true;
            }
        }
        return false;
    }

    ZEF::EntityManager* mManager = nullptr;
    PlayerSlots mSlots;
};

TEST_F(CreatureControlTest, AWormGetsControlsAndSteeringAndKeepsItsTags)
{
    ZEF::Entity* worm = Creature(false, true, false);
    // This worm was built without controls, so the component found below was added by the call.
    TakeControlOfCreature(mSlots, *mManager, worm);
    EXPECT_NE(TakeLog().find("IsWorm!\n"), std::string::npos);
    const auto* controls = mManager->GetFirstComponent<ControlsComponent>(worm);
    ASSERT_NE(controls, nullptr);
    EXPECT_TRUE(controls->enabled);
    EXPECT_TRUE(controls->mButtonDownRun);
    EXPECT_FALSE(controls->polymorph_hax);
    EXPECT_TRUE(Has(worm, "WormPlayerComponent"));
    EXPECT_TRUE(Has(worm, "FogOfWarRadiusComponent"));
    // The AI is switched off but stays on the entity, hence the lookup that includes disabled
    // components.
    EXPECT_FALSE(mManager->GetFirstComponentIncludingDisabled<WormAIComponent>(worm)->IsEnabled());
    EXPECT_TRUE(worm->HasTag("teleportable_NOT"));
    // A worm is steered without taking a player slot.
    EXPECT_TRUE(mSlots.GetPlayers().empty());
}

TEST_F(CreatureControlTest, AnAnimalWithControlsBecomesTheFirstPlayer)
{
    // Two empty slots, so the test can tell that the first is filled and the second is left alone.
    mSlots.GetPlayers() = {nullptr, nullptr};
    ZEF::Entity* animal = Creature(true, false, true);
    TakeControlOfCreature(mSlots, *mManager, animal);
    const auto* controls = mManager->GetFirstComponent<ControlsComponent>(animal);
    ASSERT_NE(controls, nullptr);
    EXPECT_TRUE(controls->enabled);
    EXPECT_TRUE(controls->mButtonDownRun);
    EXPECT_FALSE(mManager->GetFirstComponentIncludingDisabled<AnimalAIComponent>(animal)->IsEnabled());
    EXPECT_EQ(mSlots.GetPlayers()[0], animal);
    EXPECT_EQ(mSlots.GetPlayers()[1], nullptr);
    // The tag is swapped, not just added: the opposite one must be gone as well.
    EXPECT_TRUE(animal->HasTag("teleportable"));
    EXPECT_FALSE(animal->HasTag("teleportable_NOT"));
    EXPECT_TRUE(Has(animal, "FogOfWarRadiusComponent"));
    EXPECT_FALSE(Has(animal, "WormPlayerComponent"));
}

// An animal needs both its AI and controls to be taken over; each entity here has just one of the
// two.
TEST_F(CreatureControlTest, AnAnimalWithoutControlsOrAnyOtherEntityIsLeftAlone)
{
    for (ZEF::Entity* entity : {Creature(true, false, false), Creature(false, false, true)}) {
        // Counted before the call, so that a component added or removed by it shows up as a
        // difference.
        const size_t components = mManager->GetAllComponents(entity).size();
        TakeControlOfCreature(mSlots, *mManager, entity);
        EXPECT_EQ(mManager->GetAllComponents(entity).size(), components);
        EXPECT_TRUE(entity->HasTag("teleportable_NOT"));
    }
    // A null entity is accepted and changes nothing.
    TakeControlOfCreature(mSlots, *mManager, nullptr);
    EXPECT_TRUE(mSlots.GetPlayers().empty());
    // The log was not taken earlier in this test, so this covers all three calls.
    EXPECT_EQ(TakeLog().find("IsWorm!"), std::string::npos);
}

} // namespace
