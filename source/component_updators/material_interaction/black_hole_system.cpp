/*
 * Turns nearby cells into orbiting particles and drags bodies, verlet points and entities toward
 * the hole's centre. The attractor id stored on the component ties the parts together: it is
 * obtained when the component is added, stamped on each swallowed particle, given a new position
 * every update, and used at removal to find the particles again. An update eats cells first, then
 * moves the attractor, then applies the pulls, and last rolls for damage. The update needs a grid
 * world and does nothing without one.
 */
#include "component_updators/material_interaction/black_hole_system.h"

#include "component_framework/entity_manager_templates.h"
#include "components/damage/damage.h"
#include "components/physics/velocity_component.h"
#include "components/physics/verlet_physics_component.h"
#include "components/player/character_data_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/entries/damage_entries.h"
#include "gameplay_utils/entries/physics_entries.h"
#include "gameplay_utils/services/projectile_math.h"
#include "grid/cells/cell.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "physics/cell_bodies/body_queries.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"
#include "physics/rigid_bodies/world_lock.h"
#include "utils/random/random.h"

#include <cmath>
#include <vector>

namespace {

using Vec2 = kuvo::math::CVector2<float>;
using Vec2i = kuvo::math::CVector2<int>;

constexpr float kPi = 3.1415927f;
// Random rays tried for the frame's first cell, and cells either side of it in the fan.
constexpr int32_t kProbeRays = 100;
constexpr int32_t kFanCells = 8;
// Life of a swirling particle (seconds; it does not count down while it is bound).
constexpr float kSwirlLife = 2.0f;
// The place a long wait for the rigid-body world reports: fixed, so that a log search for it keeps
// working wherever this code moves.
constexpr const char* kLockReportPlace = "source/component_updators/blackhole_system";
constexpr int32_t kLockReportLine = 212;

// (1, 0) becomes (0, 1). Applied to a direction from or to the centre, it gives the sideways part
// of the swirl.
Vec2 QuarterTurn(const Vec2& v)
{
    return {-v.y, v.x};
}

using projectile_math::Unit;

GridParticles* Particles()
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    return world ? world->GetGridParticles() : nullptr;
}

// What comes back when a hole goes: a flying cell of liquid, made after the attractor is released.
struct Returning
{
    int32_t material;
    float x, y, vx, vy;
    uint32_t color;
};

// Packs blue into the lowest byte, then green, red and alpha, cutting off fractions. Red 1, green
// 0.5, blue 0 and alpha 1 give 0xFFFF7F00, since 127.5 becomes 127.
uint32_t PackParticleColor(const grid::CellParticle& p)
{
    const kuvo::CColorFloat c = p.GetColor();
    auto byte = [](float v) { return static_cast<uint32_t>(static_cast<int32_t>(v * 255.0f)) & 0xffu; };
    return (byte(c.b)) | (byte(c.g) << 8) | (byte(c.r) << 16) | (byte(c.a) << 24);
}

} // namespace

void BlackHoleSystem::OnComponentAddedToEntity(ZEF::Entity* /*entity*/, BlackHoleComponent* hole)
{
    if (GridParticles* particles = Particles()) {
        hole->m_particle_attractor_id = particles->AddAttractor();
    }
}

void BlackHoleSystem::OnComponentRemovingFromEntity(ZEF::Entity* /*entity*/, BlackHoleComponent* hole)
{
    GridParticles* particles = Particles();
    if (!particles) {
        return;
    }
    // The values are copied out before Kill, and the new particles are created only once
    // RemoveAttractor has returned, so nothing is added while the callback is still visiting
    // particles.
    std::vector<Returning> returning;
    particles->RemoveAttractor(&hole->m_particle_attractor_id, [&returning](grid::CellParticle& p) {
        // Material 0 is the mark EatCell puts on particles of non-liquid cells. They carry on as
        // plain particles without a streak and never become matter again.
        if (p.mMaterial == 0) {
            p.mFlags &= static_cast<uint8_t>(~grid::particle_flags::kStreak);
            p.mStreakLength = 12.0f;
            return;
        }
        returning.push_back({p.mMaterial, p.mX, p.mY, p.mVelX, p.mVelY, PackParticleColor(p)});
        p.Kill();
    });
    for (const Returning& r : returning) {
        particles->CreateParticle(r.material, r.x, r.y, r.vx, r.vy, false, r.color, false);
    }
}

