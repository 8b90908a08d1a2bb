/*
 * Draws one container's items as a grid of slots and turns what the player does to them into item
 * moves. DrawInventoryItemSlot draws each shown child as a slot widget, and HandleSlotResult sorts
 * the outcome of each slot into a GridChanges record. ApplyChanges then throws, detaches, moves
 * and swaps once the drawing loop has finished, so parents and cells are not rearranged by those
 * steps halfway through it. Two drop rules tell the GUI during a drag whether the grid itself or a
 * single slot takes the carried item. The functions share the inventory GUI frame, which must hold
 * a manager, and they set its wand_changed flag when a container's content changes.
 */
#include "ui/inventory/inventory_grid.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/message_types_items.h"
#include "component_updators/items/item_pick_upper_system.h"
#include "component_updators/items/item_placement.h"
#include "component_updators/items/item_queries.h"
#include "component_updators/player/controls_system.h"
#include "components/items/inventory2_component.h"
#include "components/items/inventory_gui_component.h"
#include "components/items/item_action_component.h"
#include "components/items/item_component.h"
#include "components/items/item_stash_component.h"
#include "components/player/controls_component.h"
#include "components/wands/ability_component.h"
#include "components/world_props/text_log_component.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/queries/hitbox_queries.h"
#include "gameplay_utils/tables/gun_action_table.h"
#include "ui/imgui_context.h"
#include "ui/imgui_draw_queue.h"
#include "ui/inventory/inventory_gui_frame.h"
#include "ui/inventory/inventory_gui_settings.h"
#include "ui/inventory/inventory_moves.h"
#include "ui/inventory/item_tooltip.h"
#include "ui/inventory/quick_slot_keys.h"
#include "ui/inventory/slot_grid.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using Cell = kuvo::math::CVector2<int>;

// SlotItemFlags adds these three bits to the flags the grid's caller passes, so they have to stay
// distinct from the InventoryItemFlags bits used there.
constexpr uint32_t kWandWithSlots = 0x10;
constexpr uint32_t kWobbles = 0x400000;
constexpr uint32_t kHalfAlpha = 0x4000000;
constexpr uint32_t kInfoIconFlags = 0x2800060;
constexpr float kItemDepth = -1.0f;
constexpr const char* kWarningIcon = "data/ui_gfx/inventory/icon_warning.png";
constexpr const char* kInfoIcon = "data/ui_gfx/inventory/icon_info.png";
constexpr const char* kInfoBoxImage = "data/ui_gfx/inventory/inventory_colors.png";
// Between the lines of an information box (GUI units).
constexpr float kInfoLineStep = 8.0f;
constexpr const char* kNumberFont = "data/fonts/font_small_numbers.xml";
// Picked by index in DrawPurchaseHighlight. Note that index 0 is the file ending in 2 and index 1
// the file ending in 1.
constexpr const char* kPurchaseImages[2] = {"data/ui_gfx/inventory_large/item_bg_purchase_2.png",
                                            "data/ui_gfx/inventory_large/item_bg_purchase_1.png"};
// The bought card's background swaps images every this many platform frames.
constexpr int32_t kPurchaseBlinkFrames = 20;

// Both cells are recorded when the drop is noticed. ApplySwap works from these copies, giving a
// the cell of b and b the cell of a, so it does not matter which of the two slots it rewrites
// first.
struct SwapEntry
{
    ZEF::Entity* a;
    Cell a_cell;
    ZEF::Entity* b;
    Cell b_cell;
};

// The changes of one grid call, applied after all its slots are drawn.
struct GridChanges
{
    // Items to take out of their parent. A thrown item is listed here and in thrown, and an item
    // to be moved here and in moves, because ApplyChanges runs the lists one after another and
    // does not detach in its move step.
    std::vector<ZEF::Entity*> detach;
    std::vector<ZEF::Entity*> thrown;
    std::vector<std::pair<ZEF::Entity*, ZEF::Entity*>> moves; // item, target
    std::vector<SwapEntry> swaps;
    // Filled in by ApplyChanges itself when the grid received an item, so that TouchesWand can
    // take it into account. Empty() leaves it out, and the drop branch sets wand_changed on its
    // own.
    ZEF::Entity* dropped_on_grid = nullptr;
    bool Empty() const { return detach.empty() && thrown.empty() && moves.empty() && swaps.empty(); }
};

// Dereferences the frame's manager without a test. DrawInventoryItemSlot returns early when there
// is none, and the helpers it calls rely on that.
ZEF::EntityManager& Manager()
{
    return *GetInventoryGuiFrame().manager;
}

