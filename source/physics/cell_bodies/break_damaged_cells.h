#pragma once
// BreakDamagedCells: the cells of a rigid body that lost hit points (a crack ran through them) fly off
// as cosmetic particles and leave the body, which the cell world then splits along the gap. Main
// thread only; it waits for the rigid-body world to be unlocked first, as every change of a body does.

class PhysicsWorld;

namespace grid {
class GridWorld;
class PhysicsBridge;

// Every cell of the bridge's body whose hp is below its material's hp becomes a particle of its
// material and colour (velocity drawn in -7.5 .. 7.5 per axis, x first) and is freed from the grid.
void BreakDamagedCells(PhysicsBridge& bridge, GridWorld& world, const PhysicsWorld* physics);

} // namespace grid
