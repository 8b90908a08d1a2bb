/*
 * Searches an entity's direct children, in child order, for an enabled effect component of the
 * wanted kind and stops at the first match.
 */
#include "gameplay_utils/queries/game_effect_queries.h"

#include "component_framework/entity_manager_templates.h"
#include "components/explosions/game_effect_component.h"

GameEffectComponent* GetGameEffectComponent(ZEF::EntityManager* manager, ZEF::Entity* entity,
                                            GAME_EFFECT::Enum effect)
{
    if (!entity || !entity->mChildren) {
        return nullptr;
    }
    for (ZEF::Entity* child : *entity->mChildren) {
        // A killed child is passed over, so an effect that is ending no longer counts.
        if (!child || child->IsKilled()) {
            continue;
        }
        ZEF::ComponentIterator<GameEffectComponent> it =
            manager->GetComponentIterator<GameEffectComponent>(child);
        while (GameEffectComponent* component = it.NextEnabled()) {
            if (component->effect == effect) {
                return component;
            }
        }
    }
    return nullptr;
}
