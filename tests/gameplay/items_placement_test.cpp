// Where an item is and what of it runs there; the item system's numbering, animation and throw.

#include "component_framework/message_handler.h"
#include "component_updators/items/action_cards.h"
#include "component_updators/sprites/sprite_system.h"
#include "components/physics/velocity_component.h"
#include "components/sprites/sprite_component.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/sprites/sprite_layers.h"
#include "gameplay_utils/tables/gun_action_table.h"
#include "items_fixture.h"
#include "support/scratch_working_folder.h"
#include "support/test_paths.h"
#include "zoru/fileio/file_system.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// Checks which components of an item run, depending on whether it lies in the world, rests in an
// inventory or is in hand, and how its number, wait, scale and icons change as it moves. Most
// tests build a holder, wand and card tree, call one item function or send a throw message, then
// read the components back. Unlocked actions are shared state kept both in memory and as marker
// files, so tests that use them work in a scratch folder and clear the memory. Components are
// often looked up with their disabled ones included, because being switched off is the very thing
// tested.
class ItemPlacementTest : public ItemsFixture
{
};

TEST_F(ItemPlacementTest, AComponentRunsOnlyWhereItsPlaceTagSaysAndAHeldWandsCardIsInHand)
{
    ZEF::Entity* holder = Holder(false);
    ZEF::Entity* wand = Wand();
    // Has no place tag at all, so it runs neither in the inventory nor in hand; both checks of it
    // below expect it off.
    auto* untagged = Add<SpriteComponent>(wand);
    ZEF::Entity* card = Card("LIGHT_BULLET");
    auto* card_sprite = Add<SpriteComponent>(card, "enabled_in_hand");
    ZEF::Entity* deeper = Card("DIGGER");
    auto* deeper_sprite = Add<SpriteComponent>(deeper, "enabled_in_hand");
    wand->AddChild(card);
    // The chain is now holder, quick inventory, wand, card, deeper card. Both cards have the same
    // tag, so only their depth can make their sprites differ.
    card->AddChild(deeper);
    Quick(holder)->AddChild(wand);

    // The wand is carried but not yet active, so even the card's part for use in hand has to stay
    // off.
    SetItemComponentsEnabled(*mEntities, wand, true);
    EXPECT_FALSE(untagged->IsEnabled());
    EXPECT_FALSE(Item(wand)->IsEnabled()) << "in the inventory, the world part rests";
    EXPECT_FALSE(card_sprite->IsEnabled());

    // Making the wand active is enough to switch the parts over; the test does not call
    // SetItemComponentsEnabled again.
    SetActiveItem(*mEntities, holder, wand, false, false);
    EXPECT_TRUE(mEntities->GetFirstComponentIncludingDisabled<AbilityComponent>(wand)->IsEnabled());
    EXPECT_TRUE(card_sprite->IsEnabled()) << "the card's parent is the active item";
    EXPECT_FALSE(deeper_sprite->IsEnabled()) << "one level deeper is not in hand";
    EXPECT_FALSE(untagged->IsEnabled());
}

TEST_F(ItemPlacementTest, IdentificationUnlocksAndGunScriptHoldersNarrowThePlace)
{
    ScratchWorkingFolder scratch("item_unlocks"); // the unlocks write their files there
    struct Case
    {
        const char* tags;
        bool identified;
        bool unlocked;
        bool enabled;
    };
    // A part runs only if each of its tags agrees. The card lies in the world in every row, so the
    // second tag decides: the unlocked tag follows the action and not the card's identification,
    // as rows four and five show with both cards identified. The last row is the counterpart of
    // the wand below: outside a wand its tag has no effect.
    const Case cases[] = {{"enabled_in_world,item_identified", true, false, true},
                          {"enabled_in_world,item_identified", false, false, false},
                          {"enabled_in_world,item_unidentified", false, false, true},
                          {"enabled_in_world,item_unlocked", true, true, true},
                          {"enabled_in_world,item_unlocked", true, false, false},
                          {"enabled_in_world,item_locked", true, false, true},
                          {"enabled_in_world,not_enabled_in_wand", true, false, true}};
    for (const Case& c : cases) {
        // Without this the unlock of the fourth row would last into the fifth, which expects
        // SECRET to be locked.
        ClearUnlockedActions();
        ZEF::Entity* card = Card("SECRET");
        Item(card)->is_identified = c.identified;
        if (c.unlocked) {
            // UnlockActionItem returns true only for a new unlock, so this relies on the clearing
            // above too.
            ASSERT_TRUE(UnlockActionItem(*mEntities, "SECRET"));
        }
        auto* sprite = Add<SpriteComponent>(card, c.tags);
        SetItemComponentsEnabled(*mEntities, card, false);
        EXPECT_EQ(sprite->IsEnabled(), c.enabled) << c.tags << " identified " << c.identified;
    }
    // Inside a wand that uses the gun script, a part marked so stays off wherever the wand is.
    ZEF::Entity* wand = Wand();
    ZEF::Entity* card = Card("DIGGER");
    wand->AddChild(card);
    auto* sprite = Add<SpriteComponent>(card, "enabled_in_world,not_enabled_in_wand");
    // The call names the wand while the check is on the card inside it. The wand lies in the
    // world, so the place tag alone would have let the sprite run.
    SetItemComponentsEnabled(*mEntities, wand, true);
    EXPECT_FALSE(sprite->IsEnabled());
}