// Accepts null and also finds disabled components. The result is null for an entity without an
// ItemComponent, so callers test it before use.
ItemComponent* Item(ZEF::Entity* entity)
{
    return entity ? Manager().GetFirstComponentIncludingDisabled<ItemComponent>(entity) : nullptr;
}

bool IsFrozenCard(ZEF::Entity* entity)
{
    const ItemComponent* item = Item(entity);
    return item && item->is_frozen && IsCardEntity(Manager(), entity);
}

bool HasTextLog(ZEF::Entity* entity)
{
    return Manager().GetFirstComponentIncludingDisabled<TextLogComponent>(entity) != nullptr;
}

// Decides whether the grid as a whole, rather than one of its slots, takes the carried item. A
// frozen container refuses everything. The quick inventory is drawn in two kinds of row, so there
// the item's ability flag must equal wand_row: a wand is blocked over the item row and a potion
// over the wand row.
ImGuiDropResponse GridDropRule(ZEF::Entity* container, bool wand_row, ImGuiWidget* widget)
{
    ZEF::EntityManager& manager = Manager();
    const ItemComponent* own = Item(container);
    ZEF::Entity* item = CarriedItem(widget);
    if ((own && own->is_frozen) || !item) {
        return ImGuiDropResponse::Block;
    }
    if (container == GetInventoryGuiFrame().quick && AbilityFlagOfEntity(manager, item) != wand_row) {
        return ImGuiDropResponse::Block;
    }
    return CanMoveItemToContainer(manager, item, container) ? ImGuiDropResponse::Accept
                                                            : ImGuiDropResponse::Block;
}

// Here a is the item lying in the slot and b the one being carried. This rule settles whether the
// drop is accepted, while the received_widget part of HandleSlotResult settles what the drop does,
// so a change to one should be checked against the other.
ImGuiDropResponse ItemSlotDropRule(ZEF::Entity* a, bool editable, ImGuiWidget* widget)
{
    ZEF::EntityManager& manager = Manager();
    ZEF::Entity* b = CarriedItem(widget);
    if (!b || !a) {
        return ImGuiDropResponse::Block;
    }
    const ItemComponent* a_item = Item(a);
    const ItemComponent* b_item = Item(b);
    // Being frozen on either side blocks a carried card: a frozen card cannot be swapped away, and
    // a frozen wand takes no cards.
    if (IsCardEntity(manager, b) && ((b_item && b_item->is_frozen) || (a_item && a_item->is_frozen))) {
        return ImGuiDropResponse::Block;
    }
    // Putting b inside a is tried before a swap, so a card held over a wand that can take it is
    // accepted even where the two could not trade places.
    if (CanMoveItemToContainer(manager, b, a)) {
        return ImGuiDropResponse::Accept;
    }
    // For a swap each item must be allowed in the other's parent. A wand with slots in the slot
    // cannot be traded for a carried item without slots, though the reverse passes this test.
    // Items that differ in having a text log may trade places only within one parent, and an
    // editable grid refuses a carried wand with slots.
    const bool slots_a = IsWandWithSlots(manager, a);
    const bool slots_b = IsWandWithSlots(manager, b);
    const bool swappable =
        (slots_a == slots_b || slots_b) && CanMoveItemToContainer(manager, a, b->mParent) &&
        CanMoveItemToContainer(manager, b, a->mParent) &&
        (HasTextLog(a) == HasTextLog(b) || a->mParent == b->mParent) && (!editable || !slots_b);
    return swappable ? ImGuiDropResponse::Accept : ImGuiDropResponse::Block;
}

// The number of uses a slot shows: its own, else the smallest positive one of its shown cards, 0 when
// all of those are spent; -1 for none.
int32_t UsesToShow(ZEF::Entity* child, const ItemComponent& item)
{
    const bool unlocks = GetInventoryGuiSettings().card_symbol_unlocks;
    if (item.uses_remaining >= 0) {
        return item.uses_remaining;
    }
    // With cards at 0, 7 and 3 uses, best goes from -1 to 7 to 3 and the slot shows 3. With a
    // single card at 0, best stays -1 but any is true, so the result is raised to 0 rather than
    // reported as no number.
    int32_t best = -1;
    bool any = false;
    if (!child->mChildren) {
        return -1;
    }
    for (ZEF::Entity* card : *child->mChildren) {
        const ItemComponent* own = Item(card);
        // Cards without a limit, permanently attached ones and unidentified ones are passed over,
        // the last unless symbol unlocks are on. An unidentified card therefore does not give away
        // its count through the wand's number.
        if (!own || own->uses_remaining < 0 || own->permanently_attached ||
            !(IsItemIdentified(*own) || unlocks)) {
            continue;
        }
        any = true;
        if (own->uses_remaining > 0 && (best < 0 || own->uses_remaining < best)) {
            best = own->uses_remaining;
        }
    }
    return any ? std::max(best, 0) : -1;
}

