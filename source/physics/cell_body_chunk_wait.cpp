// Bodies that move out of the loaded chunks wait at their edge.
#include "grid/world/grid_world.h"
#include "physics/box2d_converts.h"
#include "physics/cell_body_world.h"
#include "physics/physics_bridge.h"

#include <cmath>

namespace grid {

namespace {

bool CentreOnLoadedChunk(const GridWorld& grid, const b2Body* body)
{
    const b2Vec2 at = Box2DToWorld(body->GetWorldCenter());
    return grid.IsChunkLoadedAt(static_cast<int32_t>(std::floor(at.x)),
                                static_cast<int32_t>(std::floor(at.y)));
}

} // namespace

// Where no chunk is loaded there is no ground to meet: a body thrown or falling there would fall on for
// ever, far past anything that loads later, and cost a step each frame. So it waits where it crossed
// over, out of the step, until its chunk loads; a chunk that unloads takes the bodies on it along, so a
// body at rest never needs this. Entity bodies are left to their components, which keep them or end
// them as their entities need.
bool CellBodyWorld::WaitsForItsChunk(b2Body* body, PhysicsBridge& bridge)
{
    if (bridge.mWaitsForChunk) {
        if (body->IsEnabled()) {
            // Something else let it go on.
            bridge.mWaitsForChunk = false;
            return false;
        }
        if (!CentreOnLoadedChunk(mGrid, body)) {
            return true;
        }
        body->SetEnabled(true);
        bridge.mWaitsForChunk = false;
        bridge.mNeedsPlacement = true;
        return false;
    }
    if (!body->IsEnabled()) {
        return true;
    }
    if (!bridge.mWorldOwned || body->GetType() == b2_staticBody || !body->IsAwake() ||
        CentreOnLoadedChunk(mGrid, body)) {
        return false;
    }
    body->SetEnabled(false);
    bridge.mWaitsForChunk = true;
    return true;
}

} // namespace grid
