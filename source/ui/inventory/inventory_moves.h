#pragma once
// The rules and operations by which the inventory screen moves items: what may go where, how much a
// container holds, how an item leaves or enters a container (with the move message to the container
// and the player), the first free cell of a container, and the image an item shows in a slot. The
// rules read the inventory frame state (the player, its two containers, whether wands may be edited).
// Main thread only.

#include "utils/math/vector2.h"

#include <string>

namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

// An entity with an ability whose deck holds at least one card.
bool IsWandWithSlots(ZEF::EntityManager& manager, ZEF::Entity* entity);
// Whether a click in the quick inventory may make the item the active one: never a stash; a wand with
// slots; any other item only when its item component forces equipping.
bool CanBecomeActiveItem(ZEF::EntityManager& manager, ZEF::Entity* entity);
// An entity with an item action (a card).
bool IsCardEntity(ZEF::EntityManager& manager, ZEF::Entity* entity);
// Whether the screen may place the item into the target (capacity is the caller's test): a wand goes
// only into the quick inventory; an item may stay where it is; nothing goes into itself; a wand or the
// full inventory takes items only while wands may be edited; a card goes into a wand without a book;
// a card enters the quick inventory only as a materialised ability; a flask goes into neither a wand
// nor the full inventory; otherwise the quick and full inventories and stashes take it.
bool CanMoveItemToContainer(ZEF::EntityManager& manager, ZEF::Entity* item, ZEF::Entity* target);
// How many items the container holds: a wand's deck, an item's own child limit, the full inventory's
// grid, the quick inventory's slots; 0 for anything else.
int GetEntityResourceValue(ZEF::EntityManager& manager, ZEF::Entity* container);
// A wand's deck less its always-cast cards.
int GetInventoryCapacity(ZEF::EntityManager& manager, ZEF::Entity* wand);
// Children with an ItemComponent (enabled or not).
int CountItemChildren(ZEF::EntityManager& manager, ZEF::Entity* container);
// The cell a moved item takes: from (0, 0), one column on for each shown item in that column and one
// row on for each in that row. It may be taken; the grid then finds a free one.
kuvo::math::CVector2<int> FirstFreeCellForMove(ZEF::EntityManager& manager, ZEF::Entity* container);
// Sends the move message about the item to the container, then to the player being drawn.
void NotifyItemMoved(ZEF::EntityManager& manager, ZEF::Entity* container, ZEF::Entity* item);
// The item leaves its container (the container is told first); nothing for an item without a parent.
void DetachItemFromContainer(ZEF::EntityManager& manager, ZEF::Entity* item);
// The item enters the container: a held item moved into a wand or the full inventory leaves the hand
// first, a card's components follow its new place, and the container and player are told.
void MoveItemIntoContainer(ZEF::EntityManager& manager, ZEF::Entity* container, ZEF::Entity* item);
// The image of the item in slots and boxes: a wand's sprite file, a card's action picture (or its
// unidentified picture), an item's own interface picture; empty when none applies.
std::string GetItemUiSprite(ZEF::EntityManager& manager, ZEF::Entity* item);
