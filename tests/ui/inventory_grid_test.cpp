// The inventory grids driven by the mouse: cards dragged onto wands and cells, swapped, thrown out by a
// release over empty screen and eaten by a right click; what may go where; the mana warning.
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/event_manager.h"
#include "component_framework/message_handler.h"
#include "component_framework/message_types_items.h"
#include "component_updators/items/item_placement.h"
#include "component_updators/items/item_system.h"
#include "components/damage/damage_model_component.h"
#include "components/items/inventory2_component.h"
#include "components/items/inventory_gui_component.h"
#include "components/items/item_action_component.h"
#include "components/items/item_component.h"
#include "components/items/item_pick_upper_component.h"
#include "components/items/item_stash_component.h"
#include "components/items/material_inventory_component.h"
#include "components/items/ui_info_component.h"
#include "components/player/character_data_component.h"
#include "components/player/controls_component.h"
#include "components/projectiles/hitbox_component.h"
#include "components/status/status_effect_data_component.h"
#include "components/status/wallet_component.h"
#include "components/wands/ability_component.h"
#include "game_utils/actionscript/render_state.h"
#include "gameplay_utils/tables/gun_action_table.h"
#include "gameplay_utils/tables/status_effect_table.h"
#include "gui_test_support.h"
#include "support/data_set_root.h"
#include "support/test_paths.h"
#include "ui/game_log.h"
#include "ui/game_mouse.h"
#include "ui/imgui_context.h"
#include "ui/inventory/debug_summoner_panel.h"
#include "ui/inventory/effect_icons.h"
#include "ui/inventory/inventory_grid.h"
#include "ui/inventory/inventory_gui_frame.h"
#include "ui/inventory/inventory_gui_settings.h"
#include "ui/inventory/inventory_gui_system.h"
#include "ui/inventory/inventory_hud.h"
#include "ui/inventory/inventory_moves.h"
#include "ui/inventory/item_tooltip.h"
#include "ui/inventory/item_tooltip_rows.h"
#include "ui/inventory/new_wand_menu.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <sstream>
#include <stb/stb_image.h>
#include <string>
#include <vector>

namespace {

using Cell = kuvo::math::CVector2<int>;
constexpr float kCell = 16.0f;
// Wand rows stand one below the other, 40 units apart.
constexpr float kRowGap = 40.0f;

class InventoryGridTest : public gui_test::GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        mRoot = std::make_unique<DataSetRoot>();
        InitEntitySystem(false);
        mEntities = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
        mItems = std::make_unique<ItemSystem>(GetGlobalEventManager(), mEntities.get());
        mItems->InitSelf();
        StandInForInterfaceImages();
        SetGuiImage("cell.png", gui_test::SizedSprite(kCell, kCell));
        SetGuiImage("card.png", gui_test::SizedSprite(kCell, kCell));
        SetGuiImage("wand.png", gui_test::SizedSprite(12.0f, 5.0f));
        mPlayer = Entity("player", {100.0f, 100.0f});
        mInventory = Add<Inventory2Component>(mPlayer);
        Add<ControlsComponent>(mPlayer);
        auto* box = Add<HitboxComponent>(mPlayer);
        box->aabb_min_x = -3.0f;
        box->aabb_max_x = 3.0f;
        box->aabb_min_y = -12.0f;
        box->aabb_max_y = 0.0f;
        mQuick = mPlayer->AddChild(Entity(kQuickInventoryName));
        mFull = mPlayer->AddChild(Entity(kFullInventoryName));
        InventoryGuiFrame& frame = GetInventoryGuiFrame();
        frame = InventoryGuiFrame{};
        frame.manager = mEntities.get();
        frame.entity = mPlayer;
        frame.quick = mQuick;
        frame.full = mFull;
        frame.inventory = mInventory;
        frame.can_edit = true;
        frame.slot_size = 24;
    }
    void TearDown() override
    {
        GetInventoryGuiFrame() = InventoryGuiFrame{};
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        mItems.reset();
        mEntities.reset();
        mRoot.reset();
        GuiFixture::TearDown();
    }
    // Every image of the interface as a sized sprite without a texture (the tests draw nothing).
    static void StandInForInterfaceImages()
    {
        for (const auto& file : std::filesystem::recursive_directory_iterator("data/ui_gfx")) {
            const std::string name = file.path().generic_string();
            if (name.size() > 4 && (name.ends_with(".png") || name.ends_with(".xml"))) {
                SetGuiImage(name, gui_test::SizedSprite(16.0f, 16.0f));
            }
        }
    }
    template <typename C> C* Add(ZEF::Entity* entity)
    {
        auto* component = new C();
        mEntities->AddComponent(entity, component, true);
        mItems->SetComponentBuffer(mEntities->GetComponentBuffer(GetComponentTypeId<ItemComponent>()));
        return component;
    }
    ZEF::Entity* Entity(const std::string& name, kuvo::math::CVector2<float> at = {0.0f, 0.0f})
    {
        ZEF::Entity* entity = mEntities->CreateEntity();
        entity->mName = name;
        entity->SetPosition(at);
        return entity;
    }
    ZEF::Entity* Wand(int capacity, float mana_max = 100.0f)
    {
        ZEF::Entity* wand = Entity("wand");
        Add<ItemComponent>(wand);
        auto* ability = Add<AbilityComponent>(wand);
        ability->use_gun_script = true;
        ability->gun_config.deck_capacity = capacity;
        ability->mana_max = mana_max;
        ability->sprite_file = "wand.png";
        mQuick->AddChild(wand);
        return wand;
    }
    // A wand lying where the player stands, not yet picked up, offered on the wand choice screen.
    ZEF::Entity* OfferWand()
    {
        ZEF::Entity* offered = Entity("offered wand", mPlayer->GetPosition());
        auto* item = Add<ItemComponent>(offered);
        item->inventory_slot = {-1, -1};
        item->next_frame_pickable = -1;
        Add<AbilityComponent>(offered)->use_gun_script = true;
        OpenNewWandPickMenu(*mEntities, mPlayer, offered);
        return offered;
    }
    ZEF::Entity* Card(ZEF::Entity* container, Cell cell, const std::string& action = "TEST_CARD")
    {
        ZEF::Entity* card = Entity("card");
        auto* item = Add<ItemComponent>(card);
        item->inventory_slot = cell;
        item->ui_sprite = "card.png";
        Add<ItemActionComponent>(card)->action_id = action;
        container->AddChild(card);
        return card;
    }
    // One frame: the step, then the rows of the wands one below the other and the full inventory.
    void Frame(const std::vector<ZEF::Entity*>& wands)
    {
        NextFrame(mGui, 1);
        for (size_t i = 0; i < wands.size(); ++i) {
            InventorySlotGridArgs row;
            row.id = 1000 + i;
            row.y = kRowGap * static_cast<float>(i);
            row.cell_image = row.selected_image = "cell.png";
            row.columns = GetInventoryCapacity(*mEntities, wands[i]);
            row.container = wands[i];
            row.editable = true;
            row.item_flags = InventoryItemFlags::kDraggable;
            DrawInventoryItemSlot(mGui, row);
        }
        InventorySlotGridArgs full;
        full.id = 301;
        full.x = 200.0f;
        full.cell_image = full.selected_image = "cell.png";
        full.columns = 4;
        full.rows = 2;
        full.container = mFull;
        full.item_flags = InventoryItemFlags::kDraggable;
        DrawInventoryItemSlot(mGui, full);
    }
    // Presses at one point, drags over some frames and releases at the other.
    void Drag(const std::vector<ZEF::Entity*>& wands, GuiVec2 from, GuiVec2 to)
    {
        Frame(wands);
        Press(from.x, from.y);
        Frame(wands);
        MoveMouse(from.x + 4.0f, from.y + 4.0f);
        Frame(wands);
        MoveMouse(to.x, to.y);
        Frame(wands);
        Release(to.x, to.y);
        Frame(wands);
        Frame(wands);
    }
    static GuiVec2 CellCentre(int wand_row, int column)
    {
        return {kCell * static_cast<float>(column) + kCell / 2.0f,
                kRowGap * static_cast<float>(wand_row) + kCell / 2.0f};
    }
    std::vector<std::string> Deck(ZEF::Entity* wand)
    {
        std::vector<std::string> deck;
        for (ZEF::Entity* child : wand->mChildren ? *wand->mChildren : std::vector<ZEF::Entity*>{}) {
            deck.push_back(
                mEntities->GetFirstComponentIncludingDisabled<ItemActionComponent>(child)->action_id);
        }
        return deck;
    }
    Cell SlotOf(ZEF::Entity* item)
    {
        return mEntities->GetFirstComponentIncludingDisabled<ItemComponent>(item)->inventory_slot;
    }

    std::unique_ptr<DataSetRoot> mRoot;
    ImGuiContext mGui{60, "Inventory gui"};
    std::unique_ptr<ZEF::EntityManager> mEntities;
    std::unique_ptr<ItemSystem> mItems;
    ZEF::Entity* mPlayer = nullptr;
    ZEF::Entity* mQuick = nullptr;
    ZEF::Entity* mFull = nullptr;
    Inventory2Component* mInventory = nullptr;
};

