// Picking items up: the room rule, the reach, stacks, automatic items, the prompt's key and the drop of a
// kicked holder's items.

#include "component_framework/entityserializer/entity_loading.h"
#include "component_updators/items/item_pick_up_rules.h"
#include "components/items/book_component.h"
#include "components/items/inventory_gui_component.h"
#include "components/status/wallet_component.h"
#include "items_fixture.h"
#include "support/data_set_root.h"

#include <gtest/gtest.h>

namespace {

// Puts holders and items into a world from ItemsFixture and drives the pick-up rules two ways: by
// whole frames with ItemFrame, and by direct calls for one chosen item, such as PickUpItem. The
// outcome is read from the item's parent, from recorded sounds and log lines, and from stub
// callbacks set in the shared item context. A fresh item cannot be taken at once, so a test waits
// ten frames before its first pick-up. True from PickUpItem does not mean that the item was taken;
// its parent tells that.
class ItemPickUpTest : public ItemsFixture
{
protected:
    // The player presses the interaction key in the next frame.
    void PressInteract(ZEF::Entity* player)
    {
        // The stamp is the number of the coming frame, so this goes right before an ItemFrame and
        // serves that one only: with mFrame at 11 it writes 12, and a later pick-up by key needs
        // another call.
        mEntities->GetFirstComponent<ControlsComponent>(player)->mButtonFrameInteract = mFrame + 1;
    }
    int Children(ZEF::Entity* container) { return container->GetChildCount(); }
};

// CanPickUpItem only answers and moves nothing. The wands it is asked about are extra ones outside
// the quick bar, so the first question is put with three wands carried and the second with four.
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
    // A card with an ability that is no wand is still a card: its room is the full inventory's, not the
    // quick bar's, which four other items fill here.
    for (int i = 0; i < 4; ++i) {
        ZEF::Entity* tool = Plain();
        // The ability makes each tool resemble a wand to a rule that looks only for that
        // component. With the four wands the quick container now has eight children.
        Add<AbilityComponent>(tool, "enabled_in_hand");
        Quick(player)->AddChild(tool);
    }
    ZEF::Entity* card_with_ability = Card("DIGGER");
    Add<AbilityComponent>(card_with_ability, "enabled_in_hand");
    EXPECT_TRUE(CanPickUpItem(*mEntities, player, card_with_ability));
    // A card's room is taken away by detaching the whole container, not by filling it: without a
    // full inventory under the player a card has nowhere to go.
    Full(player)->RemoveFromParent();
    EXPECT_FALSE(CanPickUpItem(*mEntities, player, Card("DIGGER")));
}

TEST_F(ItemPickUpTest, TheKeyTakesTheFirstItemInReachIntoItsContainer)
{
    ZEF::Entity* player = Holder(true);
    ZEF::Entity* near = Plain(Vec2(110.0f, 100.0f));
    // Measured from (100, 100) this is 15 across and 1 down, about 15.03, while the items at x 110
    // and x 90 are 10 away.
    ZEF::Entity* beyond = Plain(Vec2(85.0f, 101.0f)); // inside the box, beyond the radius of 14.1
    ZEF::Entity* card = Card("DIGGER", Vec2(90.0f, 100.0f));
    // The preference decides the container: this card ends in the full inventory, while the plain
    // item above, left as made, goes to the quick one.
    Item(card)->preferred_inventory = INVENTORY_KIND::FULL;
    // Ten frames are more than the six that a newly added item has to wait, so from here on only
    // the key and the reach decide.
    Wait(10);
    ItemFrame();
    EXPECT_EQ(near->mParent, nullptr) << "without the key the hint only shows";
    PressInteract(player);
    ItemFrame();
    EXPECT_EQ(near->mParent, Quick(player)) << "a distance equal to the radius is in reach";
    EXPECT_EQ(card->mParent, nullptr) << "one item a key press";
    EXPECT_TRUE(Item(near)->has_been_picked_by_player);
    EXPECT_EQ(Item(near)->mFramePickedUp, mFrame);
    // Compared before the second press, so the list can hold nothing but the first pick-up's
    // sound, and comparing all of it shows that it played once.
    EXPECT_EQ(mSounds, std::vector<std::string>{"event_cues/pick_item_generic/create"});
    PressInteract(player);
    ItemFrame();
    EXPECT_EQ(card->mParent, Full(player));
    // Only the far item is still on the ground, so no nearer one can use up this press and the
    // radius alone keeps it there.
    PressInteract(player);
    ItemFrame();
    EXPECT_EQ(beyond->mParent, nullptr);
}

