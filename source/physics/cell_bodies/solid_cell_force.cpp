/*
 * Pushes a rigid body through one of its cells: finds the cell's body, gets past the world lock,
 * then applies the force at the cell's place in Box2D units.
 */
#include "physics/cell_bodies/solid_cell_force.h"

#include "grid/cells/cell.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"
#include "physics/rigid_bodies/world_lock.h"

#include <box2d/b2_body.h>

void ApplyForceAtSolidCell(PhysicsWorld* world, grid::CSolidCell* cell, const b2Vec2& force,
                           bool skip_when_locked)
{
    b2Body* body = cell ? cell->GetBody() : nullptr;
    if (!world || !body) {
        return;
    }
    if (world->IsLocked()) {
        if (skip_when_locked) {
            return;
        }
        WaitForUnlockedWorld(world, "grid/cells/csolidcell", 700);
    }
    if (body->GetType() != b2_dynamicBody) {
        return;
    }
    // Read after the lock check, so that a wait for a running step ends before the place is taken,
    // not after.
    const grid::IntPoint at = cell->GetPosition();
    const b2Vec2 point = WorldToBox2D(b2Vec2(static_cast<float>(at.x), static_cast<float>(at.y)));
    ApplyForce(body, force, point, true);
}