TEST_F(InventoryGridTest, ACardDroppedOnAnEmptyCellOfAnotherWandMovesThereAndJoinsItsDeck)
{
    ZEF::Entity* first = Wand(2);
    ZEF::Entity* second = Wand(3);
    ZEF::Entity* bolt = Card(first, {0, 0}, "BOLT");
    Card(first, {1, 0}, "DIGGER");
    Card(second, {0, 0}, "BOMB");
    Drag({first, second}, CellCentre(0, 0), CellCentre(1, 2));
    EXPECT_EQ(bolt->mParent, second);
    EXPECT_EQ(SlotOf(bolt).x, 2);
    EXPECT_EQ(SlotOf(bolt).y, 0);
    EXPECT_EQ(Deck(first), std::vector<std::string>({"DIGGER"}));
    EXPECT_EQ(Deck(second), std::vector<std::string>({"BOMB", "BOLT"}));
    EXPECT_TRUE(GetInventoryGuiFrame().wand_changed);
}

TEST_F(InventoryGridTest, ACardDroppedOnAWandTakesItsFirstFreeCellUnlessTheWandIsFull)
{
    ZEF::Entity* roomy = Wand(3);
    ZEF::Entity* full = Wand(1);
    Card(roomy, {0, 0}, "A");
    Card(full, {0, 0}, "B");
    ZEF::Entity* loose = Card(mFull, {0, 0}, "LOOSE");
    // The wands' own slots stand in the quick inventory row drawn below the full inventory's.
    auto quick_frame = [&]() {
        Frame({roomy, full});
        InventorySlotGridArgs quick;
        quick.id = 245;
        quick.y = 120.0f;
        quick.cell_image = quick.selected_image = "cell.png";
        quick.columns = 4;
        quick.container = mQuick;
        quick.item_flags = InventoryItemFlags::kDraggable;
        quick.wand_row = true;
        DrawInventoryItemSlot(mGui, quick);
    };
    auto drag = [&](GuiVec2 from, GuiVec2 to) {
        quick_frame();
        Press(from.x, from.y);
        quick_frame();
        MoveMouse(from.x + 4.0f, from.y + 4.0f);
        quick_frame();
        MoveMouse(to.x, to.y);
        quick_frame();
        Release(to.x, to.y);
        quick_frame();
        quick_frame();
    };
    const float wand_y = 120.0f + kCell / 2.0f;
    drag({208.0f, 8.0f}, {kCell * 1.5f, wand_y});
    EXPECT_EQ(loose->mParent, mFull) << "a full wand takes nothing";
    drag({208.0f, 8.0f}, {kCell * 0.5f, wand_y});
    EXPECT_EQ(loose->mParent, roomy);
    EXPECT_EQ(SlotOf(loose).x, 1);
    EXPECT_EQ(SlotOf(loose).y, 0);
}

TEST_F(InventoryGridTest, TwoCardsDroppedOnEachOtherSwapCellsAndTheDeckFollows)
{
    ZEF::Entity* wand = Wand(3);
    Card(wand, {0, 0}, "FIRST");
    Card(wand, {1, 0}, "SECOND");
    Card(wand, {2, 0}, "THIRD");
    Drag({wand}, CellCentre(0, 0), CellCentre(0, 2));
    EXPECT_EQ(Deck(wand), std::vector<std::string>({"THIRD", "SECOND", "FIRST"}));
}

// Cards whose icons are smaller than their cells: one let go on the margin of another's cell, off that
// card's icon, still swaps with it.
TEST_F(InventoryGridTest, ACardDroppedOnTheMarginOfATakenCellSwapsWithItsCard)
{
    SetGuiImage("small_card.png", gui_test::SizedSprite(10.0f, 10.0f));
    ZEF::Entity* wand = Wand(3);
    ZEF::Entity* first = Card(wand, {0, 0}, "FIRST");
    ZEF::Entity* third = Card(wand, {2, 0}, "THIRD");
    for (ZEF::Entity* card : {first, third}) {
        mEntities->GetFirstComponentIncludingDisabled<ItemComponent>(card)->ui_sprite = "small_card.png";
    }
    Drag({wand}, CellCentre(0, 0), {2.0f * kCell + 1.0f, 1.0f});
    EXPECT_EQ(SlotOf(first).x, 2);
    EXPECT_EQ(SlotOf(third).x, 0);
    EXPECT_EQ(Deck(wand), std::vector<std::string>({"THIRD", "FIRST"}));
}

// The card a dropped card took the place of is drawn where it stood for two more frames, then moves off
// towards its new cell instead of appearing there at once.
TEST_F(InventoryGridTest, ASwappedCardStaysWhereItStoodForTwoFramesThenMovesOff)
{
    ZEF::Entity* wand = Wand(3);
    Card(wand, {0, 0}, "FIRST");
    ZEF::Entity* third = Card(wand, {2, 0}, "THIRD");
    for (int i = 0; i < 30; ++i) {
        Frame({wand});
    }
    const auto drawn_x = [&]() {
        const ImGuiWidget* record = mGui.Impl().FindWidget(ItemWidgetId(*mEntities, third));
        return record ? record->smoothed_position.x : -1.0f;
    };
    const float stood = drawn_x();
    Drag({wand}, CellCentre(0, 0), CellCentre(0, 2));
    ASSERT_EQ(SlotOf(third).x, 0);
    EXPECT_FLOAT_EQ(drawn_x(), stood) << "the frame after the swap";
    Frame({wand});
    EXPECT_FLOAT_EQ(drawn_x(), stood) << "the second frame";
    Frame({wand});
    EXPECT_LT(drawn_x(), stood);
    EXPECT_GT(drawn_x(), stood - 2.0f * kCell) << "it eases over, it does not jump";
}

// A refresh of the player's items places every item's widget afresh, the cards inside the wands too.
TEST_F(InventoryGridTest, ARefreshResetsTheWidgetsOfTheCardsInsideTheWands)
{
    ZEF::Entity* wand = Wand(2);
    ZEF::Entity* card = Card(wand, {1, 0}, "FIRST");
    for (int i = 0; i < 3; ++i) {
        Frame({wand});
    }
    const auto record = [&]() { return mGui.Impl().FindWidget(ItemWidgetId(*mEntities, card)); };
    ASSERT_NE(record(), nullptr);
    ASSERT_FALSE(record()->removal_requested);
    mInventory->mForceRefresh = true;
    Frame({wand});
    ASSERT_NE(record(), nullptr);
    EXPECT_TRUE(record()->removal_requested);
    EXPECT_FALSE(record()->placed);
}

// An information icon's box lists the title, the description and the further lines that have text, each
// line 8 below the one before.
TEST_F(InventoryGridTest, AnInformationBoxShowsItsFurtherLinesWhenTheyHaveText)
{
    const float slot = static_cast<float>(GetInventoryGuiFrame().slot_size);
    MoveMouse(100.0f - slot + 6.0f, 104.0f);
    for (int i = 0; i < 3; ++i) {
        NextFrame(mGui, 1);
        DrawInventoryInfoIcon(mGui, 77, 100.0f, 100.0f, "card.png", "title", "description", "", "fourth");
    }
    ImGuiContextImpl& gui = mGui.Impl();
    ASSERT_NE(gui.FindWidget(235), nullptr) << "the box shows while the icon is hovered";
    ASSERT_NE(gui.FindWidget(237), nullptr);
    EXPECT_EQ(gui.FindWidget(239), nullptr) << "an empty third line is left out";
    ASSERT_NE(gui.FindWidget(241), nullptr);
    EXPECT_FLOAT_EQ(gui.FindWidget(237)->y0 - gui.FindWidget(235)->y0, 8.0f);
    EXPECT_FLOAT_EQ(gui.FindWidget(241)->y0 - gui.FindWidget(237)->y0, 8.0f);
}