// Needs a player entity in the frame, since the start point and the aim come from it.
// HandleSlotResult lists an item as thrown only when there is one.
void ThrowItems(const std::vector<ZEF::Entity*>& items)
{
    InventoryGuiFrame& frame = GetInventoryGuiFrame();
    ZEF::EntityManager& manager = Manager();
    for (ZEF::Entity* item : items) {
        // The frame must not go on treating an item that is leaving the player as the active one.
        if (item == frame.active_item) {
            frame.active_item = nullptr;
        }
        Message_ThrowItem message;
        const kuvo::math::CVector2<float> centre = GetEntityHitboxCenter(&manager, frame.entity);
        message.mPos = MessageVector2(centre.x, centre.y - kThrowRaise);
        // Straight up is the aim for a joystick player or one without controls. Otherwise the aim
        // is the mouse offset from the entity's position, added to the throw point: entity at
        // (100, 50) and mouse at (130, 40) give (30, -10), so a throw point of (100, 42) has its
        // target at (130, 32).
        kuvo::math::CVector2<float> aim(0.0f, -1.0f);
        const auto* controls = manager.GetFirstComponent<ControlsComponent>(frame.entity);
        if (controls && !IsEntityUsingJoystick(&manager, frame.entity)) {
            aim = controls->mMousePosition - frame.entity->GetPosition();
        }
        message.mTarget = MessageVector2(message.mPos.x + aim.x, message.mPos.y + aim.y);
        manager.SendMessage(item, &message);
        PlayGuiSound("ui/item_remove");
    }
}

void ApplySwap(ImGuiContext& gui, const SwapEntry& swap)
{
    ZEF::EntityManager& manager = Manager();
    ItemComponent* a_item = Item(swap.a);
    ItemComponent* b_item = Item(swap.b);
    // Earlier throws, detaches and moves of the same call have already run, so either item may
    // have lost its parent by now. The swap is then dropped before anything has been changed.
    if (!swap.a->mParent || !swap.b->mParent || !a_item || !b_item) {
        return;
    }
    const uint64_t a_id = ItemWidgetId(manager, swap.a);
    const uint64_t b_id = ItemWidgetId(manager, swap.b);
    gui.ResetWidget(a_id, swap.a_cell.x, swap.a_cell.y);
    gui.ResetWidget(b_id, swap.b_cell.x, swap.b_cell.y);
    gui.HoldWidgetPosition(a_id);
    gui.HoldWidgetPosition(b_id);
    a_item->inventory_slot = swap.b_cell;
    b_item->inventory_slot = swap.a_cell;
    // Both parents are saved before the first detach because the moves below need them crosswise.
    // Both items leave before either enters, so neither container has to hold one item more than
    // before, even when both share one parent.
    ZEF::Entity* a_parent = swap.a->mParent;
    ZEF::Entity* b_parent = swap.b->mParent;
    DetachItemFromContainer(manager, swap.a);
    DetachItemFromContainer(manager, swap.b);
    MoveItemIntoContainer(manager, b_parent, swap.a);
    MoveItemIntoContainer(manager, a_parent, swap.b);
    GetInventoryGuiFrame().wand_changed = true;
    PlayGuiSound("ui/item_switch_places");
}

// Every item of the entity's tree, the cards inside the wands too, is placed afresh.
void ResetItemWidgetsUnder(ImGuiContext& gui, ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    if (!entity->mChildren) {
        return;
    }
    for (ZEF::Entity* child : *entity->mChildren) {
        if (manager.GetFirstComponentIncludingDisabled<ItemComponent>(child)) {
            gui.ResetWidget(ItemWidgetId(manager, child), -1, -1);
        }
        // The recursion also runs through children that are not items themselves, which is how
        // items below a plain holder entity are reached.
        ResetItemWidgetsUnder(gui, manager, child);
    }
}

// Tells whether widgets have to be placed afresh. Thrown wands are covered through detach, where
// they are listed as well, and for moves the item is tested but not the target.
bool TouchesWand(const GridChanges& changes)
{
    ZEF::EntityManager& manager = Manager();
    auto wand = [&](ZEF::Entity* e) { return IsWandWithSlots(manager, e); };
    if (changes.dropped_on_grid && wand(changes.dropped_on_grid)) {
        return true;
    }
    for (const SwapEntry& swap : changes.swaps) {
        if (wand(swap.a) || wand(swap.b)) {
            return true;
        }
    }
    for (const auto& [item, target] : changes.moves) {
        if (wand(item)) {
            return true;
        }
    }
    return std::any_of(changes.detach.begin(), changes.detach.end(), wand);
}