// The pick-up line goes out before the pick-up is heard and names the item by its display name: a card
// that its pick-up identifies (its own script does it on hearing) is still named as unknown, and a wand
// is a wand whatever its ability's own name.
TEST_F(ItemPickUpTest, ThePickUpLineNamesTheItemAsShownBeforeItsPickUpIsHeard)
{
    // The object is not passed to anything: existing is enough for it to hear the message. It must
    // therefore be made before the pick-up and stay in scope until after it.
    struct Identifier : IMessageHandler<Message_ItemPickUp>
    {
        void HandleMessage(ZEF::Entity* entity, Message_ItemPickUp* /*message*/) override
        {
            // The wand picked up later in this test sends the same message, so the handler acts
            // for the card alone.
            if (entity == card) {
                item->is_identified = true;
            }
        }
        void HandleMessage(Message_ItemPickUp* /*message*/) override {}
        ZEF::Entity* card = nullptr;
        ItemComponent* item = nullptr;
    } identifier;
    GetItemContext().tunables.design_cards_must_be_identified = true;
    // Only the card's own name has a translation; other keys come back unchanged, which keeps the
    // expected log lines readable as keys. Had the line been built after the handler ran, it would
    // read "digging bolt" and not the unidentified key.
    GetItemContext().translate = [](const std::string& key) {
        return key == "$action_digger" ? std::string("digging bolt") : key;
    };
    ZEF::Entity* player = Holder(true);
    GameLogProbe log;
    ZEF::Entity* card = Card("DIGGER");
    Item(card)->is_identified = false;
    Item(card)->item_name = "$action_digger";
    identifier.card = card;
    identifier.item = Item(card);
    Wait(10);
    int32_t flags = 0;
    // No key is pressed in this test: with true as the last argument the call completes the
    // pick-up by itself.
    EXPECT_TRUE(PickUpItem(*mEntities, player, card, flags, true));
    EXPECT_TRUE(Item(card)->is_identified);
    ZEF::Entity* wand = Wand();
    mEntities->GetFirstComponentIncludingDisabled<AbilityComponent>(wand)->ui_name = "$item_wand_bolt";
    Wait(10);
    EXPECT_TRUE(PickUpItem(*mEntities, player, wand, flags, true));
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"$log_pickedup:$item_unidentified", "$log_pickedup:$item_wand"}));
}

// Two stacks of 6000 make 12000. The carried one takes 3999 to reach its limit of 9999, and the
// lying one keeps 2001 and remains an item of its own. The merge needs neither a key nor the
// automatic flag, and it does not use up the frame's one automatic pick-up.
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
    // The carried stack and one of the two automatic items make 2; the merged gold adds no child.
    // The next frame brings the other one and makes 3.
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
    // The call reports true although the handler refused, so the missing parent on the next line
    // is the real proof.
    EXPECT_TRUE(PickUpItem(*mEntities, creature, item, flags, false));
    EXPECT_EQ(item->mParent, nullptr);
}