TEST_F(InventoryGridTest, WhatMayGoWhere)
{
    ZEF::Entity* wand = Wand(3);
    ZEF::Entity* other = Wand(3);
    ZEF::Entity* card = Card(mFull, {0, 0});
    ZEF::Entity* flask = Entity("flask");
    Add<ItemComponent>(flask);
    Add<MaterialInventoryComponent>(flask);
    mQuick->AddChild(flask);
    ZEF::EntityManager& m = *mEntities;
    const struct
    {
        ZEF::Entity* item;
        ZEF::Entity* target;
        bool can_edit;
        bool allowed;
    } cases[] = {{wand, mQuick, true, true},   {wand, mFull, true, false}, {wand, other, true, false},
                 {card, wand, true, true},     {card, wand, false, false}, {card, mQuick, true, false},
                 {card, mFull, false, true},   {flask, wand, true, false}, {flask, mFull, true, false},
                 {flask, mQuick, false, true}, {wand, wand, true, false},  {nullptr, mFull, true, false}};
    for (const auto& c : cases) {
        GetInventoryGuiFrame().can_edit = c.can_edit;
        EXPECT_EQ(CanMoveItemToContainer(m, c.item, c.target), c.allowed)
            << (c.item ? c.item->mName : "none") << " into " << c.target->mName << " editing " << c.can_edit;
    }
}

// How many items a container takes: a wand its deck, any other item (a flask with an ability too) its
// child items, the player's two containers their slots, anything else none.
TEST_F(InventoryGridTest, WhatEachContainerHolds)
{
    mInventory->quick_inventory_slots = 4;
    mInventory->full_inventory_slots_x = 8;
    mInventory->full_inventory_slots_y = 2;
    ZEF::Entity* flask = Entity("flask");
    Add<ItemComponent>(flask)->max_child_items = 3;
    Add<AbilityComponent>(flask)->gun_config.deck_capacity = 7;
    const struct
    {
        ZEF::Entity* container;
        int holds;
    } cases[] = {{Wand(5), 5}, {flask, 3}, {mFull, 16}, {mQuick, 4}, {Entity("other"), 0}, {nullptr, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetEntityResourceValue(*mEntities, c.container), c.holds)
            << (c.container ? c.container->mName : "none");
    }
}

