/*
 * Decides which components of an item entity run, from whether the item is held, stowed or lying
 * in the world. SetItemComponentsEnabled asks FindPlacement once, which climbs the parents to a
 * holder, then lets SetItemTagsEnabledRecursive judge the components of the item or of its whole
 * tree. Since the place is read from the parent chain, an item must have its new parent before it
 * is re-placed. The other functions number items, fill card uses, delay the pick-up of spawned
 * items and sort children by slot. No state is kept here: it lives in the components and the item
 * registry.
 */
#include "component_updators/items/item_placement.h"

#include "component_framework/entity_manager_templates.h"
#include "component_updators/items/inventory2_system.h"
#include "component_updators/items/item_registry.h"
#include "components/items/inventory2_component.h"
#include "components/items/item_action_component.h"
#include "components/items/item_component.h"
#include "components/sprites/sprite_component.h"
#include "components/wands/ability_component.h"
#include "gameplay_utils/contexts/item_context.h"
#include "gameplay_utils/entries/sprite_entries.h"
#include "gameplay_utils/tables/gun_action_table.h"

#include <algorithm>

namespace {

// Frames a spawned item waits before it can be picked up.
constexpr int32_t kSpawnedItemPickUpDelay = 15;
// How far in front of the holder's "character" sprites a held item's sprites go.
constexpr float kHeldSpriteDepthOffset = -0.005f;

// With in_hand and in_world both false the item is stowed in an inventory. The two are never true
// together, and holder is null exactly when in_world is set.
struct Placement
{
    bool in_hand = false;
    bool in_world = false;
    bool in_gun_script = false;
    ZEF::Entity* holder = nullptr;
};

Placement FindPlacement(ZEF::EntityManager& manager, ZEF::Entity* item)
{
    Placement placement;
    for (ZEF::Entity* e = item; e; e = e->mParent) {
        if (manager.GetFirstComponent<Inventory2Component>(e)) {
            placement.holder = e;
            break;
        }
        // Each ability met on the way overwrites the flag, so the one nearest the holder decides.
        // For card, wand, "inventory_quick", holder, the wand sets it. The holder's own ability is
        // not read, because the walk stops there first.
        if (const auto* ability = manager.GetFirstComponentIncludingDisabled<AbilityComponent>(e)) {
            placement.in_gun_script = ability->use_gun_script;
        }
    }
    if (!placement.holder) {
        placement.in_world = true;
        return placement;
    }
    // The holder was found by this same lookup, so the dereference has a component to work on.
    const ZEF::Entity* active =
        GetActiveItem(*manager.GetFirstComponent<Inventory2Component>(placement.holder));
    // The parent test makes a card in the held wand count as in hand. It reaches one level only:
    // an item two levels below the active one counts as stowed.
    placement.in_hand = active && (active == item || active == item->mParent);
    return placement;
}

void BringSpritesToFront(ZEF::EntityManager& manager, ZEF::Entity* item, ZEF::Entity* holder)
{
    ZEF::ComponentIterator<SpriteComponent> it = manager.GetComponentIterator<SpriteComponent>(item);
    while (SpriteComponent* sprite = it.Next()) {
        SpriteEntries().SetSpriteZIndexRelativeTo(&manager, sprite, holder, "character",
                                                  kHeldSpriteDepthOffset);
    }
}

// Comparator for the stable sort, so it has to stay a strict ordering: two entities that are both
// no items, or two items with equal kind and slot, compare false both ways and keep their present
// order.
bool SlotOrder(ZEF::EntityManager& manager, ZEF::Entity* a, ZEF::Entity* b)
{
    const auto* item_a = manager.GetFirstComponentIncludingDisabled<ItemComponent>(a);
    const auto* item_b = manager.GetFirstComponentIncludingDisabled<ItemComponent>(b);
    if (!item_a || !item_b) {
        return item_a && !item_b;
    }
    const auto wand = [&](ZEF::Entity* e) {
        const auto* ability = manager.GetFirstComponentIncludingDisabled<AbilityComponent>(e);
        return ability && ability->use_gun_script;
    };
    if (wand(a) != wand(b)) {
        return wand(a);
    }
    // The row decides before the column: slot (2, 0) comes before slot (0, 1).
    if (item_a->inventory_slot.y != item_b->inventory_slot.y) {
        return item_a->inventory_slot.y < item_b->inventory_slot.y;
    }
    return item_a->inventory_slot.x < item_b->inventory_slot.x;
}

} // namespace

bool IsItemIdentified(const ItemComponent& item)
{
    return !GetItemContext().tunables.design_cards_must_be_identified || item.is_identified;
}

bool IsActionItemInGlobalSet(ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    const auto* action = manager.GetFirstComponentIncludingDisabled<ItemActionComponent>(entity);
    // Whatever is not a card has nothing to unlock and counts as unlocked.
    if (!action || !manager.GetFirstComponentIncludingDisabled<ItemComponent>(entity)) {
        return true;
    }
    return IsActionUnlocked(action->action_id);
}

