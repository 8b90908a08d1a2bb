// Prices and shops: what a wallet may buy, what a purchase takes, when a stealable good becomes free.

#include "component_framework/update_loop.h"
#include "component_updators/items/item_cost_system.h"
#include "components/items/item_cost_component.h"
#include "components/projectiles/hitbox_component.h"
#include "components/status/wallet_component.h"
#include "items_fixture.h"

#include <gtest/gtest.h>

namespace {

// Adds the cost system to the item systems of the base. A good can be tested in two ways: Ask
// sends the permission message by hand and returns the answer, while Press followed by an update
// of the pick-up system carries out a real purchase.
class ItemCostTest : public ItemsFixture
{
protected:
    void SetUp() override
    {
        ItemsFixture::SetUp();
        mCosts = std::make_unique<ItemCostSystem>(GetGlobalEventManager(), mEntities.get());
        mCosts->InitSelf();
    }
    void TearDown() override
    {
        // Calls put off by a purchase run while their entities still exist. The entities and their
        // components then go while the cost system is still alive, and the system itself goes
        // last.
        RunDeferredCalls();
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        mCosts.reset();
        ItemsFixture::TearDown();
    }
    // A player with a wallet. mWallet points to the wallet of the latest buyer, so a second call
    // redirects it.
    ZEF::Entity* Buyer(int money)
    {
        ZEF::Entity* player = Holder(true);
        mWallet = Add<WalletComponent>(player);
        mWallet->money = money;
        return player;
    }
    // A good of the price, with its price label and one more price part.
    ZEF::Entity* Good(int cost, Vec2 at = Vec2(100.0f, 100.0f))
    {
        ZEF::Entity* good = Plain(at);
        // Two components carry the "shop_cost" tag, the cost and a hitbox, so PriceParts gives 2
        // for a good that still has its price. The item part from Plain is not tagged and does not
        // count.
        Add<ItemCostComponent>(good, "shop_cost")->cost = cost;
        Add<HitboxComponent>(good, "shop_cost");
        // The base hands over only its own three kinds of component, so the cost component has to
        // be given to its system here.
        HandBuffer<ItemCostComponent>(*mCosts);
        return good;
    }
    // The box reaches 10 pixels each way from the position: a shop at 200, 200 covers 190 to 210
    // on both axes.
    ZEF::Entity* Shop(Vec2 at)
    {
        ZEF::Entity* shop = Entity("shop", at);
        mEntities->AddTag(shop, "shop");
        auto* box = Add<HitboxComponent>(shop);
        box->aabb_min_x = -10.0f;
        box->aabb_max_x = 10.0f;
        box->aabb_min_y = -10.0f;
        box->aabb_max_y = 10.0f;
        return shop;
    }
    int PriceParts(ZEF::Entity* good)
    {
        int n = 0;
        for (ZEF::Component* component : mEntities->GetAllComponents(good)) {
            n += component->HasTag("shop_cost") ? 1 : 0;
        }
        return n;
    }
    // Records the press for the coming frame, not the current one. The frame must therefore
    // advance by exactly one before the pick-up system runs; ItemFrame does that itself.
    void Press(ZEF::Entity* player)
    {
        mEntities->GetFirstComponent<ControlsComponent>(player)->mButtonFrameInteract = mFrame + 1;
    }
    // The buyer is named by its registry id, not by pointer. The handlers write their answer into
    // the message, which is why it is returned after sending.
    Message_ItemAllowedToPickUp Ask(ZEF::Entity* player, ZEF::Entity* good)
    {
        Message_ItemAllowedToPickUp allowed;
        allowed.entity_pickupper = EntityRegistry::AddEntity(player);
        mEntities->SendMessage(good, &allowed);
        return allowed;
    }

