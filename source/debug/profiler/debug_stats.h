#pragma once
// The engine counters of the statistics panel under the load bars, read from the running game's world
// once per draw on the main thread: the rigid bodies, the cell world's chunks, active areas and flying
// cells, and the entities with their components. A counter whose source is missing (no world yet, a
// tool without entities) stays 0.

#include <cstdint>
#include <string>

namespace ZEF {
class EntityManager;
}
namespace grid {
class CellBodyWorld;
class GridWorld;
} // namespace grid

struct DebugStatsSnapshot
{
    float box2d_wait = 0.0f;
    int32_t box2d_body_count = 0, box2d_contact_count = 0, box2d_grid_world_bodies = 0, entity_max_y = 0,
            grid_chunk_count = 0, grid_active_count = 0, grid_particles_count = 0, entity_count = 0;
    float pathfinding_wait = 0.0f;
    int32_t pathfinding_jobs_pending = 0;
    int64_t pathfinding_alloc_used = 0;
    int32_t sprite_total = 0, sprite_total_in_rendering = 0, sprite_rendered = 0;
    uint32_t lua_alloc_size = 0;
    int32_t lua_alloc_count = 0;
    int64_t thread_pool_jobs = 0, thread_pool_jobs_this_frame = 0;
    int64_t world_tree_alloc_used = 0, world_tree_alloc_reserved = 0;
    std::string text;
    // The components attached to entities, over every type's buffer.
    int32_t component_count = 0;
};

// Where the counters are read; any of them may be null.
struct DebugStatsSources
{
    grid::GridWorld* grid_world = nullptr;
    grid::CellBodyWorld* bodies = nullptr;
    const ZEF::EntityManager* entities = nullptr;
};

// The counters the sources hold now:
// - box2d_body_count and box2d_contact_count: the rigid-body world's bodies (ground and entity bodies
//   included) and its contacts;
// - box2d_grid_world_bodies: the bodies made of cells;
// - grid_chunk_count, grid_active_count, grid_particles_count: the loaded chunks, the areas updated
//   this frame, and the flying cells of the three particle lists;
// - entity_count and entity_max_y: the entities not killed, and the largest y among them truncated
//   (0 without any), which grows when something falls out of the world;
// - component_count: the live components in the entity manager's buffers.
DebugStatsSnapshot CollectDebugStats(const DebugStatsSources& sources);
// The same from the game's physics context and global entity manager.
DebugStatsSnapshot GetDebugStatsSnapshot();
