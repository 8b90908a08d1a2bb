/*
 * Holds the damage systems' shared context, built on first use, and resolves its optional entries,
 * falling back to the global manager or to a plain effect lookup.
 */
#include "gameplay_utils/contexts/damage_context.h"

#include "component_framework/entity_manager.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/queries/game_effect_queries.h"

DamageContext& GetDamageContext()
{
    static DamageContext context;
    return context;
}

ZEF::EntityManager* DamageEntities()
{
    // Read on every call, so a manager changed in the context takes effect at once.
    ZEF::EntityManager* manager = GetDamageContext().entities;
    return manager ? manager : GetGlobalEntityManager();
}

int32_t DamageGameFrame()
{
    // Damage and physics count by the same frame number.
    return GetPhysicsContext().GetGameFrame();
}

GameEffectComponent* GetOrLoadGameEffect(ZEF::Entity* entity, GAME_EFFECT::Enum kind)
{
    const DamageContext& context = GetDamageContext();
    if (context.get_or_load_game_effect) {
        return context.get_or_load_game_effect(entity, kind);
    }
    return GetGameEffectComponent(DamageEntities(), entity, kind);
}
