#include "component_framework/killed_entity_sweep.h"

#include "component_framework/entity_manager.h"

namespace ZEF {

int DestroyLeftoverKilledEntities(EntityManager* entity_manager)
{
    if (!entity_manager) {
        return 0;
    }
    int destroyed = 0;
    const std::vector<Entity*>& entities = entity_manager->GetEntities();
    // Destruction may create entities and so grow the table: re-read its length at every step.
    for (std::size_t i = 0; i < entities.size(); ++i) {
        Entity* entity = entities[i];
        if (entity && entity->mKillState > 0 && entity_manager->GetAllComponents(entity).empty()) {
            entity_manager->DestroyEntity(entity);
            ++destroyed;
        }
    }
    return destroyed;
}

int DestroyAllKilledEntities(EntityManager* entity_manager)
{
    if (!entity_manager) {
        return 0;
    }
    int destroyed = 0;
    const std::vector<Entity*>& entities = entity_manager->GetEntities();
    for (std::size_t i = 0; i < entities.size(); ++i) {
        Entity* entity = entities[i];
        if (entity && entity->mKillState > 0) {
            entity_manager->DestroyEntity(entity);
            ++destroyed;
        }
    }
    return destroyed;
}

} // namespace ZEF
