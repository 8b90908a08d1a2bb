#pragma once
// Queries over a holder's items that several rooms make: the active item, the items of its two
// containers, the gun holder above an item. A holder keeps its items as children of two direct children
// named "inventory_quick" and "inventory_full". Read-only; the item room alone moves items. Main thread
// only.

#include <functional>

class GunComponent;
class Inventory2Component;
namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

inline constexpr const char* kQuickInventoryName = "inventory_quick";
inline constexpr const char* kFullInventoryName = "inventory_full";

// The live entity of the active item; null for none or for an item destroyed (or killed) meanwhile.
ZEF::Entity* GetActiveItem(const Inventory2Component& inventory);
ZEF::Entity* GetActualActiveItem(const Inventory2Component& inventory);
// Calls visit on the children of the holder's first "inventory_quick", then of its first
// "inventory_full", in child order or, with reverse, last to first. A false answer ends the visit of that
// container only. Walks that remove the item they are given go in reverse.
void ForEachInventoryItem(ZEF::Entity* holder, const std::function<bool(ZEF::Entity*)>& visit, bool reverse);
// The first entity from `from` upwards with an enabled gun component, and that component.
ZEF::Entity* FindGunHolder(ZEF::EntityManager& manager, ZEF::Entity* from, GunComponent** gun);