// The shipped gold nugget is collected by walking over it, by a picker with a wallet, with no room left
// in the inventory, and it goes into no container (its script pays it into the wallet). A creature,
// which carries no wallet, leaves it lying.
TEST_F(ItemPickUpTest, AGoldNuggetIsTakenByWhoeverHasAWalletAndNeedsNoRoom)
{
    struct Heard : IMessageHandler<Message_ItemPickUp>
    {
        void HandleMessage(ZEF::Entity* entity, Message_ItemPickUp* message) override
        {
            if (entity == nugget) {
                picker = message->entity_pickupper;
            }
        }
        void HandleMessage(Message_ItemPickUp* /*message*/) override {}
        ZEF::Entity* nugget = nullptr;
        // Zero means that no pick-up was heard; the check after the creature's frame relies on it.
        uint32_t picker = 0;
    } heard;
    ZEF::Entity* creature = Holder(false);
    ZEF::Entity* lying = nullptr;
    {
        DataSetRoot root;
        lying = LoadEntity("data/entities/items/goldnugget.xml", mEntities.get(), {100.0f, 100.0f});
        HandAll();
    }
    ASSERT_NE(lying, nullptr);
    heard.nugget = lying;
    Wait(10);
    ItemFrame();
    EXPECT_EQ(heard.picker, 0u) << "taken by a creature";
    EXPECT_EQ(lying->mParent, nullptr);
    // Moves the creature 400 to the right, so that in the next frame the player is the only picker
    // near the nugget.
    creature->SetPosition({500.0f, 100.0f});

    ZEF::Entity* player = Holder(true);
    // With no slots of either kind an ordinary item would have no room, so the pick-up below
    // cannot come from free space.
    Inventory(player)->quick_inventory_slots = 0;
    Inventory(player)->full_inventory_slots_x = 0;
    Add<WalletComponent>(player);
    ItemFrame();
    // The message carries the picker as a registry number, not a pointer, so the player is turned
    // into its number for the comparison.
    EXPECT_EQ(heard.picker, EntityRegistry::AddEntity(player));
    EXPECT_EQ(lying->mParent, nullptr);
    EXPECT_EQ(Children(Quick(player)) + Children(Full(player)), 0);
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
    // The frame number is set directly, without running the frames between. At 100 frames after
    // the drop the wand is still refused, and at 101 it is accepted.
    mFrame = dropped_at + 100;
    EXPECT_FALSE(PickUpItem(*mEntities, creature, wand, flags, false));
    // Puts the wand back on the creature, so that distance cannot decide the second attempt.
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
    // The holder is both the receiver and the kicker here, which is the one difference from the
    // second kick, where a new entity is the kicker.
    kick.who_kicked = creature;
    mEntities->SendMessage(creature, &kick);
    EXPECT_EQ(item->mParent, Quick(creature));
    kick.who_kicked = Entity();
    mEntities->SendMessage(creature, &kick);
    EXPECT_EQ(item->mParent, nullptr);
}

