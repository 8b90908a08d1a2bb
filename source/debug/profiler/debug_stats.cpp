#include "debug/profiler/debug_stats.h"

#include "component_framework/component_buffer.h"
#include "component_framework/component_registry.h"
#include "component_framework/entity_manager.h"
#include "gameplay_utils/physics_context.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "physics/cell_body_world.h"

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
}

void CollectGrid(grid::GridWorld& world, DebugStatsSnapshot& s)
{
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
        if (std::isfinite(y)) {
            max_y = any ? std::max(max_y, y) : y;
            any = true;
        }
    }
    // A position far outside the int range (a body flung away) shows as the range's end.
    constexpr float kIntEnd = 2147483520.0f; // the largest float below 2^31
    s.entity_max_y = any ? static_cast<int32_t>(std::clamp(max_y, -kIntEnd, kIntEnd)) : 0;
    const int32_t type_end = ComponentTypeIdTable::Get().mNextId;
    for (int32_t type_id = 0; type_id < type_end; ++type_id) {
        if (const ZEF::ComponentBufferBase* buffer = entities.GetComponentBuffer(type_id)) {
            s.component_count += buffer->Count();
        }
    }
}

} // namespace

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
    return s;
}

DebugStatsSnapshot GetDebugStatsSnapshot()
{
    const PhysicsContext& context = GetPhysicsContext();
    return CollectDebugStats({context.grid_world, context.bodies, GetGlobalEntityManager()});
}