    std::unique_ptr<ItemCostSystem> mCosts;
    WalletComponent* mWallet = nullptr;
};

TEST_F(ItemCostTest, ExactlyThePriceMayBuyAndOneLessGivesTheReason)
{
    ZEF::Entity* good = Good(100);
    Message_ItemAllowedToPickUp exact = Ask(Buyer(100), good);
    EXPECT_TRUE(exact.result_can_pick_up);
    EXPECT_TRUE(exact.result_item_has_cost);
    Message_ItemAllowedToPickUp short_one = Ask(Buyer(99), good);
    EXPECT_FALSE(short_one.result_can_pick_up);
    EXPECT_TRUE(short_one.result_reason_not_enough_money);
    // This holder has no wallet at all, which is told apart from having too little money.
    Message_ItemAllowedToPickUp no_wallet = Ask(Holder(true), good);
    EXPECT_FALSE(no_wallet.result_can_pick_up);
    EXPECT_FALSE(no_wallet.result_reason_not_enough_money) << "refused without a reason";
}

TEST_F(ItemCostTest, APurchaseTakesThePriceAndThePricePartsGoAfterThePass)
{
    ZEF::Entity* player = Buyer(150);
    ZEF::Entity* good = Good(100);
    // Passes the good's pick-up delay, so the press can take it.
    Wait(10);
    Press(player);
    mFrame += 1;
    // Only the pick-up pass runs, not ItemFrame, so that the deferred work stays pending until the
    // lines below carry it out.
    mPickers->Update(1.0f / 60.0f);
    EXPECT_EQ(good->mParent, Quick(player));
    EXPECT_EQ(mWallet->money, 50);
    EXPECT_EQ(mWallet->money_spent, 100);
    EXPECT_EQ(mSounds.back(), "event_cues/shop_item/create");
    // The deferred calls come first because they take the price parts off; the flush after them
    // completes the deletion.
    RunDeferredCalls();
    ZEF::FlushDeferredComponentDeletes();
    EXPECT_EQ(PriceParts(good), 0);
}

TEST_F(ItemCostTest, AStealableGoodOutsideEveryShopBecomesFreeOnItsMinimumEdgeNot)
{
    Shop(Vec2(200.0f, 200.0f));
    struct Case
    {
        Vec2 at;
        bool stealable;
        int parts_left;
    };
    // The shop covers 190 to 210. A good at 190, 190 is on the minimum edges, counts as inside and
    // keeps both parts. One at 210 on either axis is on a maximum edge, counts as outside and
    // loses them. The last is far away but not stealable, so it keeps its price.
    for (const Case& c : {Case{Vec2(190.0f, 190.0f), true, 2}, Case{Vec2(210.0f, 200.0f), true, 0},
                          Case{Vec2(200.0f, 210.0f), true, 0}, Case{Vec2(400.0f, 400.0f), false, 2}}) {
        ZEF::Entity* good = Good(30, c.at);
        mEntities->GetFirstComponent<ItemCostComponent>(good)->stealable = c.stealable;
        mCosts->Update(1.0f / 60.0f);
        ZEF::FlushDeferredComponentDeletes();
        EXPECT_EQ(PriceParts(good), c.parts_left) << c.at.x << ", " << c.at.y;
        // Each good is removed so that the next case starts with no other good in the world.
        good->Kill();
        mEntities->DestroyEntity(good);
    }
}

TEST_F(ItemCostTest, APricedStackableGoodIsBoughtNotMergedIntoACarriedStack)
{
    ZEF::Entity* player = Buyer(150);
    ZEF::Entity* stack = Plain();
    Item(stack)->item_name = "arrows";
    Item(stack)->is_stackable = true;
    // Placed straight into the container, without a pick-up, so no money has been spent yet.
    Quick(player)->AddChild(stack);
    ZEF::Entity* good = Good(100);
    Item(good)->item_name = "arrows";
    Item(good)->is_stackable = true;
    Item(good)->uses_remaining = 5;
    Wait(10);
    Press(player);
    // The names match and both are stackable, so the good would suit the carried stack. It must
    // still end up as a separate child of the quick inventory, with 100 of the 150 paid.
    ItemFrame();
    EXPECT_EQ(mWallet->money, 50);
    EXPECT_EQ(good->mParent, Quick(player));
}

} // namespace
