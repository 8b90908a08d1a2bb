// Abilities thrown as items: the last use throws the item itself along the aim, any other a fresh item of
// the ability's base item file; what was thrown hears that it was used.

#include "component_framework/message_handler.h"
#include "component_framework/message_types_items.h"
#include "component_updators/wands/ability_system.h"
#include "components/physics/velocity_component.h"
#include "components/wands/gun_component.h"
#include "items_fixture.h"

#include <gtest/gtest.h>

namespace {

using Vec2 = kuvo::math::CVector2<float>;

struct ThrowHearer : public IMessageHandler<Message_ThrowItem>, public IMessageHandler<Message_ThrowableItemUsed>
{
    void HandleMessage(ZEF::Entity* entity, Message_ThrowItem* message) override
    {
        thrown.emplace_back(entity, message->mTarget - message->mPos);
    }
    void HandleMessage(Message_ThrowItem* /*message*/) override {}
    void HandleMessage(ZEF::Entity* entity, Message_ThrowableItemUsed* message) override
    {
        used.emplace_back(entity, message->mTarget - message->mPos);
    }
    void HandleMessage(Message_ThrowableItemUsed* /*message*/) override {}
    std::vector<std::pair<ZEF::Entity*, Vec2>> thrown;
    std::vector<std::pair<ZEF::Entity*, Vec2>> used;
};

class AbilityThrowTest : public ItemsFixture
{
protected:
    void SetUp() override
    {
        ItemsFixture::SetUp();
        GetPhysicsContext().game_frame = &mFrame;
        mAbilities = std::make_unique<AbilitySystem>(GetGlobalEventManager(), mEntities.get());
        mAbilities->InitSelf();
        mHolder = Holder(true);
        Add<GunComponent>(mHolder);
    }
    void TearDown() override
    {
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        mAbilities.reset();
        ItemsFixture::TearDown();
    }
    // The item in the holder's hand.
    ZEF::Entity* InHand(ZEF::Entity* item)
    {
        HandAll();
        HandBuffer<AbilityComponent>(*mAbilities);
        Quick(mHolder)->AddChild(item);
        SetActiveItem(*mEntities, mHolder, item, false, false);
        return item;
    }
    // A use along the aim (3, -4), as the throw's release sends it.
    void Use(ZEF::Entity* item)
    {
        Message_UseItem use;
        use.mCharge = true;
        use.mPos = item->GetPosition();
        use.mTarget = use.mPos + Vec2(54.0f, -72.0f);
        mEntities->SendMessage(item, &use);
    }