// The order matters: throw messages go out while the items are still in their containers, then
// items are detached, then the moves put theirs into the new parents, then swaps and the grid's
// own drop follow. wand_changed is left set here, so a later grid call that still finds it set
// sorts the items again.
void ApplyChanges(ImGuiContext& gui, GridChanges& changes, ZEF::Entity* container, SlotGrid& grid)
{
    InventoryGuiFrame& frame = GetInventoryGuiFrame();
    ZEF::EntityManager& manager = Manager();
    if (!changes.Empty()) {
        frame.wand_changed = true;
    }
    ThrowItems(changes.thrown);
    for (ZEF::Entity* item : changes.detach) {
        DetachItemFromContainer(manager, item);
    }
    for (const auto& [item, target] : changes.moves) {
        // The free cell is looked up inside the loop, after the previous item has been moved, and
        // before this item enters the target.
        if (ItemComponent* own = Item(item)) {
            own->inventory_slot = FirstFreeCellForMove(manager, target);
        }
        MoveItemIntoContainer(manager, target, item);
        frame.wand_changed = true;
    }
    for (const SwapEntry& swap : changes.swaps) {
        ApplySwap(gui, swap);
    }
    // A drop on the grid itself comes from the SlotGrid and not from a slot result. When the grid
    // reports no cell (a negative x), the item keeps the cell number it had.
    if (ZEF::Entity* item = CarriedItem(grid.Dropped())) {
        changes.dropped_on_grid = item;
        if (ItemComponent* own = Item(item); own && grid.DroppedCell().x >= 0) {
            own->inventory_slot = grid.DroppedCell();
        }
        DetachItemFromContainer(manager, item);
        MoveItemIntoContainer(manager, container, item);
        frame.wand_changed = true;
    }
    bool refresh = false;
    // A one-time request: it is cleared as it is read, so one refresh leads to one reset of the
    // widgets.
    if (frame.inventory && frame.inventory->mForceRefresh) {
        frame.inventory->mForceRefresh = false;
        refresh = true;
    }
    if (!frame.wand_changed && !refresh) {
        return;
    }
    // Placing widgets afresh is limited to a forced refresh or a change that involves a wand.
    // Sorting below also runs for changes of plain items.
    if (frame.entity && (refresh || TouchesWand(changes))) {
        ResetItemWidgetsUnder(gui, manager, frame.entity);
    }
    if (frame.entity) {
        SortInventoryItems(manager, frame.entity);
    }
}

