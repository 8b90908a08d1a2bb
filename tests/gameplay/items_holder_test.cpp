// Holders: equipping the active item, the death of a holder, the recharge of cards high up, and the
// names items are shown under.

#include "component_updators/items/item_names.h"
#include "component_updators/items/item_recharge_near_ground_system.h"
#include "component_updators/items/item_stash_system.h"
#include "components/items/item_chest_component.h"
#include "components/items/item_recharge_near_ground_component.h"
#include "components/items/item_stash_component.h"
#include "components/items/material_inventory_component.h"
#include "components/material_interaction/material_sucker_component.h"
#include "gameplay_utils/sprites/character_animation.h"
#include "items_fixture.h"
#include "support/scratch_working_folder.h"

#include <gtest/gtest.h>

namespace {

// Adds a log probe to the item systems, as equipping is checked by the lines it logs as well as by
// the active item.
class ItemHolderTest : public ItemsFixture
{
protected:
    // As a member it exists before SetUp runs, so the first equip line of a test is already
    // caught.
    GameLogProbe mLog;
};

// Returns the first entity named as a backpack, or null when none was dropped. The entity list can
// contain null entries, so each is tested before its name is read.
ZEF::Entity* FindBackpack(ZEF::EntityManager& entities)
{
    for (ZEF::Entity* e : entities.GetEntities()) {
        if (e && e->mName == "chest_backpack") {
            return e;
        }
    }
    return nullptr;
}

// The equip line calls every wand "Wand", whatever its own name.
TEST_F(ItemHolderTest, AnEmptyHandTakesTheFirstQuickWandAndTheFirstEquipIsSilent)
{
    ZEF::Entity* player = Holder(true);
    ZEF::Entity* potion = Plain();
    ZEF::Entity* wand = Wand();
    mEntities->GetFirstComponentIncludingDisabled<AbilityComponent>(wand)->ui_name = "$item_wand_bolt";
    // The potion goes in first, which shows that the empty hand looks for a wand and does not
    // simply take the first item.
    Quick(player)->AddChild(potion);
    Quick(player)->AddChild(wand);
    ItemFrame();
    EXPECT_EQ(GetActiveItem(*Inventory(player)), wand);
    EXPECT_EQ(mLog.lines, std::vector<std::string>{"$log_equipped:$item_wand"});
    EXPECT_TRUE(mSounds.empty());
}

TEST_F(ItemHolderTest, ASwitchReleasesTheOldWandLogsAndPlaysTheSound)
{
    ZEF::Entity* player = Holder(true);
    ZEF::Entity* a = Wand();
    ZEF::Entity* b = Wand();
    Quick(player)->AddChild(a);
    Quick(player)->AddChild(b);
    // The empty hand takes wand a by itself here. That gives the first of the two log lines
    // expected below, and no sound, so the only sound comes from the switch to b.
    ItemFrame();
    ASSERT_EQ(GetActiveItem(*Inventory(player)), a);
    SetActiveItem(*mEntities, player, b, false, true);
    EXPECT_EQ(GetActiveItem(*Inventory(player)), b);
    EXPECT_FALSE(mEntities->GetFirstComponentIncludingDisabled<AbilityComponent>(a)->IsEnabled());
    EXPECT_TRUE(mEntities->GetFirstComponentIncludingDisabled<AbilityComponent>(b)->IsEnabled());
    EXPECT_EQ(mLog.lines.size(), 2u);
    EXPECT_EQ(mSounds, std::vector<std::string>{"ui/item_equipped"});
    EXPECT_EQ(Inventory(player)->mLastItemSwitchFrame, mFrame);

    // The hand is emptied with the holster argument set. Both wands are still in the quick
    // inventory, yet the next frame does not equip one as it would for a hand that was merely
    // empty.
    SetActiveItem(*mEntities, player, nullptr, true, true);
    ItemFrame();
    EXPECT_EQ(GetActiveItem(*Inventory(player)), nullptr) << "a holstered hand stays empty";
}

TEST_F(ItemHolderTest, ADestroyedActiveItemLeavesTheHand)
{
    ZEF::Entity* creature = Holder(false);
    ZEF::Entity* wand = Wand();
    Quick(creature)->AddChild(wand);
    ItemFrame();
    ASSERT_EQ(GetActiveItem(*Inventory(creature)), wand);
    mEntities->DestroyEntity(wand);
    // Checked before any frame has run: the inventory must stop giving out the wand as soon as it
    // is destroyed.
    EXPECT_EQ(GetActiveItem(*Inventory(creature)), nullptr);
    ItemFrame();
    EXPECT_TRUE(mLog.lines.empty()) << "a creature's equips are not logged";
}

TEST_F(ItemHolderTest, ACreatureDiesThrowingItsWandAndLeavingItsCardsInABackpack)
{
    ZEF::Entity* creature = Holder(false);
    ZEF::Entity* wand = Wand();
    Quick(creature)->AddChild(wand);
    for (const char* id : {"a", "b", "c"}) {
        Full(creature)->AddChild(Card(id));
    }
    Message_Death death;
    mEntities->SendMessage(creature, &death);
    EXPECT_EQ(wand->mParent, nullptr);
    ZEF::Entity* backpack = FindBackpack(*mEntities);
    ASSERT_NE(backpack, nullptr);
    const auto* chest = mEntities->GetFirstComponentIncludingDisabled<ItemChestComponent>(backpack);
    // Loose cards are listed from the last child to the first, so a, b, c come out as c, b, a. The
    // uses list has one entry for each card, and cards whose uses were never set are written as
    // 128.
    EXPECT_EQ(chest->actions, "c,b,a");
    EXPECT_EQ(chest->action_uses_remaining, "128,128,128");
}

TEST_F(ItemHolderTest, ADefaultWandListsItsDefaultCardOnlyAfterThreeOthers)
{
    // The default card is LIGHT_BULLET for the gun and DIGGER for the digger. It is left out until
    // three other cards have been listed. In the third case DIGGER is skipped after 0 and after 1
    // others, then listed once A, B and C are in. In the last case LIGHT_BULLET is kept, because
    // it is not the digger's default.
    struct Case
    {
        const char* wand;
        std::vector<std::string> cards;
        const char* listed;
    } cases[] = {
        {"default_gun", {"LIGHT_BULLET", "LIGHT_BULLET", "X"}, "X"},
        {"default_gun", {"X", "Y", "Z", "LIGHT_BULLET"}, "X,Y,Z,LIGHT_BULLET"},
        {"default_digger", {"DIGGER", "A", "DIGGER", "B", "C", "DIGGER"}, "A,B,C,DIGGER"},
        {"default_digger", {"LIGHT_BULLET", "DIGGER"}, "LIGHT_BULLET"},
    };
    for (const Case& c : cases) {
        ZEF::Entity* wand = Wand();
        for (const std::string& id : c.cards) {
            // The cards of a wand are listed in the order they were added, unlike the loose cards
            // of a backpack.
            wand->AddChild(Card(id));
        }
        BackpackCards cards;
        ListNonDefaultActions(*mEntities, wand, DefaultWandAction(c.wand), cards);
        EXPECT_EQ(cards.actions, c.listed) << c.wand << " " << c.cards.size();
    }
    // A wand with another name has no default card, and null says so.
    EXPECT_EQ(DefaultWandAction("wand"), nullptr);
}

TEST_F(ItemHolderTest, ACreatureKeepsItsDefaultWandsAndDropsOnlyWhatSurvivesItsDeath)
{
    // Five items meet five different ends: a default gun that gives up its added cards, a default
    // digger that does not, an item removed outright, and two wands removed only if empty, of
    // which one holds a card.
    ZEF::Entity* creature = Holder(false);
    ZEF::Entity* gun = Wand();
    Item(gun)->item_name = "default_gun";
    Item(gun)->collect_nondefault_actions = true;
    gun->AddChild(Card("LIGHT_BULLET"));
    gun->AddChild(Card("X"));
    ZEF::Entity* digger = Wand();
    Item(digger)->item_name = "default_digger";
    digger->AddChild(Card("Y"));
    ZEF::Entity* doomed = Plain();
    Item(doomed)->remove_on_death = true;
    ZEF::Entity* empty = Wand();
    Item(empty)->remove_on_death_if_empty = true;
    ZEF::Entity* loaded = Wand();
    Item(loaded)->remove_on_death_if_empty = true;
    loaded->AddChild(Card("Z"));
    for (ZEF::Entity* item : {gun, digger, doomed, empty, loaded}) {
        Quick(creature)->AddChild(item);
    }
    Full(creature)->AddChild(Card("W"));

    Message_Death death;
    mEntities->SendMessage(creature, &death);
    EXPECT_EQ(gun->mParent, Quick(creature));
    EXPECT_FALSE(gun->IsKilled());
    EXPECT_EQ(digger->mParent, Quick(creature)) << "a default wand is never thrown";
    EXPECT_TRUE(doomed->IsKilled());
    EXPECT_TRUE(empty->IsKilled());
    EXPECT_FALSE(loaded->IsKilled());
    EXPECT_EQ(loaded->mParent, nullptr) << "a wand with cards is thrown";
    ZEF::Entity* backpack = FindBackpack(*mEntities);
    ASSERT_NE(backpack, nullptr);
    const auto* chest = mEntities->GetFirstComponentIncludingDisabled<ItemChestComponent>(backpack);
    // Y is missing because the digger does not have the collecting flag, and Z because it leaves
    // inside the thrown wand. LIGHT_BULLET is the gun's default card and is skipped.
    EXPECT_EQ(chest->actions, "X,W") << "the collecting gun's added card, then the loose card";
    EXPECT_EQ(chest->action_uses_remaining, "128,128");
}

TEST_F(ItemHolderTest, APlayerDiesDroppingNothing)
{
    ZEF::Entity* player = Holder(true);
    ZEF::Entity* wand = Wand();
    Quick(player)->AddChild(wand);
    Message_Death death;
    mEntities->SendMessage(player, &death);
    // The wand is killed where it is, still a child of the quick inventory, whereas a creature's
    // wand would be thrown.
    EXPECT_TRUE(wand->IsKilled());
    EXPECT_EQ(wand->mParent, Quick(player));
}

TEST_F(ItemHolderTest, ACardRechargesOnlyAboveTheHeightLimit)
{
    ItemRechargeNearGroundSystem recharge(GetGlobalEventManager(), mEntities.get());
    recharge.InitSelf();
    // Height grows as y falls, so 199.9 is just above the limit. A card at exactly 200 is not
    // recharged.
    ZEF::Entity* high = Card("DIGGER", Vec2(0.0f, 199.9f));
    ZEF::Entity* low = Card("DIGGER", Vec2(0.0f, 200.0f));
    Add<ItemRechargeNearGroundComponent>(high);
    Add<ItemRechargeNearGroundComponent>(low);
    HandBuffer<ItemRechargeNearGroundComponent>(recharge);
    // Five updates, each at a multiple of 60 frames. The uses go from -1 to 0, 1, 2 and 3 in the
    // first four, and the fifth must leave them at 3.
    for (int tick = 0; tick < 5; ++tick) {
        mFrame = 60 * (tick + 1);
        recharge.Update(1.0f / 60.0f);
    }
    EXPECT_EQ(Item(high)->uses_remaining, 3) << "-1, then 0 .. 3, and no further";
    EXPECT_EQ(Item(low)->uses_remaining, -1);
}

TEST_F(ItemHolderTest, NamesCountUsesCapitaliseWordsAndSayHowFullAFlaskIs)
{
    // Keys pass through unchanged, so the expected text shows which keys were used.
    GetItemContext().translate = [](const std::string& text) { return text; };
    ZEF::Entity* flask = Plain();
    auto* ability = Add<AbilityComponent>(flask);
    ability->ui_name = "$item_potion";
    auto* contents = Add<MaterialInventoryComponent>(flask);
    contents->count_per_material_type.assign(8, 0.0);
    // Material 3 has the larger share, 30 against 10, so it gives the flask its name. Together
    // they make 40 of the 1000 the barrel holds, which is shown as 4.
    contents->count_per_material_type[3] = 30.0;
    contents->count_per_material_type[5] = 10.0;
    Add<MaterialSuckerComponent>(flask)->barrel_size = 1000;
    const std::string material = mMaterials.GetCellData(3)->ui_name;
    EXPECT_EQ(GetItemDisplayName(*mEntities, flask),
              CapitaliseWords("$item_potion:" + material + "$item_potion_fullness:4"));

    // A flask's name without a parameter is still a key; an unknown one gives way to the item's name.
    GetItemContext().translate_key = [](const std::string&) { return std::string(); };
    ZEF::Entity* jar = Plain();
    Add<AbilityComponent>(jar)->ui_name = "Jar";
    Add<MaterialInventoryComponent>(jar)->count_per_material_type.assign(8, 0.0);
    Item(jar)->item_name = "stone jar";
    EXPECT_EQ(GetItemDisplayName(*mEntities, jar), "Stone Jar");

    ZEF::Entity* card = Card("DIGGER");
    Item(card)->uses_remaining = 3;
    Item(card)->item_name = "two words";
    EXPECT_EQ(GetItemDisplayName(*mEntities, card), "Two Words (3)");
    // Only a letter at the start or after a space is raised: the b after the hyphen and the c
    // after the bracket stay small.
    EXPECT_EQ(CapitaliseWords("a-b (c) d"), "A-b (c) D");
}

TEST_F(ItemHolderTest, AnUnidentifiedCardIsNamedOnlyWhenUnlocked)
{
    ScratchWorkingFolder scratch("item_unlocks"); // the unlocks write their files there
    struct Case
    {
        bool unlocked;
        bool symbol_unlocks;
        bool must_identify;
        const char* name;
    };
    // The real name appears when identification is not required, or when the card is unlocked and
    // the tunable lets unlocks count. In the second case the unlock is ignored; in the third there
    // is none.
    const Case cases[] = {{true, true, true, "Spell"},
                          {true, false, true, "$item_unidentified"},
                          {false, true, true, "$item_unidentified"},
                          {false, true, false, "Spell"}};
    for (const Case& c : cases) {
        // An unlock is shared state and would otherwise pass into the next case.
        ClearUnlockedActions();
        GetItemContext().tunables.design_card_symbol_unlocks = c.symbol_unlocks;
        GetItemContext().tunables.design_cards_must_be_identified = c.must_identify;
        ZEF::Entity* card = Card("CARD_ID");
        Item(card)->is_identified = false;
        Item(card)->item_name = "spell";
        if (c.unlocked) {
            UnlockActionItem(*mEntities, "CARD_ID");
        }
        EXPECT_EQ(GetItemDisplayName(*mEntities, card), c.name)
            << c.unlocked << c.symbol_unlocks << c.must_identify;
    }
}

} // namespace