    std::unique_ptr<AbilitySystem> mAbilities;
    ZEF::Entity* mHolder = nullptr;
    ThrowHearer mHeard;
};

// The shipped flask has one use: a throw sends the flask itself, 160 pixels along the aim, and it stays a
// one-use throwable.
TEST_F(AbilityThrowTest, TheShippedFlaskLeavesTheHandAlongTheAimAndKeepsItsOneUse)
{
    ZEF::Entity* flask = InHand(Load("data/entities/items/potion.xml", 100.0f, 100.0f));
    Use(flask);
    ASSERT_EQ(mHeard.thrown.size(), 1u);
    EXPECT_EQ(mHeard.thrown[0].first, flask);
    EXPECT_NEAR(mHeard.thrown[0].second.x, 96.0f, 1e-3f);
    EXPECT_NEAR(mHeard.thrown[0].second.y, -128.0f, 1e-3f);
    EXPECT_EQ(flask->mParent, nullptr) << "out of the hand";
    EXPECT_EQ(Item(flask)->uses_remaining, 1);
    ASSERT_EQ(mHeard.used.size(), 1u);
    EXPECT_EQ(mHeard.used[0].first, flask);
    EXPECT_EQ(GetActiveItem(*Inventory(mHolder)), nullptr);
}

// An item with uses to spare stays in the hand and throws a fresh base item, moving at the throw's
// velocity, which the thrower cannot catch at once.
TEST_F(AbilityThrowTest, AUseWithUsesToSpareThrowsACopyOfTheBaseItem)
{
    ZEF::Entity* stones = Entity("stones");
    Add<ItemComponent>(stones, "enabled_in_world")->uses_remaining = 3;
    Add<AbilityComponent>(stones, "enabled_in_hand")->throw_as_item = true;
    InHand(stones);
    Use(stones);
    EXPECT_TRUE(mHeard.thrown.empty());
    EXPECT_EQ(Item(stones)->uses_remaining, 2);
    EXPECT_EQ(stones->mParent, Quick(mHolder));
    ASSERT_EQ(mHeard.used.size(), 1u);
    ZEF::Entity* copy = mHeard.used[0].first;
    ASSERT_NE(copy, stones);
    EXPECT_EQ(copy->mName, "base_item");
    const Vec2 v = mEntities->GetFirstComponent<VelocityComponent>(copy)->mVelocity;
    EXPECT_NEAR(v.x, 96.0f, 1e-3f);
    EXPECT_NEAR(v.y, -128.0f, 1e-3f);
    EXPECT_EQ(mEntities->GetFirstComponent<ItemComponent>(copy)->next_frame_pickable, mFrame + 15);
    EXPECT_EQ(mEntities->GetFirstComponentIncludingDisabled<AbilityComponent>(stones)->mNextFrameUsable,
              mFrame);
}

// A base item file that does not load throws nothing, tells nothing and sets no cooldown; without an item
// component the ability has nothing to throw.
TEST_F(AbilityThrowTest, NothingToThrowTellsNothingAndSetsNoCooldown)
{
    ZEF::Entity* stones = Entity("stones");
    Add<ItemComponent>(stones, "enabled_in_world")->uses_remaining = 3;
    auto* ability = Add<AbilityComponent>(stones, "enabled_in_hand");
    ability->throw_as_item = true;
    ability->base_item_file = "data/entities/no_such_item.xml";
    ability->cooldown_frames = 30;
    ability->mNextFrameUsable = 7;
    InHand(stones);
    Use(stones);
    EXPECT_TRUE(mHeard.used.empty());
    EXPECT_EQ(ability->mNextFrameUsable, 7);

    ZEF::Entity* bare = mEntities->CreateEntity();
    EXPECT_EQ(ThrowItem(*mEntities, mHolder, bare, Vec2(), Vec2(1.0f, 0.0f), *ability), nullptr);
    EXPECT_TRUE(mHeard.used.empty());
}

// A use request for one ability is answered only by that ability, from the origin it gives.
TEST_F(AbilityThrowTest, AUseRequestNamesItsAbilityAndMayGiveTheOrigin)
{
    ZEF::Entity* stones = Entity("stones");
    Add<ItemComponent>(stones, "enabled_in_world")->uses_remaining = 3;
    auto* ability = Add<AbilityComponent>(stones, "enabled_in_hand");
    ability->throw_as_item = true;
    InHand(stones);
    AbilityComponent elsewhere;
    Message_UseAbility request;
    request.mAbility = &elsewhere;
    request.mAimTarget = Vec2(50.0f, 160.0f);
    request.mHasOrigin = true;
    request.mOrigin = Vec2(50.0f, 60.0f);
    mEntities->SendMessage(stones, &request);
    EXPECT_TRUE(mHeard.used.empty());
    request.mAbility = ability;
    mEntities->SendMessage(stones, &request);
    ASSERT_EQ(mHeard.used.size(), 1u);
    ZEF::Entity* copy = mHeard.used[0].first;
    EXPECT_EQ(copy->GetPosition().x, 50.0f);
    EXPECT_EQ(copy->GetPosition().y, 60.0f);
    EXPECT_NEAR(mHeard.used[0].second.y, 160.0f, 1e-3f);
}

} // namespace