// The prompt's rows: what the hint says, whether the item's box shows beside it and what the key does.
TEST_F(ItemPickUpTest, ThePromptOfEachKindOfItemWithAndWithoutRoom)
{
    enum class Kind { Wand, Book, Plain, Card };
    enum class Key { Nothing, Take, WandChoice };
    struct Case
    {
        const char* name;
        Kind kind;
        bool room;
        bool inventory_open;
        const char* hint; // "" no hint line
        bool info_box;
        Key key;
    };
    // The key goes down in every row, so Key::Nothing means that a press was ignored. A full quick
    // bar still offers a wand for swapping, while a book then shows its box without a hint. An
    // open inventory overrides free room: it removes the box and leaves only a hint to close it.
    const Case cases[] = {
        {"wand with room", Kind::Wand, true, false, "$itempickup_pick", true, Key::WandChoice},
        {"wand without room", Kind::Wand, false, false, "$itempickup_pick_swap", true, Key::WandChoice},
        {"book with room", Kind::Book, true, false, "$itempickup_pick", true, Key::Take},
        {"book without room", Kind::Book, false, false, "", true, Key::Nothing},
        {"plain item", Kind::Plain, true, false, "$itempickup_pick", false, Key::Take},
        {"card without room", Kind::Card, false, false, "$itempickup_cannotpick:", false, Key::Nothing},
        {"inventory open", Kind::Wand, true, true, "$itempickup_cannotpick_closeinventory:$item_wand", false,
         Key::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZEF::Entity* player = Holder(true);
        Add<InventoryGuiComponent>(player);
        ZEF::Entity* item = nullptr;
        switch (c.kind) {
        case Kind::Wand:
            item = Wand();
            break;
        case Kind::Book:
            item = Plain();
            Add<BookComponent>(item);
            break;
        case Kind::Plain:
            item = Plain();
            break;
        case Kind::Card:
            item = Card("DIGGER");
            break;
        }
        if (!c.room) {
            for (int i = 0; i < 4; ++i) {
                // Wands block a wand and plain items block a book. For a card these four do not
                // matter; the detached container below is what leaves it no room.
                Quick(player)->AddChild(c.kind == Kind::Wand ? Wand() : Plain());
            }
            if (c.kind == Kind::Card) {
                Full(player)->RemoveFromParent();
            }
        }
        std::vector<std::string> hints;
        int boxes = 0;
        std::vector<ZEF::Entity*> offered;
        // The stubs hold references to this pass's variables, so they are set anew in each pass
        // before PickUpItem can call them.
        GetItemContext().show_interaction_hint = [&](ZEF::Entity*, const std::string& text, bool,
                                                     const ItemHintColour&) {
            hints.push_back(text);
            return true; // the key goes down in the frame of the hint
        };
        GetItemContext().inventory_screen_open = [&] { return c.inventory_open; };
        GetItemContext().draw_item_info_box = [&](ZEF::Entity*, ZEF::Entity*, float, float, float, float) {
            ++boxes;
        };
        GetItemContext().open_new_wand_pick_menu = [&](ZEF::Entity*, ZEF::Entity* wand) {
            offered.push_back(wand);
        };
        Wait(10);
        int32_t flags = 0;
        EXPECT_TRUE(PickUpItem(*mEntities, player, item, flags, false));
        EXPECT_EQ(hints, c.hint[0] ? std::vector<std::string>{c.hint} : std::vector<std::string>{});
        EXPECT_EQ(boxes, c.info_box ? 1 : 0);
        // A wand under WandChoice keeps no parent either: it is only handed to the choice menu,
        // and the pick-up itself does not move it.
        EXPECT_EQ(item->mParent != nullptr, c.key == Key::Take);
        EXPECT_EQ(offered,
                  c.key == Key::WandChoice ? std::vector<ZEF::Entity*>{item} : std::vector<ZEF::Entity*>{});
        // Empties the world and then frees what was deferred, so the next row starts without this
        // row's player and items.
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
    }
}

// The box stands beside the item's point on the screen, a book's lower; the wand choice screen starts
// from where it stood.
TEST_F(ItemPickUpTest, TheInformationBoxStandsBesideTheItemOnTheScreen)
{
    ZEF::Entity* player = Holder(true);
    auto* gui = Add<InventoryGuiComponent>(player);
    auto* picker = mEntities->GetFirstComponent<ItemPickUpperComponent>(player);
    GetItemContext().screen_view = [] {
        ItemScreenView view;
        view.camera_x = 50.0f;
        view.camera_y = 80.0f;
        view.virtual_width = 427.0f;
        view.virtual_height = 242.0f;
        view.internal_width = 854.0f;
        view.internal_height = 484.0f;
        return view;
    };
    std::vector<std::vector<float>> drawn;
    GetItemContext().draw_item_info_box = [&](ZEF::Entity*, ZEF::Entity*, float x, float y, float dx,
                                              float dy) {
        drawn.push_back({x, y, dx, dy});
    };
    // At (100, 100): the screen point is (50 + 213.5, 20 + 121) GUI pixels, the box 75 right, 100 up.
    ZEF::Entity* wand = Wand();
    ShowItemStandOverInfoBox(*mEntities, player, *picker, wand);
    ASSERT_EQ(drawn.size(), 1u);
    // Half of the 427 by 242 view is 213.5 by 121. So x is 263.5 + 75 = 338.5 and y is 141 - 100 =
    // 41; the last two values are a wand's extra shift.
    EXPECT_EQ(drawn[0], (std::vector<float>{338.5f, 41.0f, 8.0f, 32.0f}));
    // The remembered position includes that shift: 338.5 + 8 = 346.5, and below it 41 + 32 = 73.
    EXPECT_FLOAT_EQ(picker->mLatestItemOverlapInfoBoxPosition.x, 346.5f);
    EXPECT_FLOAT_EQ(picker->mLatestItemOverlapInfoBoxPosition.y, 73.0f);
    ZEF::Entity* book = Plain(Vec2(110.0f, 90.0f));
    Add<BookComponent>(book);
    GetItemContext().tunables.info_box_offset_x = 10.0f;
    GetItemContext().tunables.info_box_offset_y = 0.0f;
    ShowItemStandOverInfoBox(*mEntities, player, *picker, book);
    // A book's extra shift is 1 and 128, not 8 and 32. Its y is 90 - 80 + 121 = 131, plus 128
    // makes 259.
    EXPECT_FLOAT_EQ(picker->mLatestItemOverlapInfoBoxPosition.x, 60.0f + 213.5f + 10.0f + 1.0f);
    EXPECT_FLOAT_EQ(picker->mLatestItemOverlapInfoBoxPosition.y, 131.0f + 128.0f);
    gui->mActive = true;
    // Had this call gone through, the wand would have stored 141 + 32 = 173 as y. The count of 2
    // and the old 259 show that it neither drew nor touched the remembered position.
    ShowItemStandOverInfoBox(*mEntities, player, *picker, wand);
    EXPECT_EQ(drawn.size(), 2u) << "not behind the open inventory screen";
    EXPECT_EQ(picker->mLatestItemOverlapInfoBoxPosition.y, 259.0f);
}

// A purchase the player cannot afford shows only the red hint, and a wand's box beside it.
TEST_F(ItemPickUpTest, AWandThePlayerCannotAffordShowsItsBoxAndTheRedHint)
{
    struct Poor : IMessageHandler<Message_ItemAllowedToPickUp>
    {
        void HandleMessage(ZEF::Entity*, Message_ItemAllowedToPickUp* message) override
        {
            message->result_can_pick_up = false;
            message->result_reason_not_enough_money = true;
        }
        void HandleMessage(Message_ItemAllowedToPickUp*) override {}
    } poor;
    ZEF::Entity* player = Holder(true);
    Add<InventoryGuiComponent>(player);
    int boxes = 0;
    std::vector<std::string> hints;
    GetItemContext().draw_item_info_box = [&](ZEF::Entity*, ZEF::Entity*, float, float, float, float) {
        ++boxes;
    };
    GetItemContext().show_interaction_hint = [&](ZEF::Entity*, const std::string& text, bool,
                                                 const ItemHintColour& colour) {
        hints.push_back(text);
        // Checked inside the stub, so it holds for every hint that is shown and not only for the
        // last.
        EXPECT_FLOAT_EQ(colour.g, 0.3f);
        // Reports the key as pressed, so the wand staying on the ground below is due to the
        // refusal and not to a missing press.
        return true;
    };
    ZEF::Entity* wand = Wand();
    ZEF::Entity* plain = Plain();
    Wait(10);
    int32_t flags = 0;
    EXPECT_TRUE(PickUpItem(*mEntities, player, wand, flags, false));
    // Runs in the same frame as the wand's call and adds neither a box nor a second hint, which is
    // why both totals below stay at one.
    EXPECT_TRUE(PickUpItem(*mEntities, player, plain, flags, false));
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(hints, std::vector<std::string>{"$itempickup_notenoughgold:$item_wand"});
    EXPECT_EQ(wand->mParent, nullptr);
}

} // namespace