// What the player did to one slot's item, gathered into the call's changes.
void HandleSlotResult(ZEF::Entity* child, ItemComponent& item, const ImGuiWidgetResult& result,
                      const InventorySlotGridArgs& args, GridChanges& changes, ImGuiContext& gui)
{
    InventoryGuiFrame& frame = GetInventoryGuiFrame();
    ZEF::EntityManager& manager = Manager();
    const auto* controls =
        frame.entity ? manager.GetFirstComponent<ControlsComponent>(frame.entity) : nullptr;
    // The press must belong to the current game frame, so holding the key down does not throw one
    // item after another.
    const bool drop_key = controls && controls->mButtonDownDropItem &&
                          controls->mButtonFrameDropItem == GetGuiEnvironment().game_frame;
    // Reached for a drop that no target took. It tells a release over some other widget or a
    // wand's box, where the item stays, from one over empty screen, where it is thrown. The item's
    // own record is skipped because it may lie under the pointer and would count as a hit.
    const bool over_widget = result.dropped && result.drop_target_id == 0 && [&] {
        const GuiVec2 at = gui.Impl().drop_position;
        const ImGuiWidget* own = gui.Impl().FindWidget(ItemWidgetId(manager, child));
        for (const auto& [id, record] : gui.Impl().widgets) {
            if (record.get() != own && record->Contains(at.x, at.y)) {
                return true;
            }
        }
        // A wand's box has no widget record; inside it, past the wand's last cell, is not empty screen.
        for (const InventoryBoxRect& box : frame.wand_boxes) {
            if (IsPointInRect(box.x0, box.y0, box.x1, box.y1, at.x, at.y)) {
                return true;
            }
        }
        return false;
    }();
    // Without a player to throw from, the item stays where it is rather than leaving to nowhere.
    const bool thrown =
        (result.dropped && result.drop_target_id == 0 && !over_widget) || (result.dragging && drop_key);
    if (thrown && frame.entity) {
        changes.detach.push_back(child);
        changes.thrown.push_back(child);
        // When the drop key was used the drag is still running. It is ended without a drop so that
        // letting go of the button later does not act on the thrown item too.
        if (result.dragging) {
            gui.EndDragWithoutDrop();
        }
    }
    // The selected cell is written for any grid that tracks one, but only items lying directly in
    // the quick inventory can be requested as the active item.
    if (result.clicked && args.selected) {
        *args.selected = item.inventory_slot;
        if (child->mParent == frame.quick && CanBecomeActiveItem(manager, child)) {
            RequestActiveItem(child);
        }
    }
    // The item gets the message first and the player only if the item did not report success.
    // Handlers answer through eating_succeeded in the shared message, and the item is killed on
    // success alone.
    if (result.right_clicked) {
        Message_ItemAboutToBeEaten eat;
        eat.item = child;
        manager.SendMessage(child, &eat);
        if (!eat.eating_succeeded && frame.entity) {
            manager.SendMessage(frame.entity, &eat);
        }
        if (eat.eating_succeeded) {
            child->Kill();
        }
    }
    // A double click sends an editable, unfrozen card to the full inventory if a cell is left.
    // With 16 by 1 cells, 15 items let it through and 16 do not. The card goes into both detach
    // and moves so that it leaves its old parent first.
    const bool card = IsCardEntity(manager, child);
    if (result.double_clicked && card && !item.is_frozen && frame.can_edit && args.editable && frame.full &&
        frame.inventory &&
        CountItemChildren(manager, frame.full) <
            frame.inventory->full_inventory_slots_x * frame.inventory->full_inventory_slots_y) {
        gui.ResetWidget(ItemWidgetId(manager, child), item.inventory_slot.x, item.inventory_slot.y);
        gui.HoldWidgetPosition(ItemWidgetId(manager, child));
        changes.detach.push_back(child);
        changes.moves.emplace_back(child, frame.full);
        PlayGuiSound("ui/item_move_success");
    }
    if (result.received_widget && !IsFrozenCard(child)) {
        ZEF::Entity* b = CarriedItem(result.received_widget);
        ZEF::Entity* a = child;
        // An unknown item, or the item dropped on itself, changes nothing.
        if (!b || b == a) {
            return;
        }
        const bool same_kind = IsWandWithSlots(manager, b) == IsWandWithSlots(manager, a) &&
                               AbilityFlagOfEntity(manager, b) == AbilityFlagOfEntity(manager, a);
        const bool a_stash = manager.GetFirstComponentIncludingDisabled<ItemStashComponent>(a) != nullptr;
        const bool b_stash = manager.GetFirstComponentIncludingDisabled<ItemStashComponent>(b) != nullptr;
        // Two items of one kind, a stash on either side, or a carried item with the ability flag
        // lead to a swap attempt. What is left, such as a card dropped on a wand, is put inside
        // the target instead.
        if (same_kind || a_stash || AbilityFlagOfEntity(manager, b) || b_stash) {
            // A container cannot trade places with its own content, each item must be allowed in
            // the other's parent, and the ability flags must match. A refused swap leaves both
            // items where they are.
            const bool refused = a->mParent == b || (a_stash && AbilityFlagOfEntity(manager, b->mParent)) ||
                                 !CanMoveItemToContainer(manager, a, b->mParent) ||
                                 !CanMoveItemToContainer(manager, b, a->mParent) ||
                                 AbilityFlagOfEntity(manager, a) != AbilityFlagOfEntity(manager, b);
            const ItemComponent* b_item = Item(b);
            if (!refused && b_item) {
                changes.swaps.push_back({a, item.inventory_slot, b, b_item->inventory_slot});
            }
        } else if (CanMoveItemToContainer(manager, b, a) &&
                   CountItemChildren(manager, a) < GetEntityResourceValue(manager, a)) {
            // Listed for detaching as well as moving. The child count was compared with the
            // target's capacity beforehand, so a wand with 4 places and 4 children takes no fifth.
            changes.detach.push_back(b);
            changes.moves.emplace_back(b, a);
        }
    }
}

uint32_t SlotItemFlags(ZEF::Entity* child, const ItemComponent& item, const InventorySlotGridArgs& args,
                       ImGuiContext& gui)
{
    ZEF::EntityManager& manager = Manager();
    uint32_t flags = args.item_flags;
    if (IsWandWithSlots(manager, child)) {
        flags |= kWandWithSlots;
    }
    const bool card = IsCardEntity(manager, child);
    // A frozen card loses the draggable bit even when the grid allows dragging, and is drawn half
    // transparent.
    if (item.is_frozen && card) {
        flags = (flags & ~InventoryItemFlags::kDraggable) | kHalfAlpha;
    }
    if (card && !gui.IsDragActive() && (args.item_flags & InventoryItemFlags::kDraggable)) {
        flags |= kWobbles;
    }
    return flags;
}

