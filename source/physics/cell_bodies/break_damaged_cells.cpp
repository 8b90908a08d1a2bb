#include "physics/cell_bodies/break_damaged_cells.h"

#include "grid/cells/cell.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/rigid_bodies/world_lock.h"
#include "utils/random/random.h"

#include <vector>

namespace grid {

namespace {

// Spread of the broken cells' speed, per axis (cells per second).
constexpr float kBreakSpeed = 7.5f;
// Lifetime of a broken cell's particle (seconds).
constexpr float kBreakLifeMin = 5.0f;
constexpr float kBreakLifeMax = 10.0f;

} // namespace

void BreakDamagedCells(PhysicsBridge& bridge, GridWorld& world, const PhysicsWorld* physics)
{
    if (physics) {
        WAIT_FOR_UNLOCKED_WORLD(physics);
    }
    // Collected first: freeing a cell queues it, and the body's list must stay as it is while walked.
    std::vector<CSolidCell*> damaged;
    for (CSolidCell* cell : bridge.mCells) {
        const CellData* material = cell ? cell->GetCellData() : nullptr;
        if (material && cell->GetHp() < material->hp) {
            damaged.push_back(cell);
        }
    }
    GridParticles* particles = world.GetGridParticles();
    for (CSolidCell* cell : damaged) {
        const IntPoint at = cell->GetPosition();
        const float vx = ::RandomFloat(-kBreakSpeed, kBreakSpeed);
        const float vy = ::RandomFloat(-kBreakSpeed, kBreakSpeed);
        if (particles) {
            particles->CreateCosmeticParticle(cell->GetMaterial(), static_cast<float>(at.x),
                                              static_cast<float>(at.y), vx, vy, cell->GetColor(),
                                              kBreakLifeMin, kBreakLifeMax, true, false, true);
        }
        world.FreeCell(cell);
    }
}

} // namespace grid