TEST_F(InventoryGridTest, WhatAClickInTheQuickInventoryMayMakeActive)
{
    // A flask as shipped: its ability keeps the default deck, so it stays usable from the quick row.
    ZEF::Entity* flask = Entity("flask");
    Add<ItemComponent>(flask);
    Add<AbilityComponent>(flask);
    ZEF::Entity* no_slots = Wand(0);
    ZEF::Entity* forced = Entity("forced");
    Add<ItemComponent>(forced)->is_equipable_forced = true;
    ZEF::Entity* forced_stash = Entity("forced stash");
    Add<ItemComponent>(forced_stash)->is_equipable_forced = true;
    Add<ItemStashComponent>(forced_stash);
    ZEF::Entity* plain = Entity("plain");
    Add<ItemComponent>(plain);
    // The shipped ward stone, whose ring of light works only in the hand, is taken there by its key.
    ZEF::Entity* ward = LoadEntity("data/entities/items/shield_ward.xml", mEntities.get(), {0.0f, 0.0f});
    ASSERT_NE(ward, nullptr);
    const struct
    {
        ZEF::Entity* item;
        bool active;
    } cases[] = {{Wand(3), true}, {flask, true},         {no_slots, false}, {forced, true},
                 {plain, false},  {forced_stash, false}, {nullptr, false},  {ward, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(CanBecomeActiveItem(*mEntities, c.item), c.active) << (c.item ? c.item->mName : "none");
    }
}

TEST_F(InventoryGridTest, AReleaseOverEmptyScreenThrowsTheCardFromAboveThePlayer)
{
    ZEF::Entity* wand = Wand(2);
    ZEF::Entity* card = Card(wand, {0, 0});
    mEntities->GetFirstComponent<ControlsComponent>(mPlayer)->mMousePosition = {160.0f, 94.0f};
    Drag({wand}, CellCentre(0, 0), {400.0f, 300.0f});
    EXPECT_EQ(card->mParent, nullptr);
    EXPECT_FLOAT_EQ(card->GetPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(card->GetPosition().y, 100.0f - 6.0f - 4.0f);
}

// A card let go inside its wand's box on the open screen, just past the wand's last cell, is not thrown
// into the world: it goes back to its cell.
TEST_F(InventoryGridTest, AReleaseInsideTheWandsBoxPastItsLastCellPutsTheCardBack)
{
    ZEF::Entity* wand = Wand(2);
    ZEF::Entity* card = Card(wand, {0, 0});
    const auto frame = [&] {
        NextFrame(mGui, 1);
        DrawInventoryBox(mGui, true);
    };
    // Past the context's frame 0, on which a new item widget would count as just dropped.
    NextFrame(mGui, 1);
    frame();
    ASSERT_EQ(GetInventoryGuiFrame().wand_boxes.size(), 1u);
    const InventoryBoxRect box = GetInventoryGuiFrame().wand_boxes[0];
    // The row lies 5 units inside the box and 35 below its top (the head over a small picture), its
    // cells 16 units wide: the card's cell, then one beyond the second and last cell.
    const float row_x = box.x0 + 5.0f;
    const float row_y = box.y0 + 5.0f + 35.0f;
    const GuiVec2 from{row_x + 8.0f, row_y + 8.0f};
    const GuiVec2 past{row_x + 2.0f * 16.0f + 6.0f, from.y};
    ASSERT_LT(past.x, box.x1);
    ASSERT_LT(past.y, box.y1);
    Press(from.x, from.y);
    frame();
    MoveMouse(from.x + 4.0f, from.y);
    frame();
    MoveMouse(past.x, past.y);
    frame();
    Release(past.x, past.y);
    frame();
    frame();
    EXPECT_EQ(card->mParent, wand);
}

TEST_F(InventoryGridTest, WithoutAPlayerAReleaseOverEmptyScreenKeepsTheCardInItsWand)
{
    ZEF::Entity* wand = Wand(2);
    ZEF::Entity* card = Card(wand, {0, 0});
    GetInventoryGuiFrame().entity = nullptr;
    Drag({wand}, CellCentre(0, 0), {400.0f, 300.0f});
    EXPECT_EQ(card->mParent, wand);
}

TEST_F(InventoryGridTest, AReleaseOverAWidgetThatRefusesPutsTheCardBack)
{
    ZEF::Entity* wand = Wand(2);
    ZEF::Entity* card = Card(wand, {0, 0});
    GetInventoryGuiFrame().can_edit = false;
    // The full inventory refuses while wands may not be edited.
    Drag({wand}, CellCentre(0, 0), {208.0f, 8.0f});
    EXPECT_EQ(card->mParent, wand);
}

// What a drag sounds like: a cue for each new cell of its own grid it passes over, one when a grid takes
// the card, another when two cards swap and another when the card is thrown out.
TEST_F(InventoryGridTest, EachMoveOfADraggedCardIsHeard)
{
    std::vector<std::string> heard;
    GetGuiEnvironment().play_ui_sound = [&heard](const std::string& event) {
        if (event.rfind("ui/item_", 0) == 0) {
            heard.push_back(event);
        }
    };
    const std::string over = "ui/item_move_over_new_slot";
    const std::string success = "ui/item_move_success";
    ZEF::Entity* first = Wand(4);
    ZEF::Entity* second = Wand(3);
    ZEF::Entity* bolt = Card(first, {0, 0}, "BOLT");
    Card(first, {1, 0}, "DIGGER");
    Drag({first, second}, CellCentre(0, 0), CellCentre(0, 3));
    EXPECT_EQ(heard, (std::vector<std::string>{over, success})) << "within its wand, to a free cell";
    ASSERT_EQ(SlotOf(bolt).x, 3);

    heard.clear();
    Frame({first, second});
    Press(CellCentre(0, 3).x, CellCentre(0, 3).y);
    for (int column : {3, 2, 2, 2, 1}) {
        MoveMouse(CellCentre(0, column).x + 1.0f, CellCentre(0, column).y);
        Frame({first, second});
    }
    EXPECT_EQ(heard, (std::vector<std::string>{over, over})) << "once for each new cell, not each frame";
    Release(CellCentre(0, 1).x, CellCentre(0, 1).y);
    Frame({first, second});
    Frame({first, second});
    EXPECT_EQ(heard.back(), "ui/item_switch_places");
    ASSERT_EQ(SlotOf(bolt).x, 1);

    heard.clear();
    Drag({first, second}, CellCentre(0, 1), CellCentre(1, 1));
    EXPECT_EQ(heard, (std::vector<std::string>{success})) << "another wand's cells pass quietly";
    heard.clear();
    Drag({first, second}, CellCentre(1, 1), {400.0f, 300.0f});
    EXPECT_EQ(heard, (std::vector<std::string>{"ui/item_remove"}));
}

struct EatingProbe : IMessageHandler<Message_ItemAboutToBeEaten>
{
    void HandleMessage(ZEF::Entity* /*entity*/, Message_ItemAboutToBeEaten* message) override
    {
        message->eating_succeeded = succeed;
        ++asked;
    }
    void HandleMessage(Message_ItemAboutToBeEaten* /*message*/) override {}
    bool succeed = false;
    int asked = 0;
};

TEST_F(InventoryGridTest, ARightClickDestroysAnItemOnlyWhenItWasEaten)
{
    ZEF::Entity* wand = Wand(2);
    ZEF::Entity* card = Card(wand, {0, 0});
    EatingProbe probe;
    for (const bool succeed : {false, true}) {
        probe.succeed = succeed;
        Frame({wand});
        Press(CellCentre(0, 0).x, CellCentre(0, 0).y, 2);
        Frame({wand});
        Release(CellCentre(0, 0).x, CellCentre(0, 0).y, 2);
        Frame({wand});
        EXPECT_EQ(card->IsKilled(), succeed);
    }
    EXPECT_GE(probe.asked, 2);
}

TEST_F(InventoryGridTest, TheManaWarningShowsOnlyWhenTheDrainExceedsTheWandsMana)
{
    const struct
    {
        float mana_max;
        bool warned;
    } cases[] = {{5.0f, true}, {10.0f, false}, {50.0f, false}};
    for (const auto& c : cases) {
        ZEF::Entity* wand = Wand(1, c.mana_max);
        ZEF::Entity* card = Card(wand, {0, 0});
        Frame({wand});
        const auto* action = mEntities->GetFirstComponentIncludingDisabled<ItemActionComponent>(card);
        // A card of an unknown action drains the default 10 mana.
        EXPECT_EQ(mGui.Impl().FindWidget(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(action))) !=
                      nullptr,
                  c.warned)
            << c.mana_max;
        wand->RemoveFromParent();
    }
}

// The number keys 1 to 4 click the wands' quick slots and 5 to 8 the other items': a key picks the item of
// its own row and column only.
TEST_F(InventoryGridTest, AQuickSlotKeyMakesTheItemOfItsRowAndColumnActive)
{
    ZEF::Entity* first = Wand(1);
    ZEF::Entity* second = Wand(1);
    mEntities->GetFirstComponent<ItemComponent>(second)->inventory_slot = {1, 0};
    ZEF::Entity* flask = Entity("flask");
    Add<ItemComponent>(flask)->ui_sprite = "card.png";
    Add<AbilityComponent>(flask); // held like a wand, but no gun script
    mQuick->AddChild(flask);
    Cell selected(-1, 1);
    int pressed = 0;
    GetGuiEnvironment().key_just_down = [&pressed](int key) { return key == pressed; };
    auto quick_frame = [&]() {
        NextFrame(mGui, 1);
        for (const bool wands : {true, false}) {
            InventorySlotGridArgs quick;
            quick.id = wands ? 245 : 249;
            quick.y = wands ? 0.0f : 40.0f;
            quick.cell_image = quick.selected_image = "cell.png";
            quick.columns = 4;
            quick.container = mQuick;
            quick.item_flags = ImGuiFlags::kNotClickable;
            quick.wand_row = wands;
            quick.selected = &selected;
            DrawInventoryItemSlot(mGui, quick);
        }
    };
    const struct
    {
        int key; // scancodes: 30 is the key "1"
        ZEF::Entity* picked;
    } cases[] = {{31, second}, {30, first}, {34, flask}, {35, nullptr}, {38, nullptr}};
    for (const auto& c : cases) {
        GetInventoryGuiFrame().pending_active_item = nullptr;
        pressed = c.key;
        quick_frame();
        EXPECT_EQ(GetInventoryGuiFrame().pending_active_item, c.picked) << "key " << c.key;
    }
    // The quick slots are drawn after the screen step that applies a request: it waits for the same
    // player's next update, and no other player's.
    pressed = 31;
    quick_frame();
    PrepareInventoryGuiFrame(*mEntities, mPlayer);
    EXPECT_EQ(GetInventoryGuiFrame().pending_active_item, second);
    EXPECT_TRUE(GetInventoryGuiFrame().pending_requested);
    quick_frame();
    PrepareInventoryGuiFrame(*mEntities, Entity("other player"));
    EXPECT_FALSE(GetInventoryGuiFrame().pending_requested);
}

// The debug spell panel adds a clicked action's card to the held wand while the wand's deck, less its
// always-cast cards, has room: a deck of 3 with one always-cast card takes one more, then nothing.
TEST_F(InventoryGridTest, TheDebugSpellPanelAddsCardsToTheHeldWandUntilItsUsableDeckIsFull)
{
    SetGunActionCollector(
        [](std::vector<ConfigGunActionInfo>& list, std::map<std::string, ConfigGunActionInfo>& by_id) {
            ConfigGunActionInfo bolt;
            bolt.action_id = "PANEL_BOLT";
            bolt.action_name = "panel bolt";
            bolt.action_sprite_filename = "card.png";
            list.push_back(bolt);
            by_id[bolt.action_id] = bolt;
        });
    GetGunActionInfos();
    ZEF::Entity* wand = Wand(3);
    mEntities->GetFirstComponent<ItemComponent>(Card(wand, {0, 0}, "ALWAYS"))->permanently_attached = true;
    GetInventoryGuiFrame().active_item = wand;
    InventoryGuiComponent component;
    component.mActive = true;
    GetGuiEnvironment().debug_enabled = true;
    const GuiVec2 first_cell(3.0f + kCell / 2.0f, 3.0f + kCell / 2.0f);
    for (int click = 0; click < 2; ++click) {
        NextFrame(mGui, 1);
        DebugSummonerPanel(*mEntities, mPlayer, component, mGui);
        Press(first_cell.x, first_cell.y);
        NextFrame(mGui, 1);
        DebugSummonerPanel(*mEntities, mPlayer, component, mGui);
        Release(first_cell.x, first_cell.y);
        NextFrame(mGui, 1);
        DebugSummonerPanel(*mEntities, mPlayer, component, mGui);
    }
    EXPECT_EQ(Deck(wand), std::vector<std::string>({"ALWAYS", "PANEL_BOLT"}));
    EXPECT_TRUE(GetInventoryGuiFrame().wand_changed);
    ResetGunActionTable();
}

// A card's box lists the explosion of the lightning its projectile carries, after the projectile's own
// damage and before its spread and speed.
TEST_F(InventoryGridTest, ACardsBoxListsTheExplosionOfItsProjectilesLightning)
{
    SetGunActionCollector(
        [](std::vector<ConfigGunActionInfo>& list, std::map<std::string, ConfigGunActionInfo>& by_id) {
            ConfigGunActionInfo arc;
            arc.action_id = "TEST_ARC";
            arc.projectile_file = "data/entities/projectiles/deck/arc_bolt.xml";
            list.push_back(arc);
            by_id[arc.action_id] = arc;
        });
    GetGunActionInfos();
    std::vector<std::string> shown;
    for (const TooltipRow& row : CardRows(*mEntities, Card(mFull, {0, 0}, "test_arc"))) {
        shown.push_back(std::to_string(row.first_id) + " " + row.value);
    }
    const std::vector<std::string> expected = {"107 60", "113 6"};
    const auto at = std::search(shown.begin(), shown.end(), expected.begin(), expected.end());
    ASSERT_NE(at, shown.end()) << ::testing::PrintToString(shown);
    EXPECT_EQ(at[-1].substr(0, 3), "89 ") << "the projectile's damage comes first";
    EXPECT_EQ(at[2].substr(0, 4), "143 ") << "then its spread";
    ResetGunActionTable();
}

// A long description (a book's text) breaks into lines in its box: the box keeps the width of its
// longest line and grows downwards by the others, where one line would run far past the screen.
TEST_F(InventoryGridTest, ALongDescriptionBreaksIntoLinesInsideItsBox)
{
    ZEF::Entity* book = Entity("book");
    std::string text;
    for (int i = 0; i < 60; ++i) {
        text += "word ";
    }
    Add<ItemComponent>(book)->ui_description = text; // 300 glyphs of 6 units
    mQuick->AddChild(book);
    ItemTooltipArgs args;
    args.item = book;
    args.offset = {8.0f, 32.0f};
    GuiVec2 size;
    args.out_size = &size;
    NextFrame(mGui, 1);
    DrawWandTooltip(mGui, args);
    // The text column of at most 200 units, its margins and the label column.
    EXPECT_LE(size.x, 220.0f + GetInventoryGuiSettings().action_info_offset2);
    // Ten lines of 8 units, 2 apart, under the title.
    EXPECT_GE(size.y, 16.0f + 10.0f * 10.0f);
}

// The box of a wand the player stands over is kept on the screen: by an item high on the screen it
// hangs below the anchor; by one low on it, where it would reach past the bottom, it stands above. The
// box's title (text 7) stands 5 units inside its top edge.
TEST_F(InventoryGridTest, TheBoxOfAnItemStoodOverStandsAboveItsAnchorWhereBelowWouldLeaveTheScreen)
{
    Add<InventoryGuiComponent>(mPlayer)->imgui = &mGui;
    ZEF::Entity* wand = Wand(2);
    const float bottom = mGui.GetVirtualScreenSize().y;
    for (const float anchor_y : {10.0f, bottom - 40.0f}) {
        NextFrame(mGui, 1);
        DrawItemStandOverInfoBox(*mEntities, mPlayer, wand, {100.0f, anchor_y}, {8.0f, 32.0f});
        const ImGuiWidget* title = mGui.Impl().FindWidget(7);
        ASSERT_NE(title, nullptr);
        if (anchor_y < 20.0f) {
            EXPECT_FLOAT_EQ(title->y0, anchor_y + 32.0f + 5.0f);
        } else {
            EXPECT_LT(title->y0, anchor_y - 5.0f) << "above the anchor, clear of the bottom";
        }
    }
}

} // namespace

