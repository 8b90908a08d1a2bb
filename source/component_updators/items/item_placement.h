#pragma once
// Where an item is and which of its components run there. An item is an entity with an ItemComponent;
// a holder is an entity with an enabled Inventory2Component, which keeps its items as children of two
// direct children named "inventory_quick" and "inventory_full". An item may hold items of its own (a
// wand holds its cards), so an item may sit several levels below its holder.
//
// A component of an item runs where its tags say: "enabled_in_hand", "enabled_in_world" or
// "enabled_in_inventory"; a component with none of the three is off wherever the item is. The tags
// "item_identified", "item_unidentified", "item_unlocked", "item_locked" and "not_enabled_in_wand"
// narrow that. Every move of an item changes its parent first and then re-places it here.
// Main thread only.

#include "gameplay_utils/queries/inventory_queries.h"

#include <functional>
#include <string>

namespace ZEF {
class Component;
class Entity;
class EntityManager;
} // namespace ZEF

class ItemComponent;

// Items a holder drops or throws leave from this far above its position, pixels.
inline constexpr float kItemDropHeight = 15.0f;

// The stored identification, or true while the tunable that asks cards to be identified is off.
bool IsItemIdentified(const ItemComponent& item);
// True unless the entity is an action card (item and action components, enabled or not) whose action
// is missing from the unlocked-action set.
bool IsActionItemInGlobalSet(ZEF::EntityManager& manager, ZEF::Entity* entity);
// The placement rule: whether the component of the entity runs for an item at that place.
bool SetItemTagsEnabledRecursive(ZEF::EntityManager& manager, ZEF::Entity* entity, ZEF::Component* component,
                                 bool in_hand, bool in_world, bool in_gun_script);
// The first entity from the item upwards with an enabled Inventory2Component; null: it lies in the world.
ZEF::Entity* FindItemHolder(ZEF::EntityManager& manager, ZEF::Entity* item);
// Re-places the item's components (and with whole_tree those of all its descendants) for where it is.
// A held item's own sprites go just in front of the holder's "character" sprites.
void SetItemComponentsEnabled(ZEF::EntityManager& manager, ZEF::Entity* item, bool whole_tree);
// Gives the item a number when it has none and fills an action card's uses from its action.
void InitItemUidAndUses(ZEF::EntityManager& manager, ZEF::Entity* entity);
// An item made straight into the world: pickable 15 frames from now, and its world parts on.
void PrepareSpawnedItem(ZEF::EntityManager& manager, ZEF::Entity* entity);
// Orders the children: items before other entities, wands first, then by inventory slot y, then x; and
// so, recursively, the children of every child with an ability.
void SortChildrenBySlot(ZEF::EntityManager& manager, ZEF::Entity* entity);
