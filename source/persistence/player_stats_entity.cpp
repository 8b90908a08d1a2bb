/*
 * Finds a statistics component by walking from the first world-state entity to its children,
 * clearing the caller's out pointer first so that each early return leaves it null.
 */
#include "persistence/player_stats_entity.h"

#include "component_framework/entity_manager_templates.h"
#include "components/player/player_stats_component.h"

PlayerStatsComponent* GetPlayerStatsEntity(ZEF::EntityManager& entities, int index, ZEF::Entity** out_entity)
{
    if (out_entity != nullptr) {
        *out_entity = nullptr;
    }
    const std::vector<ZEF::Entity*>* world_states = entities.GetEntitiesWithTag("world_state");
    if (world_states == nullptr || world_states->empty() || (*world_states)[0]->mChildren == nullptr) {
        return nullptr;
    }
    int seen = 0;
    for (ZEF::Entity* child : *(*world_states)[0]->mChildren) {
        // seen rises only for children of the right name: for index 1 the first match compares 0
        // and is skipped, the second compares 1 and is taken.
        if (child->mName != "player_stats" || seen++ != index) {
            continue;
        }
        if (out_entity != nullptr) {
            *out_entity = child;
        }
        return entities.GetFirstComponent<PlayerStatsComponent>(child);
    }
    return nullptr;
}