// On the choice screen a gamepad starts on the question asked: with room for the offered wand its box
// has the focus, so A takes it; with four wands the first of them has it, so A throws that one out and
// the offered wand takes its slot.
TEST_F(InventoryGridTest, OnTheWandChoiceScreenTheGamepadStartsOnTheOfferedWandOrWithoutRoomOnTheFirst)
{
    InventoryGuiSettings& settings = GetInventoryGuiSettings();
    const InventoryGuiSettings saved = settings;
    settings.gamepad_connected = []() { return true; };
    input.gamepads[0].connected = true;
    Add<InventoryGuiComponent>(mPlayer)->imgui = &mGui;
    Add<ItemPickUpperComponent>(mPlayer);
    std::vector<ZEF::Entity*> wands;
    for (int i = 0; i < 3; ++i) {
        wands.push_back(Wand(2));
        mEntities->GetFirstComponent<ItemComponent>(wands.back())->inventory_slot = {i, 0};
    }
    const auto offer = [this]() {
        ZEF::Entity* offered = OfferWand();
        // A half second later, when the offered box has slid into place.
        for (int frame = 0; frame < 32; ++frame) {
            input.gamepads[0].a_just_down = frame == 30;
            DrawNewWandPickMenu(*mEntities);
            input.frame += 1;
            input.time += 1.0 / 60.0;
        }
        input.gamepads[0].a_just_down = false;
        return offered;
    };
    ZEF::Entity* fourth = offer();
    EXPECT_EQ(fourth->mParent, mQuick);
    ZEF::Entity* fifth = offer();
    EXPECT_EQ(fifth->mParent, mQuick);
    EXPECT_EQ(SlotOf(fifth).x, 0);
    EXPECT_EQ(SlotOf(fifth).y, 0);
    EXPECT_NE(wands[0]->mParent, mQuick);
    settings = saved;
}

// Of two wands that claim one slot the choice screen shows, and so replaces, the later one.
TEST_F(InventoryGridTest, OnTheWandChoiceScreenTheLaterOfTwoWandsInASlotIsTheOneReplaced)
{
    InventoryGuiSettings& settings = GetInventoryGuiSettings();
    const InventoryGuiSettings saved = settings;
    settings.gamepad_connected = []() { return true; };
    input.gamepads[0].connected = true;
    Add<InventoryGuiComponent>(mPlayer)->imgui = &mGui;
    Add<ItemPickUpperComponent>(mPlayer);
    std::vector<ZEF::Entity*> wands;
    for (int i = 0; i < 5; ++i) {
        wands.push_back(Wand(2));
        mEntities->GetFirstComponent<ItemComponent>(wands.back())->inventory_slot = {i % 4, 0};
    }
    ZEF::Entity* offered = OfferWand();
    // Without room the gamepad starts on the first slot; A takes it once the boxes are in place.
    for (int frame = 0; frame < 32; ++frame) {
        input.gamepads[0].a_just_down = frame == 30;
        DrawNewWandPickMenu(*mEntities);
        input.frame += 1;
        input.time += 1.0 / 60.0;
    }
    EXPECT_EQ(offered->mParent, mQuick);
    EXPECT_NE(wands[4]->mParent, mQuick) << "the later wand of the slot makes way";
    EXPECT_EQ(wands[0]->mParent, mQuick);
    settings = saved;
}

namespace {

// While the inventory is closed the quick rows of the HUD are only pictures: a press over them goes on
// to the game behind the interface. Open, a row is a place to drop cards and keeps the press.
TEST_F(InventoryGridTest, AClosedHudLetsAPressOverItsRowsThroughToTheGame)
{
    struct Behind : GameMouseListener
    {
        Behind() : GameMouseListener(400, "behind the interface") {}
    } behind;
    Wand(2);
    InventoryGuiComponent component;
    for (const bool open : {false, true}) {
        component.mActive = open;
        for (int i = 0; i < 2; ++i) {
            NextFrame(mGui, 1);
            DrawHud(mPlayer, component, mGui, 4, {-1, -1});
        }
        const auto found = mGui.Impl().widgets.find(249); // the row of the other items, empty
        ASSERT_NE(found, mGui.Impl().widgets.end());
        const ImGuiWidget& row = *found->second;
        behind.mPressed = 0;
        Press((row.x0 + row.x1) / 2.0f, (row.y0 + row.y1) / 2.0f);
        Release((row.x0 + row.x1) / 2.0f, (row.y0 + row.y1) / 2.0f);
        EXPECT_EQ(behind.mPressed != 0, !open) << (open ? "open" : "closed");
    }
}

// The open inventory's column of wand boxes under the HUD bars: four wands' boxes are taller than a
// 360 units high screen leaves them, so the column closes up and its last frame stays on the screen; no
// frame (reaching 8 units beyond its box) reaches into the box beside it, and the frames cover the game
// log's lines. Two wands keep their spacing.
TEST_F(InventoryGridTest, TheWandBoxesColumnEndsOnTheScreen)
{
    InventoryGuiSettings& settings = GetInventoryGuiSettings();
    const InventoryGuiSettings kept = settings;
    settings.bars_pos_x = settings.bars_pos_y = 20.0f; // as shipped
    constexpr float kBorder = 8.0f;
    for (const int wands : {2, 4}) {
        while (mQuick->mChildren == nullptr || mQuick->mChildren->size() < static_cast<size_t>(wands)) {
            Wand(2);
        }
        NextFrame(mGui, 1);
        GetImGuiDrawQueue().clear();
        DrawInventoryBox(mGui, true);
        const std::vector<InventoryBoxRect>& boxes = GetInventoryGuiFrame().wand_boxes;
        ASSERT_EQ(boxes.size(), static_cast<size_t>(wands));
        EXPECT_LE(boxes.back().y1 + kBorder, mGui.GetVirtualScreenSize().y) << wands << " wands";
        // The fourth box reaches down to the game log's lines: its frame covers them.
        for (const ImGuiDrawCommand& command : GetImGuiDrawQueue()) {
            if (command.kind == ImGuiDrawKind::kVertices) {
                EXPECT_LT(command.depth, kGameLogTextDepth) << "a frame under the game log's lines";
            }
        }
        for (size_t i = 1; i < boxes.size(); ++i) {
            const float gap = boxes[i].y0 - boxes[i - 1].y1;
            EXPECT_GE(gap, kBorder - 0.01f) << wands << " wands: box " << i;
            if (wands == 2) {
                EXPECT_FLOAT_EQ(gap, 2.0f * kBorder + 2.5f);
            }
        }
    }
    settings = kept;
}

// A 960 x 540 window rounds the GUI scale down to one window pixel a unit, so the GUI screen is 960 x 540
// units: the open inventory's dark background, made for 640 x 360, still covers all of it.
TEST_F(InventoryGridTest, TheOpenInventorysBackgroundCoversTheWholeScreenAtAnyWindowSize)
{
    constexpr const char* kBackground = "data/ui_gfx/inventory_large/background.png";
    SetGuiImage(kBackground, gui_test::SizedSprite(640.0f, 360.0f));
    GetGuiEnvironment().snap_to_nearest_integer_scale = true;
    InventoryGuiSystem system(GetGlobalEventManager(), mEntities.get());
    system.InitSelf();
    auto* component = Add<InventoryGuiComponent>(mPlayer);
    ASSERT_NE(component->imgui, nullptr);
    const struct
    {
        float window;
        float screen_width;
    } cases[] = {{1280.0f, 640.0f}, {960.0f, 960.0f}};
    for (const auto& [window, screen_width] : cases) {
        input.window_width = window;
        component->mActive = true;
        GetImGuiDrawQueue().clear();
        GetGuiEnvironment().game_frame += 1;
        system.UpdateComponent(mPlayer, component);
        input.frame += 1;
        input.time += 1.0 / 60.0;
        const GuiVec2 screen = component->imgui->GetVirtualScreenSize();
        EXPECT_FLOAT_EQ(screen.x, screen_width) << window;
        int drawn = 0;
        for (const ImGuiDrawCommand& command : GetImGuiDrawQueue()) {
            if (command.sprite != GetGuiImage(kBackground)) {
                continue;
            }
            drawn += 1;
            EXPECT_LE(command.position.x, 0.0f) << window;
            EXPECT_LE(command.position.y, 0.0f) << window;
            EXPECT_GE(command.position.x + 640.0f * command.scale.x, screen.x) << window;
            EXPECT_GE(command.position.y + 360.0f * command.scale.y, screen.y) << window;
        }
        EXPECT_EQ(drawn, 1) << window;
    }
}

// With the HUD fading when left alone, a click on its own icons counts as an interaction with the
// inventory: the HUD comes back and stays shown for the next second, as after switching the held item.
TEST_F(InventoryGridTest, AClickOnTheClosedHudsOwnIconsBringsItBack)
{
    InventoryGuiSettings& settings = GetInventoryGuiSettings();
    const InventoryGuiSettings kept = settings;
    settings.always_visible = false;
    settings.icons_always_clickable = true;
    Wand(2);
    InventoryGuiSystem system(GetGlobalEventManager(), mEntities.get());
    system.InitSelf();
    auto* component = Add<InventoryGuiComponent>(mPlayer);
    ASSERT_NE(component->imgui, nullptr) << "the system gives the component its own context";
    ImGuiContext& gui = *component->imgui;
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            GetGuiEnvironment().game_frame += 1;
            system.UpdateComponent(mPlayer, component);
            input.frame += 1;
            input.time += 1.0 / 60.0;
            input.left_just_down = input.left_just_up = false;
        }
    };
    GetGuiEnvironment().game_frame = 1000;
    frames(90);
    EXPECT_LT(component->mAlpha, 0.01f) << "left alone, the HUD fades";

    const auto found = gui.Impl().widgets.find(249); // the row of the other items
    ASSERT_NE(found, gui.Impl().widgets.end());
    const ImGuiWidget& row = *found->second;
    const GuiVec2 at{(row.x0 + row.x1) / 2.0f, (row.y0 + row.y1) / 2.0f};
    Press(at.x, at.y);
    frames(1);
    Release(at.x, at.y);
    frames(30);
    EXPECT_GT(component->mAlpha, 0.9f) << "clicked, it comes back";
    frames(60);
    EXPECT_LT(component->mAlpha, 0.5f) << "and fades again a second later";
    settings = kept;
}

