/*
 * Sums the engine's counters into one DebugStatsSnapshot and turns growing totals into growth per
 * frame. CollectDebugStats runs a helper for each source that is set and leaves the other fields
 * at zero. Totals such as the queued jobs go another way: ReadDebugStatsGrowth reads them,
 * DebugStatsFrame::Turn keeps the difference between two turns, and the snapshot copies that
 * difference. TurnDebugStatsFrame therefore has to run once per frame, while collecting leaves the
 * frame's figures as they are.
 */
#include "debug/profiler/debug_stats.h"

#include "component_framework/component_buffer.h"
#include "component_framework/component_registry.h"
#include "component_framework/entity_manager.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/contexts/sprite_world_context.h"
#include "gameplay_utils/services/path_services.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/files/world_tree.h"
#include "grid/particles/grid_particles.h"
#include "grid/path_finding/path_finding_grid.h"
#include "grid/world/grid_world.h"
#include "lua/script_sandbox.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "utils/jobs/job_queue.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>

namespace {

void CollectBodies(grid::CellBodyWorld& bodies, DebugStatsSnapshot& s)
{
    if (const b2World* world = bodies.GetBox2DWorld()) {
        s.box2d_body_count = world->GetBodyCount();
        s.box2d_contact_count = world->GetContactCount();
    }
    s.box2d_grid_world_bodies = static_cast<int32_t>(bodies.GetBodies().size());
    s.box2d_wait = bodies.GetPhysicsWorld().GetLastStepWaitMs();
}

void CollectGrid(grid::GridWorld& world, DebugStatsSnapshot& s)
{
    // The chunk map can be there without a store; the count then stays 0.
    if (GridChunkMap* chunks = world.GetChunkMap(); chunks && chunks->GetStore()) {
        s.grid_chunk_count = static_cast<int32_t>(chunks->GetStore()->chunks.size());
    }
    s.grid_active_count = world.GetActiveAreaCount();
    if (const GridParticles* particles = world.GetGridParticles()) {
        s.grid_particles_count =
            static_cast<int32_t>(particles->mParticles.size() + particles->mFrontParticles.size() +
                                 particles->mGlowParticles.size());
    }
}

// One pass over the entities gives their number and largest y, a second over the component type
// ids gives the components. Null and killed entries are skipped.
void CollectEntities(const ZEF::EntityManager& entities, DebugStatsSnapshot& s)
{
    bool any = false;
    float max_y = 0.0f;
    for (const ZEF::Entity* entity : entities.GetEntities()) {
        if (!entity || entity->IsKilled()) {
            continue;
        }
        s.entity_count += 1;
        const float y = entity->GetPosition().y;
        // An entity with a NaN or infinite y is still counted but kept out of the maximum, which
        // one such value could spoil.
        if (std::isfinite(y)) {
            // The first finite y replaces the starting 0, so entities at -50 and -20 report -20
            // and not 0.
            max_y = any ? std::max(max_y, y) : y;
            any = true;
        }
    }
    // A position far outside the int range (a body flung away) shows as the range's end.
    constexpr float kIntEnd = 2147483520.0f; // the largest float below 2^31
    // The clamp comes before the cast because converting a float outside the int range is
    // undefined: 3e9 becomes 2147483520, while -20.7 is just truncated to -20.
    s.entity_max_y = any ? static_cast<int32_t>(std::clamp(max_y, -kIntEnd, kIntEnd)) : 0;
    // Type ids run from 0 to just below mNextId; a type without a buffer in this manager gives
    // null and adds nothing.
    const int32_t type_end = ComponentTypeIdTable::Get().mNextId;
    for (int32_t type_id = 0; type_id < type_end; ++type_id) {
        if (const ZEF::ComponentBufferBase* buffer = entities.GetComponentBuffer(type_id)) {
            s.component_count += buffer->Count();
        }
    }
}

void CollectPathFinding(const grid::PathFindingGrid& grid, DebugStatsSnapshot& s)
{
    s.pathfinding_wait = static_cast<float>(grid.mLastWaitMs);
    s.pathfinding_jobs_pending = grid.mJobsPending;
    s.pathfinding_alloc_used = grid.GetAllocatedBytes();
}

// Saturates instead of wrapping: 3000000000 gives 2147483647, where a bare cast would show a
// negative count.
int32_t ToInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void CollectProcess(DebugStatsSnapshot& s)
{
    s.sprite_total = ToInt32(as::GetSpriteCounts().alive);
    const ScriptMemoryTotals scripts = GetScriptMemoryTotals();
    // The field is unsigned, so a negative total shows as 0 and one above 4294967295 as that
    // limit.
    s.lua_alloc_size = static_cast<uint32_t>(std::clamp<int64_t>(scripts.bytes, 0, UINT32_MAX));
    s.lua_alloc_count = ToInt32(scripts.blocks);
}

} // namespace