// Walks in steps of length 1 and looks up the cell under each truncated position. The walk ends
// when the squared distance from start reaches the squared length of the ray: from (0, 0) to (5,
// 0) it visits x = 1 to 5 and stops there because 25 >= 25. The lookup comes before that test, so
// a cell at the full distance is still found. When the walk finds nothing, `out` is left
// unchanged.
grid::ICell* BlackHoleSystem::FindFirstCellOnRay(const Vec2i& start, const Vec2i& target, Vec2i& out,
                                                 GridChunkMap* map)
{
    const float dx = static_cast<float>(target.x - start.x);
    const float dy = static_cast<float>(target.y - start.y);
    const float d2 = dx * dx + dy * dy;
    const int32_t n = static_cast<int32_t>(d2 + 0.5f);
    const float length = std::sqrt(d2);
    const Vec2 step = length > 0.0f ? Vec2{dx / length, dy / length} : Vec2{0.0f, 0.0f};
    // With start and target on one cell there is no direction to walk in, so that cell is looked
    // up directly. Here `out` is set even if the result is null.
    if (n < 1) {
        out = target;
        return map->GetCell(target.x, target.y);
    }
    Vec2 p{static_cast<float>(start.x), static_cast<float>(start.y)};
    for (;;) {
        p.x += step.x;
        p.y += step.y;
        const Vec2i at{static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)};
        if (grid::ICell* cell = map->GetCell(at.x, at.y)) {
            out = at;
            return cell;
        }
        const int32_t ex = at.x - start.x;
        const int32_t ey = at.y - start.y;
        if (ex * ex + ey * ey >= n) {
            return nullptr;
        }
    }
}

void BlackHoleSystem::EatCell(const BlackHoleComponent* hole, const Vec2& centre, grid::ICell* cell,
                              const Vec2i& at)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    // Material, colour and kind are read before ReleaseCell, because the cell is given up there
    // and must not be used afterwards.
    const int32_t material = cell->GetMaterial();
    const uint32_t color = cell->GetColor();
    const bool liquid = cell->IsLiquid() && !cell->IsSand();
    world->ReleaseCell(cell, at.x, at.y);
    const float vx = RandomFloat(-10.0f, 10.0f);
    const float vy = RandomFloat(-10.0f, 10.0f);
    grid::CellParticle* p = world->GetGridParticles()->CreateCosmeticParticle(
        material, static_cast<float>(at.x), static_cast<float>(at.y), vx, vy, color, 5.0f, 10.0f, true, false,
        true);
    // The cell is already gone from the grid at this point, so a failed creation just means that
    // nothing flies.
    if (!p) {
        return;
    }
    // The random velocity is replaced by one at right angles to the line from the centre. With the
    // centre at (0, 0), a cell at (3, 0) and a force of 10, the particle starts with (0, 40).
    const Vec2 swirl =
        QuarterTurn(Unit({static_cast<float>(at.x) - centre.x, static_cast<float>(at.y) - centre.y}));
    p->mVelX = 4.0f * hole->particle_attractor_force * swirl.x;
    p->mVelY = 4.0f * hole->particle_attractor_force * swirl.y;
    p->SetColor(color);
    p->mFlags2 &= static_cast<uint8_t>(~(grid::particle_flags2::kTimed | grid::particle_flags2::kOnGrid));
    // This binding is what lets the removal hook find the particle when the hole goes.
    p->mAttractor = hole->m_particle_attractor_id;
    p->mLifetime = kSwirlLife;
    p->mNoiseStrength = 1.0f;
    p->mNoiseScale = 0.05f;
    p->mGravityX = 0.0f;
    p->mGravityY = 0.0f;
    // Dropping the material decides the particle's fate at removal: only those that still have one
    // return as real matter. The colour was set separately above.
    if (!liquid) {
        p->mMaterial = 0;
    }
    if (RandomInRange(0, 1) == 0) {
        p->mFlags |= grid::particle_flags::kStreak;
        p->mStreakLength = 12.0f;
    }
}