// Every unlock hears of it.
struct UnlockHearer : public IMessageHandler<Message_ItemUnlock>
{
    void HandleMessage(ZEF::Entity* /*entity*/, Message_ItemUnlock* /*message*/) override {}
    // The unlock is sent without an entity, so this overload does the recording and the one above
    // has nothing to do.
    void HandleMessage(Message_ItemUnlock* message) override { heard.push_back(message->action_id); }
    std::vector<std::string> heard;
};

// An unlock writes its marker and is heard once; a second one, or one of an id loaded from an earlier
// run's markers, writes and says nothing; an id that is no plain file name is refused.
TEST_F(ItemPlacementTest, AnUnlockWritesItsMarkerAndIsHeardOnceAndRefusesPaths)
{
    ScratchWorkingFolder scratch("item_unlock_once");
    UnlockHearer hearer;
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    ASSERT_TRUE(files);
    // The action's id is itself the file name under the folder, which is why an id with a path in
    // it must be refused.
    const std::string marker = std::string(kIdentifiedItemsFolder) + "BOLT";
    EXPECT_TRUE(UnlockActionItem(*mEntities, "BOLT"));
    EXPECT_TRUE(files->DoesExist(marker));
    EXPECT_FALSE(UnlockActionItem(*mEntities, "BOLT"));
    EXPECT_EQ(hearer.heard, std::vector<std::string>{"BOLT"});

    // Forgets the unlocks in memory and reads them again from the folder, as a new run would.
    ClearUnlockedActions();
    LoadUnlockedActions();
    ASSERT_TRUE(IsActionUnlocked("BOLT")) << "read back from its marker";
    // With the marker gone but the action still known in memory, a second write would be visible
    // as a new file. The unlock below returns false because memory decides, not the file.
    files->DeleteFile(marker, zoru::LOCATION_WORKING_DIR);
    ASSERT_FALSE(files->DoesExist(marker));
    EXPECT_FALSE(UnlockActionItem(*mEntities, "BOLT"));
    EXPECT_FALSE(files->DoesExist(marker)) << "not written again";
    EXPECT_EQ(hearer.heard.size(), 1u);

    // Covers both kinds of slash and a step to the parent folder; each would lead the marker away
    // from a plain name in its folder.
    for (const char* id : {"../escape", "a/b", "a\\b", ""}) {
        EXPECT_FALSE(UnlockActionItem(*mEntities, id)) << id;
        EXPECT_FALSE(IsActionUnlocked(id)) << id;
    }
    EXPECT_EQ(hearer.heard.size(), 1u);
}

