// The velocity of entities without a body of their own: gravity unless something holds them up, air
// friction, drag and splashes in liquid, and the terminal speed. Entities with a body only mirror it.

#include "component_framework/entity_manager_templates.h"
#include "component_updators/physics/cell_kinds.h"
#include "component_updators/physics/motion_systems.h"
#include "component_updators/physics/physics_body_system.h"
#include "components/player/character_data_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "utils/random/random.h"

#include <cmath>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

// Liquid cells in the 3 x 3 around (px, py); on the ground, three in four of them splash away against
// the velocity.
int32_t CountLiquid(grid::GridWorld* world, int32_t px, int32_t py, bool splash, const Vec2f& velocity)
{
    // The result lies between 0 and 9. A cell is counted before the splash test, so one that
    // leaves as a particle still adds to this update's drag.
    int32_t count = 0;
    GridChunkMap* map = world->GetChunkMap();
    for (int32_t y = py - 1; y <= py + 1; ++y) {
        for (int32_t x = px - 1; x <= px + 1; ++x) {
            grid::ICell* cell = map->GetCell(x, y);
            if (!IsLiquidNotSand(cell)) {
                continue;
            }
            ++count;
            if (!splash || RandomInRange(0, 100) >= 75) {
                continue;
            }
            // A tenth of the velocity, turned by up to 0.3 radians either way and negated: at
            // velocity (0, 100) and angle 0 the cell leaves at (0, -10), upward, since y grows
            // downward.
            const Vec2f v(0.1f * velocity.x, 0.1f * velocity.y);
            const float angle = RandomFloat(-0.3f, 0.3f);
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            if (GridParticles* particles = world->GetGridParticles()) {
                particles->ReleaseCellAsParticle(cell, x, y, -(v.x * c - v.y * s), -(v.y * c + v.x * s),
                                                 true);
            }
        }
    }
    return count;
}

// An empty cell (null), a liquid or a gas holds nothing up; whatever else lies below switches
// gravity off.
bool HeldUpBy(grid::ICell* below)
{
    return below && !IsLiquidNotSand(below) && below->GetCellKind() != grid::kCellTypeGas;
}

// Order matters: friction and drag take their share of the speed gravity has just changed, and the
// terminal speed comes last so that nothing can push the result past it.
void Integrate(VelocityComponent* c, grid::ICell* below, int32_t liquid_count, float dt)
{
    Vec2f& v = c->mVelocity;
    if (!HeldUpBy(below)) {
        v = Vec2f(v.x + c->gravity_x * dt, v.y + c->gravity_y * dt);
    }
    v = Vec2f(v.x - v.x * dt * c->air_friction, v.y - v.y * dt * c->air_friction);
    if (liquid_count > 0) {
        // Each counted cell takes the fraction dt off the speed: 9 cells at a dt of 1/60 remove 15
        // percent in one update.
        const float drag = static_cast<float>(liquid_count) * dt;
        v = Vec2f(v.x - v.x * drag, v.y - v.y * drag);
    }
    const float speed_squared = v.x * v.x + v.y * v.y;
    // Both parts are scaled alike, which keeps the direction: (30, 40) with a limit of 25 becomes
    // (15, 20).
    if (c->apply_terminal_velocity && speed_squared > c->terminal_velocity * c->terminal_velocity) {
        const float speed = std::sqrt(speed_squared);
        v = speed > 0.0f ? Vec2f(v.x / speed * c->terminal_velocity, v.y / speed * c->terminal_velocity)
                         : Vec2f(0.0f, 0.0f);
    }
}

} // namespace

void VelocitySystem::UpdateComponent(ZEF::Entity* entity, VelocityComponent* c)
{
    if (PhysicsBodyComponent* body = mEntityManager->GetFirstComponent<PhysicsBodyComponent>(entity)) {
        if (IsBodyAlive(body)) {
            const b2Vec2 v = Box2DToWorldScale(body->mBody->GetLinearVelocity());
            c->mVelocity = Vec2f(v.x, v.y);
        }
        // Also reached when the body is not alive; mVelocity then keeps its last value.
        return;
    }
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (!world) {
        return;
    }
    const int32_t px = static_cast<int32_t>(entity->GetPosition().x);
    const int32_t py = static_cast<int32_t>(entity->GetPosition().y);
    grid::ICell* below = world->GetChunkMap()->GetCell(px, py + 1);
    int32_t count = 0;
    // An entity that stays in its pixel skips the scan, so its count is 0 and it gets no liquid
    // drag.
    if (px != c->mPrevPosition.x || py != c->mPrevPosition.y) {
        const CharacterDataComponent* data =
            mEntityManager->GetFirstComponent<CharacterDataComponent>(entity);
        // Without character data the entity counts as grounded, and displace_liquid alone decides
        // whether it splashes.
        const bool on_ground = data ? data->is_on_ground : true;
        count = CountLiquid(world, px, py, on_ground && c->displace_liquid, c->mVelocity);
        c->mPrevPosition = kuvo::math::CVector2<int>(px, py);
    }
    if (c->updates_velocity) {
        Integrate(c, below, count, mDeltaTime);
    }
    // Must run before the next line overwrites the previous count: 6 cells last time and 0 now
    // give 6.
    c->mAverageLiquidHitCount = std::max(c->mLatestLiquidHitCount, count);
    c->mLatestLiquidHitCount = count;
}
