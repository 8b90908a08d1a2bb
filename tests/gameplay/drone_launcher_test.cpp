// The drone launcher: its first use turns the item into a drone that takes over the cards.

#include "component_updators/wands/drone_launcher_system.h"
#include "gameplay_utils/hooks/gun_script_host.h"
#include "physics_systems_fixture.h"
#include "vector2_compare.h"

#include <gtest/gtest.h>

namespace {

// Records how the drone's wand is set up.
class DeckRecorder : public IGunScriptHost
{
public:
    // The empty overrides merely satisfy the interface. A launch may call them without changing
    // what the tests compare.
    void AddExtraModifier(GunComponent&, const std::string&) override {}
    void StartShot(GunComponent&, float) override {}
    void PlayPermanentCard(GunComponent&, const std::string&) override {}
    void DrawActions(GunComponent&, bool) override {}
    std::optional<float> HandleReload(GunComponent&) override { return std::nullopt; }
    // Clearing empties the recorded list, so the deck holds what was added since the last clear,
    // not a history of additions.
    void ClearDeck(GunComponent&, bool) override { deck.clear(); }
    // The count is never reset, so setting up the wand twice would show as 2 instead of 1.
    void SetGun(GunComponent&, const AbilityComponent&) override { ++guns_set; }
    void AddCardToDeck(GunComponent&, const std::string& action_id, uint32_t, int32_t, bool) override
    {
        deck.push_back(action_id);
    }
    void ChangeActionUsesRemaining(GunComponent&, uint32_t, int32_t) override {}
    std::optional<int32_t> CallSlotDurabilityFunction(GunComponent&, const std::string&, int32_t) override
    {
        return std::nullopt;
    }

    int guns_set = 0;
    std::vector<std::string> deck;
};

// Each test starts with a launcher at (40, 60) that carries three child cards named a, b and c, in
// that order. The tests then send the use message and look at what became of the launcher, the
// cards and the drone.
class DroneLauncherTest : public PhysicsSystemsFixture
{
protected:
    void SetUp() override
    {
        PhysicsSystemsFixture::SetUp();
        mDrones = std::make_unique<DroneLauncherSystem>(GetGlobalEventManager(), mEntities.get());
        mDrones->InitSelf();
        mLauncher = mEntities->CreateEntity();
        mLauncher->SetPosition({40.0f, 60.0f});
        mComponent = new DroneLauncherComponent();
        mComponent->drone_entity_file = "tests/gameplay/data/test_drone.xml";
        mEntities->AddComponent(mLauncher, mComponent, true);
        for (const char* name : {"a", "b", "c"}) {
            ZEF::Entity* card = mEntities->CreateEntity();
            card->mName = name;
            mLauncher->AddChild(card);
            mCards.push_back(card);
        }
        // The buffer is handed over after the launcher's component has been added. A test that
        // adds another launcher repeats this step.
        HandBuffer<DroneLauncherComponent>(*mDrones);
    }
    void TearDown() override
    {
        // The base teardown runs while the drone system still exists, and the system is released
        // after it.
        PhysicsSystemsFixture::TearDown();
        mDrones.reset();
    }
    void Use()
    {
        Message_UseItem use;
        // The use goes through the entity manager as a message, so the test also covers the
        // system's subscription to it, not just the launch code.
        mEntities->SendMessage(mLauncher, &use);
    }
    // Finds the drone by the name test_drone, so an entity file used here must give its entity
    // that name. Null entries in the entity list are skipped, and the result is null when no drone
    // was made.
    ZEF::Entity* Drone()
    {
        for (ZEF::Entity* e : mEntities->GetEntities()) {
            if (e && e->mName == "test_drone") {
                return e;
            }
        }
        return nullptr;
    }

    std::unique_ptr<DroneLauncherSystem> mDrones;
    ZEF::Entity* mLauncher = nullptr;
    DroneLauncherComponent* mComponent = nullptr;
    // Kept apart from the launcher's child list, so the cards can still be checked after the
    // launcher has lost them or been killed.
    std::vector<ZEF::Entity*> mCards;
};

TEST_F(DroneLauncherTest, TheDroneTakesTheCardsInReverseAndTheLauncherGoes)
{
    mComponent->SetEnabled(mLauncher, false); // a disabled launcher still launches
    Use();
    ZEF::Entity* drone = Drone();
    ASSERT_NE(drone, nullptr);
    EXPECT_EQ(drone->GetPosition(), mLauncher->GetPosition());
    // An assertion that stops the test, because the loop below dereferences the child list.
    ASSERT_NE(drone->mChildren, nullptr);
    std::vector<std::string> names;
    for (ZEF::Entity* card : *drone->mChildren) {
        names.push_back(card->mName);
        EXPECT_FALSE(card->IsKilled());
    }
    // The cards were added as a, b, c, and the drone must hold them as c, b, a. An exact
    // comparison also rules out a lost, doubled or extra child.
    EXPECT_EQ(names, (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_TRUE(mLauncher->IsKilled());
    // The launcher is killed, yet the cards above are alive: they have to leave its child list for
    // the drone's instead of dying with it.
    EXPECT_EQ(mLauncher->GetChildCount(), 0);
}

TEST_F(DroneLauncherTest, WithoutADroneFileTheLauncherAndItsCardsAreDestroyed)
{
    mComponent->drone_entity_file = "tests/gameplay/data/no_such_drone.xml";
    mLauncher->mKillState = 2; // a launcher already further along keeps its state
    Use();
    EXPECT_EQ(Drone(), nullptr);
    EXPECT_NE(TakeLog().find("Error! Couldn't load entity: tests/gameplay/data/no_such_drone.xml"),
              std::string::npos);
    // Had the launch killed the launcher afresh, the value 2 set above could have been
    // overwritten.
    EXPECT_EQ(mLauncher->mKillState, 2);
    for (ZEF::Entity* card : mCards) {
        EXPECT_TRUE(card->IsKilled());
    }
}

// A launcher without cards still leaves a drone that can fire: its own cards go into its deck.
TEST_F(DroneLauncherTest, ADroneFromAnEmptyLauncherSetsUpItsOwnWand)
{
    ZEF::Entity* bare = mEntities->CreateEntity(); // never had a child list
    auto* launcher = new DroneLauncherComponent();
    launcher->drone_entity_file = "tests/gameplay/data/test_armed_drone.xml";
    mEntities->AddComponent(bare, launcher, true);
    HandBuffer<DroneLauncherComponent>(*mDrones);
    // The recorder is a local object reached through a global pointer, so it is installed just
    // around the message. The pointer is cleared before the first ASSERT, since a failing ASSERT
    // leaves the function and would otherwise leave the pointer aimed at a dead object.
    DeckRecorder host;
    SetGunScriptHost(&host);
    Message_UseItem use;
    mEntities->SendMessage(bare, &use);
    SetGunScriptHost(nullptr);
    ASSERT_NE(Drone(), nullptr);
    EXPECT_EQ(host.guns_set, 1);
    // The launcher had no cards to give, so the one card in the deck comes from the drone's own
    // entity file.
    EXPECT_EQ(host.deck, (std::vector<std::string>{"LIGHT_BULLET"}));
    EXPECT_TRUE(bare->IsKilled());
}

} // namespace
