/*
 * Bridges the cell world and the entity framework with two sets of callbacks. One converts
 * reaction file names to type ids and back, the other loads an entity whenever the world asks for
 * a spawn.
 */
#include "gameplay_utils/hooks/grid_world_entity_hooks.h"

#include "component_framework/entity_manager.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/entityserializer/entity_template.h"
#include "grid/cells/cell_reaction.h"
#include "grid/world/grid_world.h"

void InstallReactionEntityConverters()
{
    SetReactionEntityConverters(
        [](const std::string& file_name) -> int32_t {
            // An empty name gives 0 without reaching the type-id table, so no id is assigned for
            // it.
            return file_name.empty() ? 0 : static_cast<int32_t>(GetOrAssignEntityTypeId(file_name));
        },
        [](int32_t id) { return GetEntityFileNameOfTypeId(static_cast<ZEF::EntityTypeID>(id)); });
}

void InstallGridWorldEntitySpawner(grid::GridWorld& world, ZEF::EntityManager* manager)
{
    world.SetEntitySpawner([manager](int32_t x, int32_t y, int32_t entity_type) {
        ZEF::EntityManager* entities = manager ? manager : GetGlobalEntityManager();
        // With no manager at all the spawn is silently skipped.
        if (!entities) {
            return;
        }
        LoadEntityByTypeId(static_cast<ZEF::EntityTypeID>(entity_type), entities,
                           {static_cast<float>(x), static_cast<float>(y)});
    });
}
