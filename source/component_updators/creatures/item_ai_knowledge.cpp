/*
 * Derives what an AI may know of an item from the action components on its children.
 * GetItemAIKnowledge finds or creates the component and calls FillItemAIKnowledge, which rebuilds
 * every member from defaults.
 */
#include "component_updators/creatures/item_ai_knowledge.h"

#include "component_framework/entity_manager_templates.h"
#include "components/creatures/item_ai_knowledge_component.h"
#include "components/items/item_action_component.h"
#include "gameplay_utils/tables/gun_action_table.h"
#include "reflection/reflected_record.h"

namespace {

// The action type of projectiles.
constexpr int kProjectileAction = 0;

} // namespace

void FillItemAIKnowledge(ZEF::EntityManager& manager, ZEF::Entity* item, ItemAIKnowledgeComponent& knowledge)
{
    // Starting from a fresh component keeps flags of an earlier fill from surviving when the
    // item's actions have changed.
    const ItemAIKnowledgeComponent defaults;
    kuvo::reflect::CopyMembers(knowledge, defaults);
    int actions = 0;
    if (item && item->mChildren) {
        for (ZEF::Entity* child : *item->mChildren) {
            // Disabled actions count too, both for the weapon test and for `actions`.
            auto* action = manager.GetFirstComponentIncludingDisabled<ItemActionComponent>(child);
            if (!action) {
                continue;
            }
            ++actions;
            if (GetGunActionInfo(action->action_id).action_type == kProjectileAction) {
                knowledge.is_ranged_weapon = true;
            }
        }
    }
    // Comes after the loop because it combines the ranged flag found there with the throwable and
    // melee defaults.
    knowledge.is_weapon =
        knowledge.is_ranged_weapon || knowledge.is_throwable_weapon || knowledge.is_melee_weapon;
    if (knowledge.is_weapon) {
        knowledge.is_self_healing = false;
    }
    knowledge.is_consumed = actions == 0;
}

ItemAIKnowledgeComponent* GetItemAIKnowledge(ZEF::EntityManager& manager, ZEF::Entity* item, bool refill)
{
    if (!item) {
        return nullptr;
    }
    auto* knowledge = manager.GetFirstComponentIncludingDisabled<ItemAIKnowledgeComponent>(item);
    if (!knowledge) {
        knowledge = new ItemAIKnowledgeComponent();
        manager.AddComponent(item, knowledge, true);
        // A new component is filled even if the caller asked for no refill.
        refill = true;
    }
    if (refill) {
        FillItemAIKnowledge(manager, item, *knowledge);
    }
    return knowledge;
}
