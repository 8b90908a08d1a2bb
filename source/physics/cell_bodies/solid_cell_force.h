#pragma once
// A push on the rigid body of one solid cell, at the cell's place, for callers that hit a single pixel
// of a body (the force helpers of physics_world.h take a body and a point).

#include <box2d/b2_math.h>

class PhysicsWorld;

namespace grid {
class CSolidCell;
}

// The force (rigid-body units) at the cell's place: the body's force grows by it and its torque by
// (p - c) x f, c the centre of mass; a sleeping body wakes. Only dynamic bodies move; a cell without a
// body does nothing. While the world is locked or stepping the call returns at once with
// skip_when_locked, or else waits for it, logging the wait once it has lasted 3.5 s.
void ApplyForceAtSolidCell(PhysicsWorld* world, grid::CSolidCell* cell, const b2Vec2& force,
                           bool skip_when_locked);