// Having the inventory open is no interaction of its own: once it closes, the HUD left alone fades at
// once instead of staying a second longer.
TEST_F(InventoryGridTest, AClosedInventoryLetsTheHudFadeAtOnce)
{
    InventoryGuiSettings& settings = GetInventoryGuiSettings();
    const InventoryGuiSettings kept = settings;
    settings.always_visible = false;
    Wand(2);
    InventoryGuiSystem system(GetGlobalEventManager(), mEntities.get());
    system.InitSelf();
    auto* component = Add<InventoryGuiComponent>(mPlayer);
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            GetGuiEnvironment().game_frame += 1;
            system.UpdateComponent(mPlayer, component);
            input.frame += 1;
            input.time += 1.0 / 60.0;
        }
    };
    GetGuiEnvironment().game_frame = 1000;
    frames(90);
    component->mActive = true;
    frames(60);
    EXPECT_GT(component->mAlpha, 0.9f) << "shown while open";
    component->mActive = false;
    frames(30);
    EXPECT_LT(component->mAlpha, 0.2f) << "closed and left alone, it fades";
    settings = kept;
}

} // namespace

namespace {

// The choice screen with two wands held, so there is room: the offered wand, and the pause it holds.
class WandChoiceScreenTest : public InventoryGridTest
{
protected:
    void SetUp() override
    {
        InventoryGridTest::SetUp();
        mSaved = GetInventoryGuiSettings();
        GetInventoryGuiSettings().set_wand_choice_pause = [this](bool paused) { mPaused = paused; };
        Add<InventoryGuiComponent>(mPlayer)->imgui = &mGui;
        Add<ItemPickUpperComponent>(mPlayer);
        for (int i = 0; i < 2; ++i) {
            mEntities->GetFirstComponent<ItemComponent>(Wand(2))->inventory_slot = {i, 0};
        }
        mOffered = OfferWand();
    }
    void TearDown() override
    {
        GetInventoryGuiSettings() = mSaved;
        InventoryGridTest::TearDown();
    }
    void Draw(int frames)
    {
        for (int frame = 0; frame < frames; ++frame) {
            DrawNewWandPickMenu(*mEntities);
            input.frame += 1;
            input.time += 1.0 / 60.0;
            input.left_just_down = input.left_just_up = false;
        }
    }
    ImGuiWidget Record(uint64_t id)
    {
        const ImGuiWidget* record = mGui.Impl().FindWidget(id);
        EXPECT_NE(record, nullptr) << id;
        return record ? *record : ImGuiWidget{};
    }
    uint64_t OfferedPanel()
    {
        return static_cast<uint64_t>(
            reinterpret_cast<uintptr_t>(mEntities->GetFirstComponent<AbilityComponent>(mOffered)));
    }

    InventoryGuiSettings mSaved;
    ZEF::Entity* mOffered = nullptr;
    bool mPaused = false;
};

// A click on an empty slot's box takes the offered wand and closes the screen in the same frame.
TEST_F(WandChoiceScreenTest, AClickOnAnEmptySlotsBoxPicksTheWandAndCloses)
{
    Draw(32);
    ASSERT_TRUE(mPaused);
    const ImGuiWidget third = Record(331); // the box of the third slot
    const float x = (third.x0 + third.x1) / 2.0f;
    const float y = (third.y0 + third.y1) / 2.0f;
    Press(x, y);
    Draw(1);
    Release(x, y);
    Draw(1);
    EXPECT_EQ(mOffered->mParent, mQuick);
    EXPECT_FALSE(mPaused);
}

// With a gamepad and room the message offers to cancel, unless the offered wand's panel is hovered:
// there pressing again picks it.
TEST_F(WandChoiceScreenTest, WithAGamepadTheMessageOffersToCancelOffTheOfferedPanelOnly)
{
    GetInventoryGuiSettings().gamepad_connected = []() { return true; };
    input.gamepads[0].connected = true;
    const auto message_width = [](const char* key) {
        return 6.0f * static_cast<float>(TranslateWithParam(key, "[E]").size());
    };
    ASSERT_NE(message_width("$menu_newwand_pressagain_cancel"),
              message_width("$menu_newwand_pressagain_pick"));
    const struct
    {
        bool on_panel;
        const char* key;
    } cases[] = {{false, "$menu_newwand_pressagain_cancel"}, {true, "$menu_newwand_pressagain_pick"}};
    for (const auto& c : cases) {
        Draw(32);
        const ImGuiWidget panel = Record(OfferedPanel());
        if (c.on_panel) {
            MoveMouse((panel.x0 + panel.x1) / 2.0f, (panel.y0 + panel.y1) / 2.0f);
        } else {
            MoveMouse(1.0f, 1.0f);
        }
        Draw(2);
        const ImGuiWidget message = Record(315);
        EXPECT_FLOAT_EQ(message.x1 - message.x0, message_width(c.key)) << c.key;
    }
}

// The row of the player's wands starts at 1 % of the screen's width and 59 % of its height, its boxes
// (two wands' panels and two empty slots) 5 units apart; the offered wand's panel stands one spacing
// line under the title.
TEST_F(WandChoiceScreenTest, TheRowAndTheOfferedPanelStandWhereTheScreensLayoutPutsThem)
{
    SetGuiImage("data/ui_gfx/decorations/9piece0_gray.png", gui_test::SizedSprite(24.0f, 24.0f));
    SetGuiImage("data/ui_gfx/decorations/9piece0.png", gui_test::SizedSprite(24.0f, 24.0f));
    Draw(60);
    const GuiVec2 screen = mGui.GetVirtualScreenSize();
    std::vector<uint64_t> boxes;
    for (ZEF::Entity* child : *mQuick->mChildren) {
        if (auto* ability = mEntities->GetFirstComponent<AbilityComponent>(child)) {
            boxes.push_back(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(ability)));
        }
    }
    ASSERT_EQ(boxes.size(), 2u);
    boxes.push_back(331);
    boxes.push_back(333);
    EXPECT_NEAR(Record(boxes.front()).x0, screen.x * 0.01f, 0.01f);
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_NEAR(Record(boxes[i]).y0, screen.y * 0.59f, 0.01f) << "box " << i;
        if (i > 0) {
            EXPECT_NEAR(Record(boxes[i]).x0 - Record(boxes[i - 1]).x1, 5.0f, 0.01f)
                << "boxes " << i - 1 << ", " << i;
        }
    }
    EXPECT_NEAR(Record(OfferedPanel()).y0, Record(313).y1 + 2.0f + 2.0f, 0.05f);
}