// A first turn at frame 10 with 100 jobs queued stores 100 and leaves the growth at 0; frame 11
// with 130 gives a growth of 30. Another call in frame 11 returns early, else it would replace the
// 30 with the few jobs queued since.
void DebugStatsFrame::Turn(int32_t frame_number, const DebugStatsGrowth& totals)
{
    if (mTurned && frame_number == mFrameNumber) {
        return;
    }
    if (mTurned) {
        mLastFrame = {totals.jobs_queued - mAtTurn.jobs_queued,
                      totals.sprites_reached - mAtTurn.sprites_reached,
                      totals.sprites_rendered - mAtTurn.sprites_rendered};
    }
    mTurned = true;
    mFrameNumber = frame_number;
    // Stored after the difference is taken; the other order would make the growth 0.
    mAtTurn = totals;
}

DebugStatsGrowth ReadDebugStatsGrowth(const DebugStatsSources& sources)
{
    DebugStatsGrowth g;
    for (const JobQueue* pool : sources.job_pools) {
        if (pool) {
            g.jobs_queued += pool->GetJobsQueued();
        }
    }
    if (sources.process_counters) {
        const as::SpriteCounts sprites = as::GetSpriteCounts();
        g.sprites_reached = sprites.reached_by_draw;
        g.sprites_rendered = sprites.rendered;
    }
    return g;
}

DebugStatsSnapshot CollectDebugStats(const DebugStatsSources& sources)
{
    DebugStatsSnapshot s;
    if (sources.bodies) {
        CollectBodies(*sources.bodies, s);
    }
    if (sources.grid_world) {
        CollectGrid(*sources.grid_world, s);
    }
    if (sources.entities) {
        CollectEntities(*sources.entities, s);
    }
    if (sources.path_grid) {
        CollectPathFinding(*sources.path_grid, s);
    }
    if (sources.world_tree) {
        s.world_tree_alloc_used = sources.world_tree->GetPoolBytesUsed();
        s.world_tree_alloc_reserved = sources.world_tree->GetPoolBytesReserved();
    }
    for (const JobQueue* pool : sources.job_pools) {
        if (pool) {
            s.thread_pool_jobs += pool->GetJobsPending();
        }
    }
    if (sources.process_counters) {
        CollectProcess(s);
    }
    // These figures come from the last turn and not from the live totals, so they stay the same
    // however often a snapshot is taken between two turns.
    if (sources.frame) {
        const DebugStatsGrowth& last = sources.frame->GetLastFrame();
        s.thread_pool_jobs_this_frame = last.jobs_queued;
        s.sprite_total_in_rendering = ToInt32(last.sprites_reached);
        s.sprite_rendered = ToInt32(last.sprites_rendered);
    }
    return s;
}

// The pointers are looked up anew on each call and owned elsewhere, so use the result at once
// rather than keep it across a change of world.
DebugStatsSources GetGameDebugStatsSources()
{
    const PhysicsContext& context = GetPhysicsContext();
    DebugStatsSources sources;
    sources.grid_world = context.grid_world;
    sources.bodies = context.bodies;
    sources.entities = GetGlobalEntityManager();
    sources.path_grid = GetLivePathFindingGrid();
    sources.world_tree = GetSpriteWorldContext().world_tree;
    sources.job_pools[0] = GetJobPool();
    sources.job_pools[1] = GetSecondaryJobPool();
    sources.process_counters = true;
    sources.frame = &GetDebugStatsFrame();
    return sources;
}

DebugStatsSnapshot GetDebugStatsSnapshot()
{
    return CollectDebugStats(GetGameDebugStatsSources());
}

DebugStatsFrame& GetDebugStatsFrame()
{
    static DebugStatsFrame frame;
    return frame;
}

void TurnDebugStatsFrame(int32_t frame_number)
{
    GetDebugStatsFrame().Turn(frame_number, ReadDebugStatsGrowth(GetGameDebugStatsSources()));
}
