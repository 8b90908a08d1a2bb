// Bodies that move out of the loaded chunks wait at their edge.
#include "grid/streaming/world_streaming.h"
#include "grid/update/grid_world_thread_impl.h"
#include "grid/world/grid_world.h"
#include "physics/box2d_converts.h"
#include "physics/cell_body_world.h"
#include "physics/physics_bridge.h"

#include <cmath>
#include <cstdint>

namespace grid {

namespace {

enum class Ground {
    kLoaded, // a chunk under the body's box is loaded
    kComing, // none is, but one is asked for and on its way
    kNone,
};

// What lies under the body's box: its cells can meet ground only in a chunk there.
Ground GroundUnder(GridWorld& grid, const PhysicsBridge& bridge)
{
    kuvo::math::CVector2<float> min;
    kuvo::math::CVector2<float> max;
    bridge.GetAABB(min, max);
    const int32_t shift = grid.GetChunkMap()->GetStore()->shift;
    const int32_t size = grid.GetChunkMap()->GetChunkSize();
    const int32_t x0 = static_cast<int32_t>(std::floor(min.x)) >> shift;
    const int32_t y0 = static_cast<int32_t>(std::floor(min.y)) >> shift;
    const int32_t x1 = static_cast<int32_t>(std::floor(max.x)) >> shift;
    const int32_t y1 = static_cast<int32_t>(std::floor(max.y)) >> shift;
    const PendingChunkJobs& pending = grid.GetThreadImpl()->GetChunkStreaming().pending;
    Ground ground = Ground::kNone;
    for (int32_t cy = y0; cy <= y1; ++cy) {
        for (int32_t cx = x0; cx <= x1; ++cx) {
            if (grid.IsChunkLoadedAt(cx * size, cy * size)) {
                return Ground::kLoaded;
            }
            if (pending.Contains(ChunkCoord(cx, cy))) {
                ground = Ground::kComing;
            }
        }
    }
    return ground;
}

// Whether a chunk loaded or on its way lies anywhere below the body's box, in the columns of chunks it
// spans: a body over one falls into it, as one thrown up above the loaded ground falls back.
bool GroundBelow(GridWorld& grid, const PhysicsBridge& bridge)
{
    kuvo::math::CVector2<float> min;
    kuvo::math::CVector2<float> max;
    bridge.GetAABB(min, max);
    const int32_t shift = grid.GetChunkMap()->GetStore()->shift;
    const int32_t size = grid.GetChunkMap()->GetChunkSize();
    const int32_t x0 = static_cast<int32_t>(std::floor(min.x)) >> shift;
    const int32_t x1 = static_cast<int32_t>(std::floor(max.x)) >> shift;
    const int32_t y1 = static_cast<int32_t>(std::floor(max.y)) >> shift;
    const int32_t last = grid.GetChunkMap()->GetLoadedBounds().max_y >> shift;
    const PendingChunkJobs& pending = grid.GetThreadImpl()->GetChunkStreaming().pending;
    for (int32_t cy = y1 + 1; cy <= last; ++cy) {
        for (int32_t cx = x0; cx <= x1; ++cx) {
            if (grid.IsChunkLoadedAt(cx * size, cy * size) || pending.Contains(ChunkCoord(cx, cy))) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

// Where no chunk is loaded or on its way there is no ground to meet: a body thrown or falling there would
// fall on for ever, far past anything that loads later, and cost a step each frame. So once its box has
// wholly left the loaded chunks, with none below it to fall into, and it no longer rises, it stops where
// it is, as a creature does at the edge of the loaded world, and sleeps until a chunk under it loads; one
// still reaching into loaded ground stays held by it. Asleep
// it keeps its place in the rigid-body world, so that nothing else there steps otherwise than before. A
// chunk that unloads takes the bodies on it along, so a body at rest never needs this. Entity bodies are
// left to their components, which keep them or end them as their entities need.
bool CellBodyWorld::WaitsForItsChunk(b2Body* body, PhysicsBridge& bridge)
{
    if (!body->IsEnabled()) {
        return true;
    }
    if (bridge.mWaitsForChunk) {
        if (GroundUnder(mGrid, bridge) == Ground::kLoaded) {
            body->SetAwake(true);
            bridge.mWaitsForChunk = false;
            bridge.mNeedsPlacement = true;
        } else if (body->IsAwake()) {
            // Something woke it where there is still nothing to land on.
            body->SetAwake(false);
        }
        return false;
    }
    // Still rising, it may come back over the loaded ground; it stops where it stops rising.
    if (!bridge.mWorldOwned || body->GetType() == b2_staticBody || !body->IsAwake() ||
        body->GetLinearVelocity().y < 0.0f || GroundUnder(mGrid, bridge) != Ground::kNone ||
        GroundBelow(mGrid, bridge)) {
        return false;
    }
    // Asleep, a body has no speed.
    body->SetAwake(false);
    bridge.mWaitsForChunk = true;
    return false;
}

} // namespace grid