bool SetItemTagsEnabledRecursive(ZEF::EntityManager& manager, ZEF::Entity* entity, ZEF::Component* component,
                                 bool in_hand, bool in_world, bool in_gun_script)
{
    const auto* item = manager.GetFirstComponentIncludingDisabled<ItemComponent>(entity);
    const bool identified = !item || IsItemIdentified(*item);
    // The place tags are alternatives, one match is enough. The tests after this can only switch a
    // component off, never on.
    bool result = (in_hand && component->HasTag("enabled_in_hand")) ||
                  (in_world && component->HasTag("enabled_in_world")) ||
                  (!in_hand && !in_world && component->HasTag("enabled_in_inventory"));
    if (component->HasTag("item_identified")) {
        result = result && identified;
    }
    if (component->HasTag("item_unidentified")) {
        result = result && !identified;
    }
    // With the tunable off, both lock tags are ignored. With it on, an entity that is no item
    // counts as locked, although the same entity counts as identified above.
    if (GetItemContext().tunables.design_card_symbol_unlocks) {
        const bool unlocked = item && IsActionItemInGlobalSet(manager, entity);
        if (component->HasTag("item_unlocked")) {
            result = result && unlocked;
        }
        if (component->HasTag("item_locked")) {
            result = result && !unlocked;
        }
    }
    if (in_gun_script && component->HasTag("not_enabled_in_wand")) {
        result = false;
    }
    return result;
}

// The same climb as in FindPlacement, so both agree on who the holder is. It starts at the item
// itself, which is returned if it has an enabled inventory of its own.
ZEF::Entity* FindItemHolder(ZEF::EntityManager& manager, ZEF::Entity* item)
{
    for (ZEF::Entity* e = item; e; e = e->mParent) {
        if (manager.GetFirstComponent<Inventory2Component>(e)) {
            return e;
        }
    }
    return nullptr;
}

void SetItemComponentsEnabled(ZEF::EntityManager& manager, ZEF::Entity* item, bool whole_tree)
{
    if (!item) {
        return;
    }
    // Worked out once for the item and then applied to the descendants as well: the cards of a
    // held wand are placed as held along with it.
    const Placement placement = FindPlacement(manager, item);
    if (placement.in_hand) {
        BringSpritesToFront(manager, item, placement.holder);
    }
    const auto place = [&](ZEF::Entity* entity) {
        manager.SetComponentsEnabledBy(entity, [&](ZEF::Entity* e, ZEF::Component* component) {
            return SetItemTagsEnabledRecursive(manager, e, component, placement.in_hand, placement.in_world,
                                               placement.in_gun_script);
        });
    };
    if (whole_tree) {
        ZEF::ForEachEntityInHierarchy(item, place);
    } else {
        place(item);
    }
}

void InitItemUidAndUses(ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    auto* item = manager.GetFirstComponentIncludingDisabled<ItemComponent>(entity);
    if (!item) {
        return;
    }
    // Zero means not numbered yet. A component that already carries a number keeps it and is not
    // registered again.
    if (item->mItemUid == 0) {
        item->mItemUid = RegisterItemUid(entity);
    }
    const auto* action = manager.GetFirstComponentIncludingDisabled<ItemActionComponent>(entity);
    // Only -1 is filled in, so a card used down to 0 stays at 0. Permanently attached cards keep
    // their -1.
    if (action && item->uses_remaining == -1 && !item->permanently_attached) {
        const ConfigGunActionInfo info = GetGunActionInfo(action->action_id);
        // An empty id means the table gave no such action; the uses then stay -1.
        if (!info.action_id.empty()) {
            item->uses_remaining = info.action_max_uses;
        }
    }
}

void PrepareSpawnedItem(ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    if (!entity) {
        return;
    }
    if (auto* item = manager.GetFirstComponent<ItemComponent>(entity)) {
        // An absolute frame, not a countdown: made at frame 100, the item can be taken from frame
        // 115. It replaces an earlier stamp.
        item->next_frame_pickable = ItemFrame() + kSpawnedItemPickUpDelay;
    }
    SetItemComponentsEnabled(manager, entity, true);
}

void SortChildrenBySlot(ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    // Lets a caller pass the result of a child lookup straight in, found or not.
    if (!entity || !entity->mChildren) {
        return;
    }
    std::vector<ZEF::Entity*>& children = *entity->mChildren;
    std::stable_sort(children.begin(), children.end(),
                     [&](ZEF::Entity* a, ZEF::Entity* b) { return SlotOrder(manager, a, b); });
    // Goes down only into children with an ability, such as wands, to order their cards too. Each
    // call reorders just the vector of its own entity, so this loop is not disturbed.
    for (ZEF::Entity* child : children) {
        if (manager.GetFirstComponentIncludingDisabled<AbilityComponent>(child)) {
            SortChildrenBySlot(manager, child);
        }
    }
}
