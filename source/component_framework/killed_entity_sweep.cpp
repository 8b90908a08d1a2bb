#include "component_framework/killed_entity_sweep.h"

#include "component_framework/entity_manager.h"

namespace ZEF {

namespace {

// Destroys every killed entity of the table that `also` accepts, in table order.
template <typename Accept> int DestroyKilledEntities(EntityManager* entity_manager, Accept also)
{
    if (!entity_manager) {
        return 0;
    }
    int destroyed = 0;
    const std::vector<Entity*>& entities = entity_manager->GetEntities();
    // Destruction may create entities and so grow the table: re-read its length at every step.
    for (std::size_t i = 0; i < entities.size(); ++i) {
        Entity* entity = entities[i];
        if (entity && entity->mKillState > 0 && also(entity)) {
            entity_manager->DestroyEntity(entity);
            ++destroyed;
        }
    }
    return destroyed;
}

} // namespace

int DestroyLeftoverKilledEntities(EntityManager* entity_manager)
{
    return DestroyKilledEntities(entity_manager, [entity_manager](Entity* entity) {
        return entity_manager->GetAllComponents(entity).empty();
    });
}

int DestroyAllKilledEntities(EntityManager* entity_manager)
{
    return DestroyKilledEntities(entity_manager, [](Entity*) { return true; });
}

} // namespace ZEF