TEST_F(ItemPlacementTest, ThrowingAWandReenablesOnlyItsOwnWorldPartsAndItWaitsThirtyFrames)
{
    ZEF::Entity* holder = Holder(true);
    ZEF::Entity* wand = Wand();
    auto* velocity = Add<VelocityComponent>(wand, "enabled_in_world");
    ZEF::Entity* card = Card("DIGGER");
    wand->AddChild(card);
    Quick(holder)->AddChild(wand);
    SetActiveItem(*mEntities, holder, wand, false, false);
    // The throw keeps each sign and brings each size to 1: -2 becomes -1, so the wand stays
    // mirrored, and 0.5 becomes 1.
    wand->SetScale(Vec2(-2.0f, 0.5f));

    Message_ThrowItem throw_message;
    throw_message.mPos = Vec2(50.0f, 60.0f);
    // The target is straight below the start, so the throw has only a downward part and y is the
    // velocity to check.
    throw_message.mTarget = Vec2(50.0f, 160.0f);
    mEntities->SendMessage(wand, &throw_message);

    EXPECT_EQ(wand->mParent, nullptr);
    EXPECT_EQ(GetActiveItem(*Inventory(holder)), nullptr) << "the hand lets it go";
    EXPECT_TRUE(Item(wand)->IsEnabled());
    EXPECT_TRUE(velocity->IsEnabled());
    // Switching on the wand's world parts must not be passed down, or the card would act as a
    // loose item while still inside the wand.
    EXPECT_FALSE(Item(card)->IsEnabled()) << "the cards stay dark inside the thrown wand";
    EXPECT_FALSE(mEntities->GetFirstComponentIncludingDisabled<AbilityComponent>(wand)->IsEnabled());
    EXPECT_FLOAT_EQ(velocity->mVelocity.y, 160.0f);
    EXPECT_EQ(wand->GetTransform().scale.x, -1.0f);
    EXPECT_EQ(wand->GetTransform().scale.y, 1.0f);
    EXPECT_EQ(Item(wand)->next_frame_pickable, mFrame + 30);
    // The wand remembers the kind of container it left, here the quick one, as its preference for
    // the next pick-up.
    EXPECT_EQ(Item(wand)->preferred_inventory, INVENTORY_KIND::QUICK);
}

TEST_F(ItemPlacementTest, AThrowSettlesScaleAndACardLandsUnturned)
{
    ZEF::Entity* plain = Plain();
    auto* velocity = Add<VelocityComponent>(plain, "enabled_in_world");
    // Zero has no sign to keep and counts as positive, so x becomes 1 while -3 becomes -1.
    plain->SetScale(Vec2(0.0f, -3.0f));
    Message_ThrowItem still;
    // Start and target are the same point, so the throw has no direction; the velocity must come
    // out as plain zero.
    still.mPos = still.mTarget = Vec2(10.0f, 10.0f);
    mEntities->SendMessage(plain, &still);
    EXPECT_EQ(plain->GetTransform().scale.x, 1.0f);
    EXPECT_EQ(plain->GetTransform().scale.y, -1.0f);
    EXPECT_EQ(velocity->mVelocity.x, 0.0f);
    EXPECT_EQ(velocity->mVelocity.y, 0.0f);

    ZEF::Entity* card = Card("DIGGER");
    ZEF::Entity* full = Full(Holder(false));
    full->AddChild(card);
    // A card loses its mirroring as well as its size: -3 and -2 both become 1, where the plain
    // item above kept its minus. Its turn of 1 radian is also undone, which the rotation check
    // reads as a cosine of 1.
    card->SetScale(Vec2(-3.0f, -2.0f));
    card->SetRotation(kuvo::math::CMat22::FromAngle(1.0f));
    mEntities->SendMessage(card, &still);
    EXPECT_EQ(card->GetTransform().scale.x, 1.0f);
    EXPECT_EQ(card->GetTransform().scale.y, 1.0f);
    EXPECT_FLOAT_EQ(card->GetTransform().rotation.ex.x, 1.0f);
    EXPECT_EQ(Item(card)->preferred_inventory, INVENTORY_KIND::FULL) << "it goes back where it came from";
}

