// Orbs (their numbers outside the map, their looks, collected once a run, flags outside daily runs) and
// the stash's cool-down after a throw.

#include "component_updators/items/item_stash_system.h"
#include "component_updators/items/orb_system.h"
#include "components/items/item_stash_component.h"
#include "components/items/orb_component.h"
#include "components/sprites/sprite_component.h"
#include "components/world_props/world_state_component.h"
#include "items_fixture.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// Runs the orb and stash systems on entities built by hand, with the map's bounds and the lasting
// orb flags replaced by lambdas. SetUp creates both systems and the tagged world entity, whose
// state component holds the orbs found in this run. Orb() then builds an orb and hands it to the
// orb system, and Collect() sends the pick-up message and finishes the deferred work. Only after
// that do the tests read the run's list, the sprites and the flag counter.
class OrbStashTest : public ItemsFixture
{
protected:
    void SetUp() override
    {
        ItemsFixture::SetUp();
        mOrbs = std::make_unique<OrbSystem>(GetGlobalEventManager(), mEntities.get());
        mOrbs->InitSelf();
        mStashes = std::make_unique<ItemStashSystem>(GetGlobalEventManager(), mEntities.get());
        mStashes->InitSelf();
        ZEF::Entity* world = Entity("world_state");
        mEntities->AddTag(world, "world_state");
        mState = Add<WorldStateComponent>(world);
        // The map covers x from 0 up to, but not including, 1000, so an orb at exactly 1000
        // already lies outside.
        GetItemContext().is_outside_biome_map = [](float x, float) { return x < 0.0f || x >= 1000.0f; };
        GetItemContext().has_orb_flag = [this](const std::string& flag) { return mFlags.count(flag) > 0; };
        // The calls are counted besides storing the names, because a set would hide a second write
        // of the same flag.
        GetItemContext().add_orb_flag = [this](const std::string& flag) {
            mFlags.insert(flag);
            ++mFlagWrites;
        };
    }
    void TearDown() override
    {
        // Queued calls, entities and pending deletes are finished while both systems still exist.
        RunDeferredCalls();
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        mOrbs.reset();
        mStashes.reset();
        ItemsFixture::TearDown();
    }
    ZEF::Entity* Orb(int id, Vec2 at = Vec2(100.0f, 100.0f))
    {
        ZEF::Entity* orb = Entity("orb", at);
        Add<ItemComponent>(orb, "enabled_in_world");
        for (const char* look : {"orb_discovered", "orb_undiscovered", "orb_picked"}) {
            Add<SpriteComponent>(orb, look);
        }
        // The id is set before the component is added, and the item and sprites are already on the
        // entity, so the system meets a complete orb.
        auto* component = new OrbComponent();
        component->orb_id = id;
        mEntities->AddComponent(orb, component, true);
        HandBuffer<OrbComponent>(*mOrbs);
        mOrbs->OnComponentAddedToEntity(orb, component);
        return orb;
    }
    int Id(ZEF::Entity* orb) { return mEntities->GetFirstComponent<OrbComponent>(orb)->orb_id; }
    // Joins the tags of all enabled sprites. Two looks shown at once give a longer string and none
    // gives an empty one, so a match with one tag also proves that the others are off.
    std::string Look(ZEF::Entity* orb)
    {
        std::string look;
        auto it = mEntities->GetComponentIterator<SpriteComponent>(orb);
        while (SpriteComponent* sprite = it.Next()) {
            for (const char* tag : {"orb_discovered", "orb_undiscovered", "orb_picked"}) {
                look += sprite->IsEnabled() && sprite->HasTag(tag) ? tag : "";
            }
        }
        return look;
    }
    void Collect(ZEF::Entity* orb)
    {
        Message_ItemPickUp picked;
        mEntities->SendMessage(orb, &picked);
        RunDeferredCalls();
        ZEF::FlushDeferredComponentDeletes();
    }

    std::unique_ptr<OrbSystem> mOrbs;
    std::unique_ptr<ItemStashSystem> mStashes;
    WorldStateComponent* mState = nullptr;
    std::set<std::string> mFlags;
    int mFlagWrites = 0;
};

TEST_F(OrbStashTest, OrbsOutsideTheMapTakeNumbersOfTheirOwnAndShowAsDiscovered)
{
    struct Case
    {
        int id;
        float x;
        int renumbered;
        const char* look;
    };
    // West of the map 128 is added (3 becomes 131) and east of it 256 (3 becomes 259), while 150
    // in the west stays as it is.
    for (const Case& c : {Case{3, -10.0f, 131, "orb_discovered"}, Case{3, 1000.0f, 259, "orb_discovered"},
                          Case{150, -10.0f, 150, "orb_discovered"}, Case{3, 500.0f, 3, "orb_undiscovered"}}) {
        ZEF::Entity* orb = Orb(c.id, Vec2(c.x, 100.0f));
        EXPECT_EQ(Id(orb), c.renumbered) << c.x;
        EXPECT_EQ(Look(orb), c.look) << c.x;
    }
}

TEST_F(OrbStashTest, AnOrbIsRecordedOnceAndItsFlagWrittenOnce)
{
    ZEF::Entity* orb = Orb(4);
    Collect(orb);
    EXPECT_EQ(mState->orbs_found_thisrun, std::vector<int>{4});
    EXPECT_EQ(Look(orb), "orb_picked");
    EXPECT_EQ(Item(orb), nullptr) << "a found orb cannot be taken again";
    Collect(orb);
    EXPECT_EQ(mState->orbs_found_thisrun, std::vector<int>{4});
    EXPECT_EQ(mFlagWrites, 1);
    // This is a new entity with the same id, so its picked look has to come from what was
    // recorded, not from the first orb.
    EXPECT_EQ(Look(Orb(4)), "orb_picked") << "loaded again in the same run";
}

TEST_F(OrbStashTest, ADailyRunRecordsTheOrbButWritesNoFlag)
{
    // Set before the orb is made, because its look is already checked before anything is
    // collected.
    GetItemContext().is_daily_run = []() { return true; };
    ZEF::Entity* orb = Orb(5);
    EXPECT_EQ(Look(orb), "orb_discovered");
    Collect(orb);
    EXPECT_EQ(mState->orbs_found_thisrun, std::vector<int>{5});
    EXPECT_EQ(mFlagWrites, 0);
}

TEST_F(OrbStashTest, AThrownStashOpensAfterItsCoolDownAndItsContentsStartSwitchedOff)
{
    ZEF::Entity* stash = Plain();
    ZEF::Entity* content = Plain();
    stash->AddChild(content);
    auto* component = Add<ItemStashComponent>(stash, "enabled_in_world");
    HandBuffer<ItemStashComponent>(*mStashes);
    mFrame = 100;
    Message_ThrowItem thrown;
    mEntities->SendMessage(stash, &thrown);
    // Thrown in frame 100 and openable from frame 130: the cool-down is 30 frames.
    EXPECT_EQ(component->mNextFrameOpenable, 130);
    EXPECT_FALSE(Item(stash)->is_pickable);
    mStashes->Update(1.0f / 60.0f);
    // The frame is still 100 here, so the contents are switched off without waiting for the
    // cool-down.
    EXPECT_FALSE(component->init_children);
    EXPECT_FALSE(Item(content)->IsEnabled());
}

} // namespace