// The frame pictures of item boxes and tooltips are drawn in thirds around the box, the outer ones
// outside it: their border stands at the inner edge of those thirds, so a frame reaches at most 2
// pixels beyond its box and boxes 5 units apart keep their frames apart.
TEST(ShippedFramePictures, TheBorderReachesAtMostTwoPixelsBeyondTheCentreThird)
{
    for (const char* name : {"9piece0_gray.png", "9piece0.png"}) {
        SCOPED_TRACE(name);
        const std::string file = std::string(TOLVEK_DATA_DIR) + "/ui_gfx/decorations/" + name;
        int w = 0;
        int h = 0;
        int channels = 0;
        stbi_uc* rgba = stbi_load(file.c_str(), &w, &h, &channels, 4);
        ASSERT_NE(rgba, nullptr);
        ASSERT_EQ(w, h);
        const int third = w / 3;
        int visible_border = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // How far the pixel lies outside the centre third, in the nearer axis' sense.
                const int out = std::max({third - x, x - (w - third - 1), third - y, y - (h - third - 1), 0});
                const int alpha = rgba[4 * (y * w + x) + 3];
                if (out > 2) {
                    EXPECT_EQ(alpha, 0) << "a visible pixel at " << x << ", " << y;
                } else if (out > 0) {
                    visible_border += alpha > 0 ? 1 : 0;
                }
            }
        }
        stbi_image_free(rgba);
        EXPECT_GT(visible_border, 0) << "no frame around the box";
    }
}

} // namespace

namespace {

// An item box is as wide as its picture, the longer of its title and 96 units, and the margins; a
// wand's picture lies turned, so it takes the picture's height. (The wand's values are short here, as
// translated ones are: untranslated keys would be wide enough to widen the box.)
TEST_F(InventoryGridTest, AnItemBoxIsAsWideAsItsPictureAndTitleAndAWandsPictureLiesTurned)
{
    GuiEnvironment& environment = GetGuiEnvironment();
    const GuiEnvironment saved = environment;
    environment.translate = [](const std::string& text) { return text == "$menu_no" ? "no" : ""; };
    ZEF::Entity* stone = Entity("stone");
    auto* item = Add<ItemComponent>(stone);
    item->item_name = "A STONE WITH A LONG NAME"; // 24 glyphs
    item->ui_sprite = "card.png";                 // 16 x 16, drawn at twice its size
    mQuick->AddChild(stone);
    ZEF::Entity* wand = Wand(2); // wand.png: 12 x 5
    const struct
    {
        ZEF::Entity* item;
        float width;
        float turn;
    } cases[] = {{stone, 32.0f + 10.0f + 24.0f * 6.0f + 10.0f, 0.0f},
                 {wand, 10.0f + 10.0f + 96.0f + 10.0f, -1.5707964f}};
    for (const auto& c : cases) {
        GetImGuiDrawQueue().clear();
        ItemTooltipArgs args;
        args.item = c.item;
        args.offset = {8.0f, 32.0f};
        GuiVec2 size;
        args.out_size = &size;
        NextFrame(mGui, 1);
        DrawWandTooltip(mGui, args);
        EXPECT_FLOAT_EQ(size.x, c.width) << c.item->mName;
        const as::Sprite* picture = GetGuiImage(c.item == wand ? "wand.png" : "card.png");
        int pictures = 0;
        for (const ImGuiDrawCommand& command : GetImGuiDrawQueue()) {
            if (command.sprite == picture) {
                EXPECT_FLOAT_EQ(command.rotation, c.turn) << c.item->mName;
                pictures += 1;
            }
        }
        EXPECT_EQ(pictures, 1) << c.item->mName;
    }
    environment = saved;
}

} // namespace

namespace {

// A wand's values stand clear of its turned picture, however wide they are: the widest one, the spread
// with its sign and unit, ends left of the picture, and the box grows to keep it so.
TEST_F(InventoryGridTest, AWandsWidestValueEndsLeftOfItsPicture)
{
    GuiEnvironment& environment = GetGuiEnvironment();
    const GuiEnvironment saved = environment;
    environment.translate = [](const std::string& text) {
        return text == "$inventory_degrees" ? std::string("$0 DEG") : text;
    };
    ZEF::Entity* wand = Wand(2); // wand.png: 12 x 5
    mEntities->GetFirstComponent<AbilityComponent>(wand)->gunaction_config.spread_degrees = -12.5f;
    GetImGuiDrawQueue().clear();
    ItemTooltipArgs args;
    args.item = wand;
    args.offset = {8.0f, 32.0f};
    GuiVec2 size;
    args.out_size = &size;
    NextFrame(mGui, 1);
    DrawWandTooltip(mGui, args);
    const as::Sprite* picture = GetGuiImage("wand.png");
    float picture_left = 0.0f;
    for (const ImGuiDrawCommand& command : GetImGuiDrawQueue()) {
        if (command.sprite == picture) {
            picture_left = command.position.x;
        }
    }
    const ImGuiWidget* spread = mGui.Impl().FindWidget(59);
    ASSERT_NE(spread, nullptr);
    EXPECT_EQ(spread->label, "-12.5 DEG");
    EXPECT_LT(spread->x1, picture_left);
    environment = saved;
}

} // namespace

namespace {

// The heads-up display of a player with the inventory screen closed: the quick bar takes no press, the
// gold row ends in its spacer, and the name under the pointer shows also for a player without controls.
TEST_F(InventoryGridTest, TheClosedHudPassesPressesOnAndNamesWhatLiesUnderThePointer)
{
    InventoryGuiSettings& settings = GetInventoryGuiSettings();
    const InventoryGuiSettings saved = settings;
    settings.mouse_world = []() { return kuvo::math::CVector2<float>(300.0f, 300.0f); };
    ZEF::Entity* rock = Entity("rock", {303.0f, 300.0f});
    Add<UIInfoComponent>(rock)->name = "a rock";
    ZEF::Entity* ghost = Entity("player without controls");
    for (ZEF::Entity* player : {ghost, mPlayer}) {
        auto* wallet = Add<WalletComponent>(player);
        wallet->money = 10;
        InventoryGuiComponent component;
        for (const bool open : {false, true}) {
            component.mActive = open;
            NextFrame(mGui, 1);
            DrawHud(player, component, mGui, 8, {-1, -1});
            const ImGuiWidget* bar = mGui.Impl().FindWidget(245);
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ((bar->flags & ImGuiFlags::kNotClickable) != 0, !open) << player->mName << open;
            EXPECT_NE(mGui.Impl().FindWidget(279), nullptr) << player->mName << open;
            if (!open) {
                EXPECT_NE(mGui.Impl().FindWidget(251), nullptr) << player->mName;
            }
        }
    }
    settings = saved;
}

} // namespace