namespace {

// Places stashes round a holder that stands at 100, 100 and checks which one opens, how it looks
// and what happens when the holder leaves.
class ItemStashTest : public ItemsFixture
{
protected:
    // A stash dx pixels to the right of the default holder position, or to the left if negative.
    // It is an item that cannot itself be picked up, and it may be opened from the given frame on.
    ZEF::Entity* Stash(float dx, int32_t openable_from)
    {
        ZEF::Entity* stash = Entity("stash", Vec2(100.0f + dx, 100.0f));
        mEntities->AddTag(stash, "stash");
        Add<ItemComponent>(stash)->is_pickable = false;
        Add<ItemStashComponent>(stash)->mNextFrameOpenable = openable_from;
        return stash;
    }
};

TEST_F(ItemStashTest, AHolderOpensTheNearestEligibleStashInItsBoxLeftEdgeIncluded)
{
    ZEF::Entity* holder = Holder(false);
    // The box includes -16 and excludes 16, so the same distance fails on the right and succeeds
    // on the left. An active stash of 0 means none.
    Stash(16.0f, 0);
    ItemFrame();
    EXPECT_EQ(Inventory(holder)->mActiveStash, 0u) << "16 pixels to the right is outside";
    ZEF::Entity* left = Stash(-16.0f, 0);
    // ItemFrame moves on by one frame, which is still one short of this stash's opening frame, so
    // the farther one is chosen.
    Stash(-2.0f, mFrame + 2); // nearer, but not openable yet
    ItemFrame();
    EXPECT_EQ(Inventory(holder)->mActiveStash, static_cast<unsigned int>(left->mId));
    EXPECT_EQ(mEntities->GetFirstComponent<ItemStashComponent>(left)->mFrameOpened, mFrame);
}

// The stash's looks: while a holder is at it "opening" and then "open", held above the opening asked
// for again; after the holder leaves "closing" and then "stand"; an item moved in shakes it.
TEST_F(ItemStashTest, AnOpenStashHoldsItsOpenPoseAndShakesWhenAnItemGoesIn)
{
    // Writes each request as name:priority>next:priority and each stop as a minus sign and the
    // name, so that both appear in one ordered list.
    struct Recorder : ICharacterAnimator
    {
        bool RequestAnimation(ZEF::Entity*, const std::string& name, int priority, const std::string&, int,
                              const std::string& next, int next_priority, const std::string&) override
        {
            played.push_back(name + ":" + std::to_string(priority) + ">" + next + ":" +
                             std::to_string(next_priority));
            return true;
        }
        void StopAnimation(ZEF::Entity*, const std::string& name) override { played.push_back("-" + name); }
        std::vector<std::string> played;
    } recorder;
    SetCharacterAnimator(&recorder);
    ItemStashSystem stashes(GetGlobalEventManager(), mEntities.get());
    stashes.InitSelf();
    ZEF::Entity* stash = Stash(0.0f, 0);
    HandBuffer<ItemStashComponent>(stashes);
    auto* component = mEntities->GetFirstComponent<ItemStashComponent>(stash);
    // Opened 2 frames ago still counts as having a holder there; 3 frames ago, set further down,
    // counts as left. These two values are the two sides of that limit.
    component->mFrameOpened = mFrame - 2;
    stashes.UpdateComponent(stash, component);
    EXPECT_EQ(recorder.played, (std::vector<std::string>{"-stand", "opening:0>open:2"}));
    recorder.played.clear();
    component->mFrameOpened = mFrame - 3;
    stashes.UpdateComponent(stash, component);
    EXPECT_EQ(recorder.played, (std::vector<std::string>{"-open", "closing:0>stand:0"}));
    recorder.played.clear();
    Message_MoveItem moved;
    mEntities->SendMessage(stash, &moved);
    ASSERT_FALSE(recorder.played.empty());
    // The shake has priority 3, above the 2 of the held open pose, so it can show while the stash
    // is open.
    EXPECT_EQ(recorder.played.front(), "shake:3>:0");
    // The recorder is a local object, so the shared animator pointer has to be cleared before it
    // goes.
    SetCharacterAnimator(nullptr);
}

TEST_F(ItemStashTest, WalkingAwayFromAStashWithItsItemInHandEmptiesTheHand)
{
    ZEF::Entity* holder = Holder(false);
    ZEF::Entity* stash = Stash(4.0f, 0);
    ZEF::Entity* wand = Wand();
    // The wand belongs to the stash, not to the holder's own inventory, so holding it depends on
    // staying in reach.
    stash->AddChild(wand);
    // This frame makes the stash the holder's active one, before the wand is taken in hand from
    // it.
    ItemFrame();
    SetActiveItem(*mEntities, holder, wand, false, false);
    // 196 pixels from the stash, far outside its box. The hand is then not only emptied but marked
    // as holstered.
    holder->SetPosition(Vec2(300.0f, 100.0f));
    ItemFrame();
    EXPECT_EQ(GetActiveItem(*Inventory(holder)), nullptr);
    EXPECT_TRUE(Inventory(holder)->mItemHolstered);
}

} // namespace
