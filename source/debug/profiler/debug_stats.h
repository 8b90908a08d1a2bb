#pragma once
// The engine counters of the statistics panel under the load bars, read from the running game's world
// once per draw on the main thread: the rigid bodies and their step's wait, the cell world's chunks,
// active areas and flying cells, the entities with their components, the route searches, the sprites,
// the script states' memory, the job queues and the world tree's pool. A counter whose source is missing
// (no world yet, a tool without entities) stays 0.

#include <cstdint>
#include <string>

class JobQueue;
namespace ZEF {
class EntityManager;
}
namespace grid {
class CellBodyWorld;
class GridWorld;
class PathFindingGrid;
class WorldTree;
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

// The figures that only grow, read when a frame turns: the jobs queued, the draws that reached a sprite
// and the sprites rendered.
struct DebugStatsGrowth
{
    int64_t jobs_queued = 0;
    int64_t sprites_reached = 0;
    int64_t sprites_rendered = 0;
};

// How much the figures grew over the last whole frame, from one turn to the next.
class DebugStatsFrame
{
public:
    // Once per frame number (a second turn in the same frame keeps the first): the growth since the
    // last turn becomes the last frame's. The first turn only takes the figures in.
    void Turn(int32_t frame_number, const DebugStatsGrowth& totals);
    const DebugStatsGrowth& GetLastFrame() const { return mLastFrame; }

private:
    bool mTurned = false;
    int32_t mFrameNumber = 0;
    DebugStatsGrowth mAtTurn;
    DebugStatsGrowth mLastFrame;
};

// Where the counters are read; any of them may be null.
struct DebugStatsSources
{
    grid::GridWorld* grid_world = nullptr;
    grid::CellBodyWorld* bodies = nullptr;
    const ZEF::EntityManager* entities = nullptr;
    const grid::PathFindingGrid* path_grid = nullptr;
    const grid::WorldTree* world_tree = nullptr;
    const JobQueue* job_pools[2] = {nullptr, nullptr};
    // The sprites and script states of the whole process.
    bool process_counters = false;
    const DebugStatsFrame* frame = nullptr;
};

// The counters the sources hold now:
// - box2d_body_count and box2d_contact_count: the rigid-body world's bodies (ground and entity bodies
//   included) and its contacts;
// - box2d_grid_world_bodies: the bodies made of cells;
// - grid_chunk_count, grid_active_count, grid_particles_count: the loaded chunks, the areas updated
//   this frame, and the flying cells of the three particle lists;
// - entity_count and entity_max_y: the entities not killed, and the largest y among them truncated
//   (0 without any), which grows when something falls out of the world;
// - component_count: the live components in the entity manager's buffers;
// - box2d_wait: the milliseconds the last join of a queued rigid-body step waited;
// - pathfinding_wait, pathfinding_jobs_pending, pathfinding_alloc_used: the last wait for the search
//   worker, the searches left in its run queue then, and the bytes of the grid's node chunks and table;
// - sprite_total: the sprites alive; sprite_total_in_rendering and sprite_rendered: over the last whole
//   frame, the draws that reached a sprite (hidden ones too) and the sprites that drew a quad;
// - lua_alloc_size, lua_alloc_count: the bytes and blocks the script states hold;
// - thread_pool_jobs: the jobs of the pools queued and not yet run to the end; thread_pool_jobs_this_frame:
//   those queued over the last whole frame;
// - world_tree_alloc_used, world_tree_alloc_reserved: the world tree pool's records in use and all its
//   blocks, in bytes.
DebugStatsSnapshot CollectDebugStats(const DebugStatsSources& sources);
// The figures the frame turn reads from the sources.
DebugStatsGrowth ReadDebugStatsGrowth(const DebugStatsSources& sources);
// The running game's sources: its physics context, global entity manager, live path-finding grid, world
// tree, both job pools, the process's counters and the frame below.
DebugStatsSources GetGameDebugStatsSources();
DebugStatsSnapshot GetDebugStatsSnapshot();
// The game's frame of growth figures, turned by the statistics panel's update once per frame.
DebugStatsFrame& GetDebugStatsFrame();
void TurnDebugStatsFrame(int32_t frame_number);
