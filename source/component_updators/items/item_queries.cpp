/*
 * Answers short questions about an item's components and keeps a cached judgement of the item for
 * creatures. The questions look at disabled components too, so a stowed item gives the same answer
 * as a held one. GetOrUpdateItemAIKnowledge stores the judgement in a component on the item itself
 * and calls Learn to fill it when it is new or when the caller asks.
 */
#include "component_updators/items/item_queries.h"

#include "component_framework/component_registry.h"
#include "component_framework/entity_manager_templates.h"
#include "components/creatures/item_ai_knowledge_component.h"
#include "components/items/book_component.h"
#include "components/items/item_action_component.h"
#include "components/items/material_inventory_component.h"
#include "components/wands/ability_component.h"
#include "components/world_props/text_log_component.h"
#include "gameplay_utils/tables/gun_action_table.h"

namespace {

// The action type of projectile actions.
constexpr int kProjectileActionType = 0;

// Starts from a clean slate, so nothing learned earlier survives, then looks at the direct
// children for cards. A wand with one projectile card and one other becomes a ranged weapon and is
// not consumed; with no cards at all it is marked consumed.
void Learn(ZEF::EntityManager& manager, ZEF::Entity* entity, ItemAIKnowledgeComponent& knowledge)
{
    knowledge.is_ranged_weapon = knowledge.is_throwable_weapon = knowledge.is_melee_weapon = false;
    knowledge.is_self_healing = knowledge.is_other_healing = false;
    knowledge.is_self_buffing = knowledge.is_other_buffing = false;
    knowledge.is_weapon = knowledge.is_known = knowledge.is_consumed = false;
    knowledge.is_safe = true;
    knowledge.ranged_min_distance = 0.0f;
    int cards = 0;
    // A null child list is tested in the loop condition and simply gives zero cards.
    for (size_t i = 0; entity->mChildren && i < entity->mChildren->size(); ++i) {
        const auto* action =
            manager.GetFirstComponentIncludingDisabled<ItemActionComponent>((*entity->mChildren)[i]);
        // Children without an action are no cards and must not count, or an empty wand with some
        // other child would not be marked consumed.
        if (!action) {
            continue;
        }
        if (GetGunActionInfo(action->action_id).action_type == kProjectileActionType) {
            knowledge.is_ranged_weapon = true;
        }
        ++cards;
    }
    knowledge.is_weapon =
        knowledge.is_ranged_weapon || knowledge.is_throwable_weapon || knowledge.is_melee_weapon;
    if (knowledge.is_weapon) {
        knowledge.is_self_healing = false;
    }
    if (cards == 0) {
        knowledge.is_consumed = true;
    }
}

} // namespace

template <typename C> bool EntityHasComponent(ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    return manager.GetFirstComponentIncludingDisabled<C>(entity) != nullptr;
}

// The template body is visible only in this source file, so each type asked for elsewhere needs
// its own instantiation here; without it the program does not link.
template bool EntityHasComponent<BookComponent>(ZEF::EntityManager&, ZEF::Entity*);
template bool EntityHasComponent<MaterialInventoryComponent>(ZEF::EntityManager&, ZEF::Entity*);
template bool EntityHasComponent<TextLogComponent>(ZEF::EntityManager&, ZEF::Entity*);

bool AbilityFlagOfEntity(ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    const auto* ability = manager.GetFirstComponentIncludingDisabled<AbilityComponent>(entity);
    return ability && ability->use_gun_script;
}

// Asks for the deck size alone, not for use_gun_script, so it can differ from AbilityFlagOfEntity.
bool IsAbilityWithCapacity(ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    const auto* ability = manager.GetFirstComponentIncludingDisabled<AbilityComponent>(entity);
    return ability && ability->gun_config.deck_capacity > 0;
}

ItemAIKnowledgeComponent* GetOrUpdateItemAIKnowledge(ZEF::EntityManager& manager, ZEF::Entity* entity,
                                                     bool recompute)
{
    auto* knowledge = manager.GetFirstComponentIncludingDisabled<ItemAIKnowledgeComponent>(entity);
    if (!knowledge) {
        // The cast relies on the name matching the type it is cast to; change both together.
        knowledge = static_cast<ItemAIKnowledgeComponent*>(CreateComponentByName("ItemAIKnowledgeComponent"));
        // The one way to a null result, which callers have to expect.
        if (!knowledge) {
            return nullptr;
        }
        manager.AddComponent(entity, knowledge, true);
        // A component just made holds no judgement yet, so it is learned even if the caller did
        // not ask.
        recompute = true;
    }
    // Without recompute the stored judgement is returned as it is, and may lag behind cards added
    // or removed since.
    if (recompute) {
        Learn(manager, entity, *knowledge);
    }
    return knowledge;
}