void BlackHoleSystem::EatCells(const BlackHoleComponent* hole, const Vec2& centre)
{
    GridChunkMap* map = GetPhysicsContext().grid_world->GetChunkMap();
    const Vec2i c{static_cast<int32_t>(centre.x), static_cast<int32_t>(centre.y)};
    // Stretches an aim point out to the hole's radius, so each fan ray has the full reach however
    // near the first cell was. With the centre at (0, 0) and radius 20, the aim (3, 10) becomes
    // the target (5, 19).
    auto towards = [&](const Vec2& point) {
        const Vec2 u = Unit({point.x - centre.x, point.y - centre.y});
        return Vec2i{static_cast<int32_t>(centre.x + hole->radius * u.x),
                     static_cast<int32_t>(centre.y + hole->radius * u.y)};
    };
    Vec2i h;
    grid::ICell* first = nullptr;
    for (int32_t i = 0; i < kProbeRays && !first; ++i) {
        const float a = RandomFloat(-kPi, kPi);
        const Vec2 end{centre.x + hole->radius * std::cos(a), centre.y + hole->radius * std::sin(a)};
        first = FindFirstCellOnRay(c, {static_cast<int32_t>(end.x), static_cast<int32_t>(end.y)}, h, map);
    }
    // If no probe hits, the fan is skipped too, since it has no cell to spread around.
    if (!first) {
        return;
    }
    EatCell(hole, centre, first, h);
    // The fan runs across the ray that found the cell: along x for a mostly vertical ray, else along y.
    const bool vertical =
        std::fabs(static_cast<float>(h.y) - centre.y) > std::fabs(static_cast<float>(h.x) - centre.x);
    // A first cell 2 across and 9 up from the centre counts as vertical, so the aims lie 1 to 8
    // cells to either side of it along x. A tie goes to the y axis.
    const Vec2 axis = vertical ? Vec2{1.0f, 0.0f} : Vec2{0.0f, 1.0f};
    for (int32_t k = 1; k <= kFanCells; ++k) {
        for (const float side : {1.0f, -1.0f}) {
            const Vec2 aim{static_cast<float>(h.x) + side * k * axis.x,
                           static_cast<float>(h.y) + side * k * axis.y};
            Vec2i at;
            // Each ray starts at the centre again, and cells eaten earlier in this update are
            // already released, so a later ray can pass through their places to cells behind.
            if (grid::ICell* cell = FindFirstCellOnRay(c, towards(aim), at, map)) {
                EatCell(hole, centre, cell, at);
            }
        }
    }
}

void BlackHoleSystem::PullBodies(const BlackHoleComponent* hole, const Vec2& centre)
{
    PhysicsWorld* physics = GetPhysicsContext().GetPhysicsWorld();
    if (!physics) {
        return;
    }
    WaitForUnlockedWorld(physics, kLockReportPlace, kLockReportLine, mLockReportSeconds);
    const b2Vec2 p = WorldToBox2D(b2Vec2(centre.x, centre.y));
    const b2Vec2 reach = WorldToBox2DScale(Box2DPoint{1.5 * hole->radius, 1.5 * hole->radius});
    static std::vector<b2Body*> bodies;
    bodies.clear();
    b2AABB box;
    // From here on, positions and distances are in Box2D units. The box only preselects bodies;
    // the length test in the loop cuts its corners off to a circle of 1.5 times the radius.
    box.lowerBound = p - reach;
    box.upperBound = p + reach;
    QueryPhysicsAABB(box, physics->GetWorld(), false, bodies);
    const float force = hole->particle_attractor_force;
    for (b2Body* body : bodies) {
        if (body->GetType() == b2_staticBody) {
            continue;
        }
        b2Vec2 n = body->GetWorldCenter() - p;
        const float length = n.Normalize();
        if (length > reach.x) {
            continue;
        }
        // The pull fades linearly from full force at the centre to nothing at the edge, so a body
        // halfway out gets half. The check on reach avoids a division by zero for a hole without
        // radius.
        const float s = reach.x > 0.0f ? (1.0f - length / reach.x) * force : force;
        const Vec2 turned = QuarterTurn(Unit({n.x, n.y}));
        const b2Vec2 t = WorldToBox2DScale(Box2DPoint{turned.x * force, turned.y * force});
        // n points from the hole to the body, so the minus sign turns the push into a pull.
        b2Vec2 f = -s * (n + t);
        // Light bodies get a force scaled by their mass, which caps their acceleration at that of
        // a body of mass 1. At mass 0.25 the force is quartered and the acceleration stays the
        // same.
        if (body->GetMass() < 1.0f) {
            f *= body->GetMass();
        }
        f = WorldToBox2DScale(Box2DPoint{f.x, f.y});
        if (body->GetType() == b2_dynamicBody) {
            ApplyForce(body, f, p, true);
        }
        const float torque = RandomFloat(-15.0f, 15.0f);
        if (body->GetType() == b2_dynamicBody) {
            ApplyTorque(body, torque, true);
        }
    }
}