TEST_F(ItemPlacementTest, AddedItemsAreNumberedWaitSixFramesAndRememberWhereTheySpawned)
{
    ZEF::Entity* first = Plain(Vec2(30.0f, 40.0f));
    ZEF::Entity* second = Entity("", Vec2(30.0f, 40.0f));
    auto* kept = new ItemComponent();
    // A spawn position set beforehand survives being added. The first item has none, so it takes
    // the entity's own position, which gives y 40 there and 5 here.
    kept->spawn_pos = Vec2(0.0f, 5.0f);
    // The entity manager holds this very object and not a copy, so the pointer can still be used
    // for the checks below.
    mEntities->AddComponent(second, kept, true);
    EXPECT_GT(Item(first)->mItemUid, 0);
    // Numbers are given in the order in which the components are added, one after the other.
    EXPECT_EQ(Item(second)->mItemUid, Item(first)->mItemUid + 1);
    EXPECT_EQ(GetItemByUid(Item(first)->mItemUid), first);
    EXPECT_EQ(Item(first)->next_frame_pickable, mFrame + 6);
    EXPECT_EQ(Item(first)->spawn_pos.y, 40.0f);
    EXPECT_EQ(kept->spawn_pos.y, 5.0f);
    const int32_t uid = Item(first)->mItemUid;
    InitItemUidAndUses(*mEntities, first);
    EXPECT_EQ(Item(first)->mItemUid, uid) << "a number is given once";

    // A spawned item's wait replaces the six frames from adding with fifteen, counted from the
    // current frame.
    PrepareSpawnedItem(*mEntities, first);
    EXPECT_EQ(Item(first)->next_frame_pickable, mFrame + 15);
    // Null is accepted and does nothing that the test could trip over.
    PrepareSpawnedItem(*mEntities, nullptr);
}

TEST_F(ItemPlacementTest, RemovingACopyKeepsTheOriginalsNumber)
{
    ZEF::Entity* original = Plain();
    const int32_t uid = Item(original)->mItemUid;
    ZEF::Entity* copy = Entity();
    auto* copied = new ItemComponent();
    copied->CopyFrom(Item(original));
    // Set by hand, so the case holds whether or not CopyFrom carries the number over.
    copied->mItemUid = uid;
    mEntities->AddComponent(copy, copied, true);
    ASSERT_EQ(copied->mItemUid, uid) << "a copied number is not given again";
    // Two components now share one number. Removing the copy must not clear the lookup just
    // because the number matches, or the original could no longer be found by it.
    mEntities->RemoveComponent(copy, copied);
    EXPECT_EQ(GetItemByUid(uid), original);
    // Once the component that owns the number goes, the lookup must return null and not an entity
    // without that item.
    mEntities->RemoveComponent(original, Item(original));
    EXPECT_EQ(GetItemByUid(uid), nullptr);
}

TEST_F(ItemPlacementTest, AHoveringItemBobsAroundWhereItSpawnedAndAnUnpickableOneStopsSpinning)
{
    double time = 0.5;
    // The clock is a stub, so the bobbing can be computed exactly: it follows this time and not
    // the step passed to Update.
    GetItemContext().game_time = [&time]() { return time; };
    ZEF::Entity* hovering = Plain(Vec2(10.0f, 20.0f));
    Item(hovering)->play_hover_animation = true;
    ZEF::Entity* spinning = Plain();
    Item(spinning)->is_pickable = false;
    spinning->SetRotation(kuvo::math::CMat22::FromAngle(0.7f));
    mItems->Update(1.0f / 60.0f);
    // At time 0.5 the angle is 3 * 0.5 = 1.5, so the item is at 20 + 2 * 0.997, about 21.995. The
    // swing stays within 2 of the spawn height.
    EXPECT_FLOAT_EQ(hovering->GetPosition().y, 20.0f + 2.0f * std::sin(1.5f));
    EXPECT_NEAR(hovering->GetTransform().rotation.ex.y, -1.0f, 1e-6f) << "it stands upright";
    EXPECT_FLOAT_EQ(spinning->GetTransform().rotation.ex.x, 1.0f);
}

} // namespace

