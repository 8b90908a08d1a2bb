/*
 * Answers whether a picker has room for an item by counting what its containers hold at the
 * moment. ForEachCarried walks both containers for the counts, and CanPickUpItem tests the kinds
 * in a fixed order, wand, card, then the rest, so an item that fits several kinds is held to the
 * limit of the first. Nothing is stored between calls.
 */
#include "component_updators/items/item_pick_up_rules.h"

#include "component_framework/entity_manager_templates.h"
#include "component_updators/items/item_placement.h"
#include "components/items/book_component.h"
#include "components/items/inventory2_component.h"
#include "components/items/item_action_component.h"
#include "components/wands/ability_component.h"

namespace {

constexpr int kMaxWands = 4;
constexpr int kMaxOtherQuickItems = 4;

template <typename F> void ForEachCarried(ZEF::Entity* holder, F visit)
{
    // A container that is missing or has no child list is skipped. The live list is walked, so
    // visit must not add or remove children.
    for (const char* name : {kQuickInventoryName, kFullInventoryName}) {
        ZEF::Entity* container = ZEF::FindChildEntityByName(holder, name);
        if (container && container->mChildren) {
            for (ZEF::Entity* item : *container->mChildren) {
                visit(item);
            }
        }
    }
}

} // namespace

bool IsWandEntity(ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    const auto* ability = manager.GetFirstComponentIncludingDisabled<AbilityComponent>(entity);
    return ability && ability->use_gun_script;
}

bool IsActionCard(ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    return manager.GetFirstComponentIncludingDisabled<ItemActionComponent>(entity) != nullptr;
}

int CountQuickInventoryItems(ZEF::Entity* holder)
{
    const ZEF::Entity* full = ZEF::FindChildEntityByName(holder, kFullInventoryName);
    int count = 0;
    // Without a full container, full is null and each item found counts, since its parent is the
    // quick one.
    ForEachCarried(holder, [&](ZEF::Entity* item) { count += item->mParent != full ? 1 : 0; });
    return count;
}

int CountInventoryWands(ZEF::EntityManager& manager, ZEF::Entity* holder)
{
    int count = 0;
    ForEachCarried(holder, [&](ZEF::Entity* item) { count += IsWandEntity(manager, item) ? 1 : 0; });
    return count;
}

int CountChildEntities(const ZEF::Entity* entity)
{
    return entity ? entity->GetChildCount() : 0;
}

bool CanPickUpItem(ZEF::EntityManager& manager, ZEF::Entity* holder, ZEF::Entity* item)
{
    if (IsWandEntity(manager, item)) {
        return CountInventoryWands(manager, holder) < kMaxWands;
    }
    if (IsActionCard(manager, item)) {
        const ZEF::Entity* full = ZEF::FindChildEntityByName(holder, kFullInventoryName);
        const auto* inventory = manager.GetFirstComponent<Inventory2Component>(holder);
        if (!full || !inventory) {
            return false;
        }
        // A grid of 8 by 2 holding 15 cards gives 16 - 15 = 1, so one more fits.
        const int capacity = inventory->full_inventory_slots_x * inventory->full_inventory_slots_y;
        return capacity - CountChildEntities(full) > 0;
    }
    const bool book = manager.GetFirstComponentIncludingDisabled<BookComponent>(item) != nullptr;
    if (!book && !manager.GetFirstComponentIncludingDisabled<AbilityComponent>(item)) {
        return true;
    }
    // Three wands and three flasks in the quick container give 6 - 3 = 3, which leaves room for
    // one more flask.
    return CountQuickInventoryItems(holder) - CountInventoryWands(manager, holder) < kMaxOtherQuickItems;
}
