// Picking items up: the room rule, the reach, stacks, automatic items, the prompt's key and the drop of a
// kicked holder's items.

#include "component_updators/items/item_pick_up_rules.h"
#include "items_fixture.h"

#include <gtest/gtest.h>

namespace {

class ItemPickUpTest : public ItemsFixture
{
protected:
    // The player presses the interaction key in the next frame.
    void PressInteract(ZEF::Entity* player)
    {
        mEntities->GetFirstComponent<ControlsComponent>(player)->mButtonFrameInteract = mFrame + 1;
    }
    int Children(ZEF::Entity* container) { return container->GetChildCount(); }
};

TEST_F(ItemPickUpTest, AFifthWandIsRefusedAndSpellsNeedTheFullInventory)
{
    ZEF::Entity* player = Holder(true);
    for (int i = 0; i < 3; ++i) {
        Quick(player)->AddChild(Wand());
    }
    EXPECT_TRUE(CanPickUpItem(*mEntities, player, Wand())) << "the fourth";
    Quick(player)->AddChild(Wand());
    EXPECT_FALSE(CanPickUpItem(*mEntities, player, Wand())) << "the fifth";
    EXPECT_TRUE(CanPickUpItem(*mEntities, player, Plain())) << "a plain item always has room";
    EXPECT_TRUE(CanPickUpItem(*mEntities, player, Card("DIGGER")));
    Full(player)->RemoveFromParent();
    EXPECT_FALSE(CanPickUpItem(*mEntities, player, Card("DIGGER")));
}

TEST_F(ItemPickUpTest, TheKeyTakesTheFirstItemInReachIntoItsContainer)
{
    ZEF::Entity* player = Holder(true);
    ZEF::Entity* near = Plain(Vec2(110.0f, 100.0f));
    ZEF::Entity* beyond = Plain(Vec2(85.0f, 101.0f)); // inside the box, beyond the radius of 14.1
    ZEF::Entity* card = Card("DIGGER", Vec2(90.0f, 100.0f));
    Item(card)->preferred_inventory = INVENTORY_KIND::FULL;
    Wait(10);
    ItemFrame();
    EXPECT_EQ(near->mParent, nullptr) << "without the key the hint only shows";
    PressInteract(player);
    ItemFrame();
    EXPECT_EQ(near->mParent, Quick(player)) << "a distance equal to the radius is in reach";
    EXPECT_EQ(card->mParent, nullptr) << "one item a key press";
    EXPECT_TRUE(Item(near)->has_been_picked_by_player);
    EXPECT_EQ(Item(near)->mFramePickedUp, mFrame);
    EXPECT_EQ(mSounds, std::vector<std::string>{"event_cues/pick_item_generic/create"});
    PressInteract(player);
    ItemFrame();
    EXPECT_EQ(card->mParent, Full(player));
    PressInteract(player);
    ItemFrame();
    EXPECT_EQ(beyond->mParent, nullptr);
}

TEST_F(ItemPickUpTest, StacksMergeUpToTheirLimitAndAutomaticItemsComeOneAFrame)
{
    ZEF::Entity* player = Holder(true);
    ZEF::Entity* carried = Plain();
    Item(carried)->item_name = "gold";
    Item(carried)->is_stackable = true;
    Item(carried)->uses_remaining = 6000;
    Quick(player)->AddChild(carried);
    ZEF::Entity* lying = Plain();
    Item(lying)->item_name = "gold";
    Item(lying)->is_stackable = true;
    Item(lying)->uses_remaining = 6000;
    ZEF::Entity* first = Plain();
    ZEF::Entity* second = Plain();
    Item(first)->auto_pickup = Item(second)->auto_pickup = true;
    Wait(10);
    ItemFrame();
    EXPECT_EQ(Item(carried)->uses_remaining, 9999);
    EXPECT_EQ(Item(lying)->uses_remaining, 2001);
    EXPECT_EQ(lying->mParent, nullptr) << "the rest stays on the ground";
    EXPECT_EQ(Children(Quick(player)), 2) << "one automatic item this frame";
    ItemFrame();
    EXPECT_EQ(Children(Quick(player)), 3);
}

TEST_F(ItemPickUpTest, AHandlerRefusingThePickUpLeavesTheItem)
{
    struct Refuse : IMessageHandler<Message_ItemAllowedToPickUp>
    {
        void HandleMessage(ZEF::Entity*, Message_ItemAllowedToPickUp* message) override
        {
            message->result_can_pick_up = false;
        }
        void HandleMessage(Message_ItemAllowedToPickUp*) override {}
    } refuse;
    ZEF::Entity* creature = Holder(false);
    ZEF::Entity* item = Plain();
    Wait(10);
    int32_t flags = 0;
    EXPECT_TRUE(PickUpItem(*mEntities, creature, item, flags, false));
    EXPECT_EQ(item->mParent, nullptr);
}

TEST_F(ItemPickUpTest, ACreatureTakesAtOnceAndDroppedItemsWaitAHundredFrames)
{
    ZEF::Entity* creature = Holder(false);
    ZEF::Entity* wand = Wand();
    Wait(10);
    ItemFrame();
    ASSERT_EQ(wand->mParent, Quick(creature)) << "no prompt for a creature";
    const int32_t dropped_at = mFrame;
    EXPECT_TRUE(DropAllItems(*mEntities, creature));
    EXPECT_EQ(wand->mParent, nullptr);
    int32_t flags = 0;
    mFrame = dropped_at + 100;
    EXPECT_FALSE(PickUpItem(*mEntities, creature, wand, flags, false));
    wand->SetPosition(creature->GetPosition());
    mFrame = dropped_at + 101;
    EXPECT_TRUE(PickUpItem(*mEntities, creature, wand, flags, false));
}

TEST_F(ItemPickUpTest, AKickedHolderDropsItsItemsUnlessItKickedItself)
{
    ZEF::Entity* creature = Holder(false);
    ZEF::Entity* item = Plain();
    Quick(creature)->AddChild(item);
    Message_Kick kick;
    kick.who_kicked = creature;
    mEntities->SendMessage(creature, &kick);
    EXPECT_EQ(item->mParent, Quick(creature));
    kick.who_kicked = Entity();
    mEntities->SendMessage(creature, &kick);
    EXPECT_EQ(item->mParent, nullptr);
}

} // namespace