namespace {

// The status column of a player who flies and carries gold and an orb: every row's icon stands below the
// one above it, and the orb's number below the gold's.
TEST_F(InventoryGridTest, TheStatusColumnStacksItsRowsWithoutOverlap)
{
    InventoryGuiSettings& settings = GetInventoryGuiSettings();
    const InventoryGuiSettings saved = settings;
    settings.orbs_collected = []() { return 1; };
    const std::vector<std::string> icons = {"data/ui_gfx/hud/health.png", "data/ui_gfx/hud/jetpack.png",
                                            "data/ui_gfx/hud/money.png", "data/ui_gfx/hud/orbs.png"};
    for (const std::string& icon : icons) {
        SetGuiImage(icon, gui_test::SizedSprite(7.0f, 7.0f));
    }
    Add<DamageModelComponent>(mPlayer);
    auto* character = Add<CharacterDataComponent>(mPlayer);
    character->flying_needs_recharge = true;
    Add<WalletComponent>(mPlayer)->money = 0;
    InventoryGuiComponent component;
    GetImGuiDrawQueue().clear();
    NextFrame(mGui, 1);
    DrawHud(mPlayer, component, mGui, 4, {-1, -1});

    std::vector<float> tops;
    for (const std::string& icon : icons) {
        const as::Sprite* sprite = GetGuiImage(icon);
        for (const ImGuiDrawCommand& command : GetImGuiDrawQueue()) {
            if (command.sprite == sprite) {
                tops.push_back(command.position.y);
            }
        }
    }
    ASSERT_EQ(tops.size(), icons.size()) << "an icon is missing";
    for (size_t i = 1; i < tops.size(); ++i) {
        EXPECT_GE(tops[i], tops[i - 1] + 7.0f) << icons[i] << " under " << icons[i - 1];
    }
    const ImGuiWidget* gold = mGui.Impl().FindWidget(275);
    const ImGuiWidget* orbs = mGui.Impl().FindWidget(281);
    ASSERT_NE(gold, nullptr);
    ASSERT_NE(orbs, nullptr);
    EXPECT_GE(orbs->y0, gold->y1);
    settings = saved;
}

// The fullest status column (short of breath, hurt, flying, a wand with mana and a reload, gold and an
// orb) ends above the shipped tunable's top of the effect column: a wet player's drop never stands on
// the gold, and the column stays where its tunable puts it.
TEST_F(InventoryGridTest, TheShippedEffectColumnStartsBelowTheFullestStatusColumn)
{
    InventoryGuiSettings& settings = GetInventoryGuiSettings();
    const InventoryGuiSettings saved = settings;
    std::ifstream tunables(std::string(TOLVEK_DATA_DIR) + "/magic_numbers.xml");
    std::stringstream text;
    text << tunables.rdbuf();
    const std::string shipped = text.str();
    std::smatch found;
    ASSERT_TRUE(std::regex_search(shipped, found, std::regex("UI_PLAYER_FULL_STATS_POS_Y=\"([0-9.]+)\"")))
        << "the shipped tunable is set";
    const float shipped_top = std::stof(found[1].str());
    settings.full_stats_pos_y = shipped_top;
    settings.orbs_collected = []() { return 1; };
    FillStatusEffectTable();
    const std::string wet = GetStatusEffectInfo(1).ui_icon;
    ASSERT_FALSE(wet.empty());
    for (const std::string& icon :
         {std::string("data/ui_gfx/hud/health.png"), std::string("data/ui_gfx/hud/jetpack.png"),
          std::string("data/ui_gfx/hud/mana.png"), std::string("data/ui_gfx/hud/reload.png"),
          std::string("data/ui_gfx/hud/money.png"), std::string("data/ui_gfx/hud/orbs.png"), wet}) {
        SetGuiImage(icon, gui_test::SizedSprite(7.0f, 7.0f));
    }
    auto* damage = Add<DamageModelComponent>(mPlayer);
    damage->air_in_lungs = damage->air_in_lungs_max * 0.5f;
    Add<CharacterDataComponent>(mPlayer)->flying_needs_recharge = true;
    Add<WalletComponent>(mPlayer)->money = 0;
    ZEF::Entity* wand = Wand(2);
    auto* ability = mEntities->GetFirstComponent<AbilityComponent>(wand);
    ability->mana_max = 100.0f;
    ability->reload_time_frames = 30;
    ability->mReloadFramesLeft = 10;
    mInventory->mActiveItem = EntityRegistry::AddEntity(wand);
    auto* status = Add<StatusEffectDataComponent>(mPlayer);
    status->stain_effects.assign(kStatusEffectSlots, 0.0f);
    status->stain_effects[1] = 0.5f;
    InventoryGuiComponent component;
    GetImGuiDrawQueue().clear();
    NextFrame(mGui, 1);
    const float bottom = DrawHud(mPlayer, component, mGui, 4, {-1, -1});
    DrawEffectIconColumn(*mEntities, mPlayer, component, mGui);

    float drop_top = -1.0f;
    for (const ImGuiDrawCommand& command : GetImGuiDrawQueue()) {
        if (command.sprite == GetGuiImage(wet)) {
            drop_top = command.position.y;
        }
    }
    ASSERT_GE(drop_top, 0.0f) << "no wet icon";
    EXPECT_GE(drop_top, bottom) << "the drop stands on the status rows; their bottom is " << bottom;

    // A column set higher stays where it is set, over the rows: the tunable alone places it.
    settings.full_stats_pos_y = settings.bars_pos_y + 10.0f;
    GetImGuiDrawQueue().clear();
    NextFrame(mGui, 1);
    DrawHud(mPlayer, component, mGui, 4, {-1, -1});
    DrawEffectIconColumn(*mEntities, mPlayer, component, mGui);
    float high_drop_top = -1.0f;
    for (const ImGuiDrawCommand& command : GetImGuiDrawQueue()) {
        if (command.sprite == GetGuiImage(wet)) {
            high_drop_top = command.position.y;
        }
    }
    EXPECT_NEAR(high_drop_top, drop_top - (shipped_top - settings.full_stats_pos_y), 0.5f);
    settings = saved;
}

// The hints of a frame stand on lines of their own at 11 %, 15 %, ... of the height above the bottom,
// whatever the game log shows under them (a long build line included).
TEST_F(InventoryGridTest, InteractionHintsStandAtTheirFixedLinesWhateverTheGameLogShows)
{
    Add<InventoryGuiComponent>(mPlayer)->imgui = &mGui;
    const std::string build = "Tolvek Early Access - Build Jan  2 2027 - 23:00:50 and more";
    for (const std::vector<std::string>& lines :
         {std::vector<std::string>{build, "Seed: 1975191845", "Equipped Bolt wand"},
          std::vector<std::string>{}}) {
        GetGuiEnvironment().game_frame += 1;
        GameLog log;
        for (const std::string& line : lines) {
            log.AddLine(line, GameLogKind::kBlue);
        }
        GetImGuiDrawQueue().clear();
        NextFrame(mGui, 1);
        log.Update(0.0f);
        RenderState state;
        log.Draw(nullptr, 0, state);
        ASSERT_EQ(GetImGuiDrawQueue().size(), lines.size());
        const GuiVec2 screen = mGui.GetVirtualScreenSize();
        for (int hint = 0; hint < 2; ++hint) {
            ShowInteractionHint(*mEntities, mPlayer, "Close the inventory to pick up Whip", true,
                                {1.0f, 1.0f, 1.0f, 1.0f});
            const ImGuiDrawCommand& drawn = GetImGuiDrawQueue().back();
            EXPECT_NEAR(drawn.position.y, screen.y * (0.89f - 0.04f * static_cast<float>(hint)), 0.5f)
                << lines.size() << " log lines, hint " << hint;
        }
    }
}

// The choice screen's title stands above the offered wand's panel, and its cancel button above the row of
// the player's wands, on a screen a little lower than wide screens are (640 x 300 units): no box's frame
// (reaching 2 units beyond the box, as the shipped pictures draw it) cuts into them.
TEST_F(InventoryGridTest, TheWandChoiceScreensTextsStandClearOfThePanelsFrames)
{
    constexpr float kFrameReach = 2.0f;
    input.internal_size = {1280.0f, 600.0f};
    Add<InventoryGuiComponent>(mPlayer)->imgui = &mGui;
    Add<ItemPickUpperComponent>(mPlayer)->mLatestItemOverlapInfoBoxPosition = {320.0f, 200.0f};
    Wand(2);
    ZEF::Entity* offered = OfferWand();
    for (int frame = 0; frame < 40; ++frame) {
        DrawNewWandPickMenu(*mEntities);
        input.frame += 1;
        input.time += 1.0 / 60.0;
    }
    const ImGuiWidget* title = mGui.Impl().FindWidget(313);
    const ImGuiWidget* cancel = mGui.Impl().FindWidget(319);
    const ImGuiWidget* panel = mGui.Impl().FindWidget(static_cast<uint64_t>(
        reinterpret_cast<uintptr_t>(mEntities->GetFirstComponent<AbilityComponent>(offered))));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(cancel, nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_GE(title->y0, 0.0f);
    EXPECT_LE(title->y1, panel->y0 - kFrameReach) << "the offered panel's frame cuts into the title";
    for (const uint64_t box : {329u, 331u, 333u}) {
        const ImGuiWidget* record = mGui.Impl().FindWidget(box);
        ASSERT_NE(record, nullptr) << box;
        EXPECT_LE(cancel->y1, record->y0 - kFrameReach)
            << "the frame of box " << box << " cuts into the cancel button";
    }
}

} // namespace