void BlackHoleSystem::PushEntities(ZEF::Entity* entity, const BlackHoleComponent* hole, const Vec2& centre)
{
    static std::vector<ZEF::Entity*> found;
    found.clear();
    mEntityManager->GetEntitiesInBox({centre.x - hole->radius, centre.y - hole->radius},
                                     {centre.x + hole->radius, centre.y + hole->radius}, found);
    const float force = hole->particle_attractor_force;
    for (ZEF::Entity* other : found) {
        // Skips the hole itself and verlet entities; verlet points get their pull from the push
        // registered in UpdateComponent.
        if (other == entity || mEntityManager->GetFirstComponent<VerletPhysicsComponent>(other)) {
            continue;
        }
        const Vec2 n = Unit({centre.x - other->GetPosition().x, centre.y - other->GetPosition().y});
        const Vec2 swirl = QuarterTurn(n);
        // The inward part is 1.5 times the sideways part, with no falloff over distance. With
        // force 2 and an entity straight to the right of the centre, n is (-1, 0) and the velocity
        // gains (-3, -2) on every update.
        const Vec2 v{force * swirl.x + 1.5f * force * n.x, force * swirl.y + 1.5f * force * n.y};
        if (auto* velocity = mEntityManager->GetFirstComponent<VelocityComponent>(other)) {
            velocity->mVelocity.x += v.x;
            velocity->mVelocity.y += v.y;
        }
        if (auto* character = mEntityManager->GetFirstComponent<CharacterDataComponent>(other)) {
            character->mVelocity.x += v.x;
            character->mVelocity.y += v.y;
        }
    }
}

void BlackHoleSystem::UpdateComponent(ZEF::Entity* entity, BlackHoleComponent* hole)
{
    if (!GetPhysicsContext().grid_world) {
        return;
    }
    const Vec2 centre = entity->GetPosition();
    EatCells(hole, centre);
    // The attractor does not follow the entity by itself, so its position is sent again every
    // update.
    Particles()->SetAttractor(hole->m_particle_attractor_id, centre.x, centre.y,
                              hole->particle_attractor_force);
    PullBodies(hole, centre);
    // The negative strength makes this push a pull. Radius 20 and force 10 register a reach of 60
    // and a strength of -0.25.
    PhysicsEntries().AddVerletPush(
        {centre.x, centre.y, 3.0f * hole->radius, -0.025f * hole->particle_attractor_force});
    PushEntities(entity, hole, centre);
    // The chance is rolled once per update, not per second, so the damage rate follows the update
    // rate. A probability of 0 never passes.
    if (hole->damage_probability > RandomFloat(0.0f, 1.0f)) {
        const float power = RandomFloat(30.0f, 120.0f);
        const float angle = RandomFloat(0.0f, 2.0f) * kPi;
        // The impulse is half the power along a random angle plus the full power at right angles
        // to it. At angle 0 and power 100 it is (50, 100), about 112 long.
        const Vec2 impulse{0.5f * power * std::cos(angle) - power * std::sin(angle),
                           0.5f * power * std::sin(angle) + power * std::cos(angle)};
        bool any = false;
        DamageEntries().ApplyToEntitiesInBox(hole->radius, hole->damage_amount, damage_bits::kPhysicsHit,
                                             0.5f, "", entity, centre, impulse, any, "mortal",
                                             RAGDOLL_FX::BLOOD_EXPLOSION);
    }
}