// A card made for an action takes the action's icons into the shipped card file: its own icon where the
// action is known (or, with unlocks, unlocked), the unknown icon otherwise; a sprite made before the
// swap is let go, so the next frame draws the new file at once.
TEST_F(ItemPlacementTest, ANewCardShowsItsActionsIconWhereTheActionIsKnown)
{
    ScratchWorkingFolder scratch("item_card_icons");
    const std::filesystem::path shipped(TOLVEK_DATA_DIR);
    std::filesystem::create_directories("data/entities/misc/custom_cards");
    // The card is loaded by a relative path, so the shipped file has to be in the scratch folder
    // under the same path.
    std::filesystem::copy_file(shipped / "entities/misc/custom_cards/action.xml",
                               "data/entities/misc/custom_cards/action.xml");
    // The collector has to fill both the list and the map; each gets its own copy of the record.
    SetGunActionCollector(
        [](std::vector<ConfigGunActionInfo>& list, std::map<std::string, ConfigGunActionInfo>& by_id) {
            ConfigGunActionInfo info;
            info.action_id = "BOLT";
            info.action_sprite_filename = "data/ui_gfx/gun_actions/bolt.png";
            info.action_unidentified_sprite_filename = "data/ui_gfx/gun_actions/bolt_unknown.png";
            info.action_spawn_requires_flag = "bolt_seen";
            list.push_back(info);
            by_id[info.action_id] = info;
            // The record is reused, so LOCKED_BOLT keeps the two icon files of BOLT unless they
            // are changed. The last check of this test relies on that when it expects
            // bolt_unknown.png.
            info.action_id = "LOCKED_BOLT";
            info.action_spawn_requires_flag = "";
            info.custom_xml_file = "data/entities/locked_card.xml";
            list.push_back(info);
            by_id[info.action_id] = info;
        });
    GetSpriteLayers().make_sprite = [](const std::string& file, int, int) {
        auto* sprite = new as::Sprite();
        sprite->SetFilename(file);
        return sprite;
    };
    // The sprite system runs before any card is loaded, so a card's sprites can be made from the
    // file's first icon, which is the case the swap has to clean up.
    SpriteSystem sprites(GetGlobalEventManager(), mEntities.get());
    sprites.InitSelf();
    std::vector<std::string> flags;
    GetItemContext().add_persistent_flag = [&flags](const std::string& flag) { flags.push_back(flag); };
    bool daily = false;
    // Read through a reference, so setting daily later in the test changes the answer without a
    // new stub.
    GetItemContext().is_daily_run = [&daily]() { return daily; };

    // A new card is known only where its action has been identified and cards are not shown by unlocks;
    // with unlocks on, what shows is whether its action is unlocked.
    struct Case
    {
        bool unlocks;
        bool unlocked;
        const char* own_tag;     // the first sprite's tag after the swap
        const char* unknown_tag; // the second's
        bool own_shown;
        bool identified;
    };
    // The icon and the identification can differ: in the second row the action's own icon shows
    // although the card is not identified. With unlocks off, as in the last row, the same unlock
    // gives both.
    const Case cases[] = {
        {true, false, "item_unlocked", "item_locked", false, false},
        {true, true, "item_unlocked", "item_locked", true, false},
        {false, false, "item_identified", "item_unidentified", false, false},
        {false, true, "item_identified", "item_unidentified", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "unlocks " << c.unlocks << " unlocked " << c.unlocked);
        ClearUnlockedActions();
        if (c.unlocked) {
            ASSERT_TRUE(UnlockActionItem(*mEntities, "BOLT"));
        }
        GetItemContext().tunables.design_card_symbol_unlocks = c.unlocks;
        // Asked for in small letters, while the action check below expects BOLT: the lookup does
        // not depend on the case of the id.
        ZEF::Entity* card = LoadItemActionEntity(*mEntities, "bolt", {10.0f, 10.0f});
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(mEntities->GetFirstComponentIncludingDisabled<ItemComponent>(card)->is_identified,
                  c.identified);
        EXPECT_EQ(IsCardActionIdentified(*mEntities, card), c.identified);
        EXPECT_EQ(mEntities->GetFirstComponentIncludingDisabled<ItemActionComponent>(card)->action_id,
                  "BOLT");
        auto list = mEntities->GetComponentIterator<SpriteComponent>(card);
        std::vector<SpriteComponent*> shown;
        while (SpriteComponent* sprite = list.Next()) {
            shown.push_back(sprite);
        }
        // Both are counted although one of them is switched off, so the iterator includes disabled
        // components.
        ASSERT_EQ(shown.size(), 2u);
        SpriteComponent* own = shown[0];
        SpriteComponent* unknown = shown[1];
        // The order of the two sprites in the file is not relied on; the image tells which one is
        // the action's own.
        if (own->image_file != "data/ui_gfx/gun_actions/bolt.png") {
            std::swap(own, unknown);
        }
        EXPECT_EQ(own->image_file, "data/ui_gfx/gun_actions/bolt.png");
        EXPECT_TRUE(own->HasTag(c.own_tag));
        EXPECT_EQ(unknown->image_file, "data/ui_gfx/gun_actions/unidentified.png") << "the file's own";
        EXPECT_TRUE(unknown->HasTag(c.unknown_tag));
        EXPECT_EQ(own->IsEnabled(), c.own_shown);
        EXPECT_EQ(unknown->IsEnabled(), !c.own_shown) << "a card in the world always shows one icon";
        for (SpriteComponent* sprite : {own, unknown}) {
            // A missing sprite is fine, since it can still be made from the new file. One that
            // exists must already show that file, or the old icon would remain on screen.
            EXPECT_TRUE(!sprite->mSprite || sprite->mSprite->GetFilename() == sprite->image_file)
                << "the sprite of the card file's icon is let go";
        }
    }
    // Four rows load four cards and the flag is added each time, even when it was added before and
    // whether or not the card is known.
    EXPECT_EQ(flags, std::vector<std::string>(4, "bolt_seen")) << "the action's flag is set with each card";
    daily = true;
    ASSERT_NE(LoadItemActionEntity(*mEntities, "BOLT", {0.0f, 0.0f}), nullptr);
    EXPECT_EQ(flags.size(), 4u) << "a daily run keeps the progress as it is";
    // A card file may mark a sprite as the locked look: it takes the action's unknown icon.
    std::ofstream("data/entities/locked_card.xml")
        << "<Entity><ItemComponent /><ItemActionComponent />"
           "<SpriteComponent _tags=\"item_locked\" image_file=\"x.png\" /></Entity>\n";
    ZEF::Entity* locked = LoadItemActionEntity(*mEntities, "locked_bolt", {0.0f, 0.0f});
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(mEntities->GetFirstComponentIncludingDisabled<SpriteComponent>(locked)->image_file,
              "data/ui_gfx/gun_actions/bolt_unknown.png");
    // The stubs and tables set above are global and would reach into later tests. The entities go
    // first, while the sprite system and its stub are still there, and then the layers, the
    // collector and its table are put back.
    ClearUnlockedActions();
    mEntities->DestroyAllEntities();
    ZEF::FlushDeferredComponentDeletes();
    GetSpriteLayers() = SpriteLayers();
    SetGunActionCollector(nullptr);
    ResetGunActionTable();
}

