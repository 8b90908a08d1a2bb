#pragma once
// Small questions about an item that the pick-up and the creature code ask. Main thread only.

namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

class ItemAIKnowledgeComponent;

// The entity has a component of C, enabled or not.
template <typename C> bool EntityHasComponent(ZEF::EntityManager& manager, ZEF::Entity* entity);
// It has an ability (enabled or not) that uses the gun script: a wand.
bool AbilityFlagOfEntity(ZEF::EntityManager& manager, ZEF::Entity* entity);
// It has an ability (enabled or not) whose deck holds at least one card.
bool IsAbilityWithCapacity(ZEF::EntityManager& manager, ZEF::Entity* entity);
// What creatures know of the item, made when missing; with recompute (or when new) learned again from its
// cards: a card with a projectile action makes it a ranged weapon, an item without cards is used up.
ItemAIKnowledgeComponent* GetOrUpdateItemAIKnowledge(ZEF::EntityManager& manager, ZEF::Entity* entity,
                                                     bool recompute);
