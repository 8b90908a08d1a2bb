#pragma once
// The room rule of a picker's inventories: at most 4 wands and 4 other items with an ability (or books)
// in the quick bar, as many cards as the full inventory's grid holds, any other item always. Main thread.

namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

// The item is a wand: it has an ability (enabled or not) that uses the gun script.
bool IsWandEntity(ZEF::EntityManager& manager, ZEF::Entity* entity);
// The item is an action card: it has an action component (a wand is told apart first).
bool IsActionCard(ZEF::EntityManager& manager, ZEF::Entity* entity);
// Items of both containers that are not in the full inventory.
int CountQuickInventoryItems(ZEF::Entity* holder);
// Wands among the items of both containers.
int CountInventoryWands(ZEF::EntityManager& manager, ZEF::Entity* holder);
// Direct children; 0 without a child list.
int CountChildEntities(const ZEF::Entity* entity);
// Whether the holder has room for the item.
bool CanPickUpItem(ZEF::EntityManager& manager, ZEF::Entity* holder, ZEF::Entity* item);