// A new player knows the spells of the wands it carries, in this run and the next; what it does not carry
// stays unknown.
TEST_F(ItemPlacementTest, TheCardsAPlayerStartsWithAreKnownForGood)
{
    ScratchWorkingFolder scratch("item_carried_cards");
    ClearUnlockedActions();
    ZEF::Entity* player = Holder(true);
    ZEF::Entity* wand = Wand();
    Quick(player)->AddChild(wand);
    std::vector<ItemComponent*> cards;
    for (const char* id : {"BOLT", "DIGGER"}) {
        ZEF::Entity* card = Card(id);
        wand->AddChild(card);
        cards.push_back(mEntities->GetFirstComponentIncludingDisabled<ItemComponent>(card));
        // Switched off by hand, so a true value afterwards can only come from
        // IdentifyCarriedCards. The cards are children of the wand and not of the inventory, so
        // the search has to go into what is carried.
        cards.back()->is_identified = false;
    }
    // This card is made the same way but given no parent, so it is the one that must stay unknown.
    ItemComponent* found = mEntities->GetFirstComponentIncludingDisabled<ItemComponent>(Card("ARC"));
    found->is_identified = false;
    IdentifyCarriedCards(*mEntities, player);
    for (ItemComponent* card : cards) {
        EXPECT_TRUE(card->is_identified);
    }
    EXPECT_FALSE(found->is_identified);
    EXPECT_FALSE(IsActionUnlocked("ARC"));
    // Emptying the memory first means that the set below can come only from the files, and
    // comparing the whole set also shows that ARC left no marker.
    ClearUnlockedActions();
    LoadUnlockedActions();
    EXPECT_EQ(GetUnlockedActions(), (std::set<std::string>{"BOLT", "DIGGER"})) << "from their markers";
    ClearUnlockedActions();
    mEntities->DestroyAllEntities();
    ZEF::FlushDeferredComponentDeletes();
}
