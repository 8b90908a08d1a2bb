// Bodies that wait for their ground's collision: a body made where the ground's collision is dropped
// (every body's creation drops it about itself) and cannot be rebuilt yet, because the chunks about that
// ground are still loading, would fall into the ground meanwhile. A body brought back resting on the
// ground at a continue sank cells deep into brick that way before its collision came.

#include "grid/update/grid_world_thread_impl.h"
#include "grid/world/grid_world.h"
#include "physics/cell_body_world.h"
#include "physics/physics_bridge.h"
#include "physics/physics_world.h"
#include "physics/world_lock.h"

#include <box2d/b2_body.h>
#include <cmath>

namespace grid {

namespace {

using Vec2f = kuvo::math::CVector2<float>;

} // namespace

void CellBodyWorld::HoldBodiesOffBareGround()
{
    GridWorldThreadImpl* areas = mGrid.GetThreadImpl();
    if (!areas->AwaitsGroundCollision() && mHeldOffBareGround == 0) {
        return;
    }
    int32_t held = 0;
    for (b2Body* body : mPhysicsBodies) {
        PhysicsBridge* bridge = GetPhysicsBridge(body);
        if (!bridge) {
            continue;
        }
        bool bare = false;
        if (body->GetType() == b2_dynamicBody && areas->AwaitsGroundCollision() &&
            (body->IsEnabled() || bridge->mHeldOffBareGround)) {
            Vec2f min;
            Vec2f max;
            bridge->GetAABB(min, max);
            bare = areas->HasGroundWithoutCollision(
                {static_cast<int32_t>(std::floor(min.x)) - 1, static_cast<int32_t>(std::floor(min.y)) - 1},
                {static_cast<int32_t>(std::ceil(max.x)) + 1, static_cast<int32_t>(std::ceil(max.y)) + 1});
        }
        if (bare) {
            // Also when something else enabled it meanwhile.
            if (body->IsEnabled()) {
                WAIT_FOR_UNLOCKED_WORLD(mPhysics.get());
                body->SetEnabled(false);
            }
            bridge->mHeldOffBareGround = true;
        } else if (bridge->mHeldOffBareGround) {
            WAIT_FOR_UNLOCKED_WORLD(mPhysics.get());
            body->SetEnabled(true);
            bridge->mHeldOffBareGround = false;
        }
        held += bridge->mHeldOffBareGround ? 1 : 0;
    }
    mHeldOffBareGround = held;
}

} // namespace grid