void DrawManaWarning(ImGuiContext& gui, ZEF::Entity* child, const ItemComponent& item,
                     const ImGuiWidgetResult& result, float mana_limit)
{
    ZEF::EntityManager& manager = Manager();
    const auto* action = manager.GetFirstComponentIncludingDisabled<ItemActionComponent>(child);
    // An unidentified card gets no warning, since the text would reveal its name and mana cost.
    if (!action || result.dragging || !IsItemIdentified(item)) {
        return;
    }
    // The id is put in upper case for the table lookup. The lambda takes an unsigned char because
    // toupper is undefined for negative values other than EOF.
    std::string id = action->action_id;
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::toupper(c); });
    const ConfigGunActionInfo info = GetGunActionInfo(id);
    // A card that costs exactly the wand's maximum can still be cast. With a limit of 100, a drain
    // of 100 gives no warning and a drain of 120 does.
    if (info.action_mana_drain <= mana_limit) {
        return;
    }
    std::string name = GuiTranslate(info.action_name);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    std::string description = GuiTranslate("$inventory_warning_notenoughmana_description");
    // Replaces the first occurrence of a key and leaves the text alone if a translation lacks it.
    // In the description $0 is the limit, $1 the card name and $2 the drain, whereas $0 in the
    // title is the name. The casts cut off fractions, so 99.9 is written as 99.
    auto replace = [&](const std::string& key, const std::string& value) {
        const size_t at = description.find(key);
        if (at != std::string::npos) {
            description.replace(at, key.size(), value);
        }
    };
    replace("$0", std::to_string(static_cast<int>(mana_limit)));
    replace("$1", name);
    replace("$2", std::to_string(static_cast<int>(info.action_mana_drain)));
    std::string title = GuiTranslate("$inventory_warning_notenoughmana");
    if (const size_t at = title.find("$0"); at != std::string::npos) {
        title.replace(at, 2, name);
    }
    DrawInventoryInfoIcon(gui, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(action)), result.x + 18.0f,
                          result.y - 12.0f, kWarningIcon, title, description, "", "");
}

void DrawUsesNumber(ImGuiContext& gui, ZEF::Entity* child, const ItemComponent& item,
                    const ImGuiWidgetResult& result, bool in_quick)
{
    if (!IsItemIdentified(item) && !GetInventoryGuiSettings().card_symbol_unlocks) {
        return;
    }
    const int32_t uses = UsesToShow(child, item);
    if (uses < 0) {
        return;
    }
    const float offset = in_quick ? 3.0f : 2.0f;
    // The entity's address serves as the widget id. The durability number uses the address plus 1
    // and the purchase image plus 2, which keeps the three apart for one item.
    gui.Text(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(child)), result.x + offset, result.y + offset,
             std::to_string(uses), ImGuiFlags::kNotClickable | 1u, -2.0f, 1.0f,
             ImGuiFontRef{kNumberFont, true}, gui.GetTheme().text_colour);
}

// A wand in the quick inventory shows the durability of its slots when slots wear out ("?" unknown).
void DrawChargesNumber(ImGuiContext& gui, ZEF::Entity* child, const ImGuiWidgetResult& result, bool in_quick)
{
    if (!in_quick || result.dragging || !GetInventoryGuiSettings().wand_slots_consumed) {
        return;
    }
    const auto* ability =
        GetInventoryGuiFrame().manager->GetFirstComponentIncludingDisabled<AbilityComponent>(child);
    if (!ability) {
        return;
    }
    const int32_t durability = ability->current_slot_durability;
    gui.Text(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(child)) + 1, result.x + 3.0f, result.y - 5.0f,
             durability < 0 ? "?" : std::to_string(durability), ImGuiFlags::kNotClickable | 1u, -2.0f, 1.0f,
             ImGuiFontRef{kNumberFont, true}, gui.GetTheme().text_colour);
}

