#pragma once
// What creatures know of an item: its ItemAIKnowledgeComponent, made on the item when an AI first asks
// and filled from the item's actions. The fill resets every member first, so values an entity file
// gave are kept only until the first refill. Main thread only.

namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

class ItemAIKnowledgeComponent;

// Resets the knowledge and fills it from the item's children: an action of type 0 (a projectile) makes
// the item a ranged weapon, a weapon is never self-healing, and an item without any action is used up
// when used.
void FillItemAIKnowledge(ZEF::EntityManager& manager, ZEF::Entity* item, ItemAIKnowledgeComponent& knowledge);
// The item's knowledge, made and filled when missing, refilled when asked; null for a null item.
ItemAIKnowledgeComponent* GetItemAIKnowledge(ZEF::EntityManager& manager, ZEF::Entity* item, bool refill);
