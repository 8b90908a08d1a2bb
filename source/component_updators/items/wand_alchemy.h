#pragma once
// What the alchemy materials do to a wand for good: a random card always cast, no more shuffling, a
// card's uses doubled, the wand come alive. Every effect that takes place freezes the wand and its cards,
// renumbers the cards' slots and sorts them. Each effect answers whether it took place. Main thread only.

namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

bool AlchemyMakeAlwaysCast(ZEF::EntityManager& manager, ZEF::Entity* wand);
bool AlchemyRemoveShuffle(ZEF::EntityManager& manager, ZEF::Entity* wand);
// A wand lying free is picked up by a wand ghost loaded at its place; false when carried or the ghost's
// file does not load.
bool AlchemyAnimateWand(ZEF::EntityManager& manager, ZEF::Entity* wand);
// Does nothing: the pool is consumed and the material keeps reacting.
bool AlchemyAnimateWandAlt(ZEF::EntityManager& manager, ZEF::Entity* wand);
bool AlchemyIncreaseUsesRemaining(ZEF::EntityManager& manager, ZEF::Entity* wand);
// Freezes the wand and its cards, numbers every card but keep_slot 0, 1, 2 ... down the slots, sets the
// deck's capacity to the number of children and sorts them.
void RefreshAlchemyWand(ZEF::EntityManager& manager, ZEF::Entity* wand, ZEF::Entity* keep_slot);