// The card bought last blinks behind its image until the time the purchase keeps the box shown.
void DrawPurchaseHighlight(ImGuiContext& gui, ZEF::Entity* child, const ImGuiWidgetResult& result)
{
    const InventoryGuiFrame& frame = GetInventoryGuiFrame();
    const auto* owner = frame.manager->GetFirstComponent<InventoryGuiComponent>(frame.entity);
    if (!owner || owner->mLastPurchasedAction != child ||
        owner->mLastFrameActionsVisible < GetGuiEnvironment().game_frame) {
        return;
    }
    // The remaining frames run through a cycle of 40. With the end at frame 100, frame 75 leaves
    // 25 and picks index 1, frame 80 leaves 20 and picks index 0. A negative remainder also gives
    // index 0.
    const int32_t r = (owner->mLastFrameActionsVisible - ReadGuiInput().frame) % (2 * kPurchaseBlinkFrames);
    // An id of its own: the item's id belongs to its slot widget, whose drag state it would reset.
    gui.ImageFile(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(child)) + 2, result.x, result.y,
                  kPurchaseImages[r <= kPurchaseBlinkFrames ? 0 : 1], 1.0f, 0.5f, 1.0f,
                  ImGuiFlags::kNotClickable | 1u, 0.0f);
}

} // namespace

ImGuiWidgetResult DrawInventoryItemSlot(ImGuiContext& gui, const InventorySlotGridArgs& args)
{
    InventoryGuiFrame& frame = GetInventoryGuiFrame();
    if (!frame.manager || !args.container) {
        return {};
    }
    ZEF::EntityManager& manager = *frame.manager;
    ZEF::Entity* container = args.container;
    const bool wand_row = args.wand_row;
    const Cell selected = args.selected ? *args.selected : Cell(-1, -1);
    // The two lambdas handed to the grid hold the container and the row by value, so they do not
    // depend on the caller's args. The drop test passes on GridDropRule's answer as a plain yes or
    // no.
    SlotGrid grid(
        gui, args.id, args.x, args.y, args.cell_image, args.selected_image, args.columns, args.rows,
        args.grid_flags | ImGuiFlags::kFollowLayout, selected,
        [container, wand_row](ImGuiWidget* widget) {
            return GridDropRule(container, wand_row, widget) == ImGuiDropResponse::Accept;
        },
        args.last_opaque);
    // Tells the grid whether a dragged item is one of its own. In the quick inventory the same
    // parent is not enough, because both rows share that container, so the ability flag has to
    // match the row too.
    grid.SetOwnDrag([container, wand_row, &frame](ImGuiWidget* widget) {
        ZEF::Entity* item = CarriedItem(widget);
        return item && item->mParent == container &&
               (container != frame.quick || AbilityFlagOfEntity(*frame.manager, item) == wand_row);
    });
    const auto* own_ability = manager.GetFirstComponentIncludingDisabled<AbilityComponent>(container);
    const float mana_limit = own_ability ? own_ability->mana_max : 0.0f;
    GridChanges changes;
    int32_t item_count = 0;
    // A copy, because handling a slot can send messages or kill an item, and the container's own
    // list may change while the loop is running.
    const std::vector<ZEF::Entity*> children =
        container->mChildren ? *container->mChildren : std::vector<ZEF::Entity*>{};
    for (ZEF::Entity* child : children) {
        ItemComponent* item = Item(child);
        if (!item) {
            continue;
        }
        // Counted before the items that are not drawn are skipped. A wand holding just a
        // permanently attached card therefore has a count of 1 and does not get the warning about
        // having no actions.
        ++item_count;
        if (item->permanently_attached ||
            (container == frame.quick && AbilityFlagOfEntity(manager, child) != args.wand_row)) {
            continue;
        }
        // An item the grid has no room for is not shown.
        if (grid.Cells().Full()) {
            continue;
        }
        const uint64_t id = ItemWidgetId(manager, child);
        // Goes in as the stored cell and may be changed by the slot call, after which it is
        // written back to the item. The key lookups use the cell as it was before the call.
        Cell cell = item->inventory_slot;
        const std::string image = GetItemUiSprite(manager, child);
        const bool in_quick = container == frame.quick;
        ZEF::Entity* a = child;
        const bool editable = args.editable;
        const int32_t key = in_quick ? GetQuickSlotKeyPrimary(manager, child, cell.x) : -1;
        const int32_t second_key = in_quick ? GetQuickSlotKeySecondary(manager, child, cell.x) : -1;
        // The slot takes its cell, and its place, from the grid.
        const ImGuiWidgetResult result = gui.ItemSlotFile(
            id, grid.Cells().x, grid.Cells().y, image, "", &cell, SlotItemFlags(child, *item, args, gui),
            kItemDepth, 0,
            [a, editable](ImGuiWidget* widget) { return ItemSlotDropRule(a, editable, widget); },
            child == frame.active_item, std::max(key, 0), std::max(second_key, 0),
            GetItemMaterialColor(manager, child));
        item->inventory_slot = cell;
        // Drop rules and slot results hand over widgets, not entities, so the frame notes which
        // entity each record stands for.
        if (const ImGuiWidget* record = gui.Impl().FindWidget(id)) {
            frame.carried[record] = EntityRegistry::AddEntity(child);
        }
        if (args.editable && IsCardEntity(manager, child)) {
            DrawManaWarning(gui, child, *item, result, mana_limit);
        }
        HandleSlotResult(child, *item, result, args, changes, gui);
        // While something is dragged, tooltips of other hovered slots are held back and the
        // dragged item shows its own.
        if ((!gui.IsDragActive() && result.hovered) || result.dragging) {
            ItemTooltipArgs tooltip;
            tooltip.anchor = {result.x, result.y};
            tooltip.item = child;
            tooltip.offset = {8.0f, 32.0f};
            tooltip.box_flags = 1;
            tooltip.keep_on_screen = true;
            tooltip.compare_with = frame.active_item;
            DrawWandTooltip(gui, tooltip);
        }
        DrawUsesNumber(gui, child, *item, result, in_quick);
        DrawChargesNumber(gui, child, result, in_quick);
        DrawPurchaseHighlight(gui, child, result);
    }
    if (own_ability && item_count == 0) {
        DrawInventoryInfoIcon(gui, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(own_ability)),
                              grid.Cells().x, grid.Cells().y - static_cast<float>(frame.slot_size),
                              kWarningIcon, "$inventory_warning_noactions",
                              "$inventory_warning_noactions_description", "", "");
    }
    if (const ItemComponent* own = Item(container); own && own->is_frozen) {
        // Puts the frozen icon one slot above the cell position, or two when the warning about
        // missing actions already takes the first place. With a slot size of 20 that is 20 or 40
        // units.
        const float up =
            static_cast<float>(frame.slot_size) * ((own_ability && item_count == 0) ? 2.0f : 1.0f);
        DrawInventoryInfoIcon(gui, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(own)) + 1,
                              grid.Cells().x, grid.Cells().y - up, kInfoIcon, "$inventory_info_frozen",
                              "$inventory_info_frozen_description", "", "");
    }
    // Has to follow the loop, since it consumes the changes gathered there, and it also handles an
    // item dropped on the grid itself.
    ApplyChanges(gui, changes, container, grid);
    return grid.Result();
}

// Draws the icon as an item slot without a cell, and the text box next to it only while the icon
// is hovered. The box and its lines have fixed ids, so they fit one open box at a time; the icon's
// id comes from the caller and must differ between icons.
void DrawInventoryInfoIcon(ImGuiContext& gui, uint64_t id, float x, float y, const std::string& icon,
                           const std::string& title, const std::string& description, const std::string& line3,
                           const std::string& line4)
{
    const float slot = static_cast<float>(GetInventoryGuiFrame().slot_size);
    const ImGuiWidgetResult result =
        gui.ItemSlotFile(id, x - (slot - 2.0f), y, icon, "", nullptr, kInfoIconFlags, kItemDepth, 0, {},
                         false, 0, 0, 0xffffffffu);
    if (!result.hovered) {
        return;
    }
    const GuiVec2 p{result.x + slot, result.y + slot};
    // The title and the description always, the further lines when they have text.
    const struct
    {
        uint64_t id;
        const std::string& text;
    } lines[] = {{235, title}, {237, description}, {239, line3}, {241, line4}};
    float w = 0.0f;
    float h = 20.0f;
    for (const auto& line : lines) {
        if (line.id > 237 && line.text.empty()) {
            continue;
        }
        const GuiVec2 size = gui.GetTextDimensions(line.text, 1.0f, ImGuiFontRef{}, 2.0f);
        w = std::max(w, size.x);
        h += size.y;
    }
    gui.ImageRect(233, p.x, p.y, w + 20.0f, h, kInfoBoxImage, 1.0f, -19.0f, 1, "");
    const kuvo::CColorFloat colour = gui.GetTheme().text_colour;
    float line_y = p.y + 10.0f;
    for (const auto& line : lines) {
        // Must skip the same lines as the measuring loop above, or the box would no longer fit its
        // text. A skipped line takes up no step, so line4 moves up when line3 is empty.
        if (line.id > 237 && line.text.empty()) {
            continue;
        }
        gui.Button(line.id, p.x + 10.0f, line_y, line.text, ImGuiFlags::kNotClickable, -20.0f, 1.0f,
                   ImGuiFontRef{}, colour);
        line_y += kInfoLineStep;
    }
}
