// What an explosion does to things that are not plain cells: it damages the mortal entities its rays
// reach and pushes the rigid bodies whose own cells stopped its rays.

#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_updators/explosions/explosion_run.h"
#include "components/damage/damage_model_component.h"
#include "components/projectiles/hitbox_component.h"
#include "gameplay_utils/contexts/explosion_context.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/entries/damage_entries.h"
#include "physics/cell_bodies/body_queries.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"
#include "physics/rigid_bodies/world_lock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The place a long wait for the rigid-body world reports in the log.
constexpr char kExplosionLockSource[] = "gameplay_utils/explosion_factory";

using Vec2 = kuvo::math::CVector2<float>;

// Hit boxes are sampled inside on a grid of this step (pixels), away from their edges by as much.
constexpr float kHitboxSampleStep = 10.0f;
// Explosion pushes are given per second of a 60-frame second, as the damage step expects.
constexpr float kExplosionImpulseScale = 3600.0f;

bool RayPassesBeyond(const ExplosionRun& run, float dx, float dy, float d2)
{
    return run.rays.Towards(dx, dy).reach > d2;
}

bool IsHitboxExposed(const ExplosionRun& run, const Vec2& at, const HitboxComponent& box, float d2)
{
    const float x0 = at.x + box.aabb_min_x;
    const float x1 = at.x + box.aabb_max_x;
    const float y0 = at.y + box.aabb_min_y;
    const float y1 = at.y + box.aabb_max_y;
    const Vec2& c = run.centre;
    const Vec2 probes[] = {at, {x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    for (const Vec2& p : probes) {
        if (RayPassesBeyond(run, p.x - c.x, p.y - c.y, d2)) {
            return true;
        }
    }
    for (float x = x0 + kHitboxSampleStep; x < x1 - kHitboxSampleStep; x += kHitboxSampleStep) {
        for (float y = y0 + kHitboxSampleStep; y < y1 - kHitboxSampleStep; y += kHitboxSampleStep) {
            if (RayPassesBeyond(run, x - c.x, y - c.y, d2)) {
                return true;
            }
        }
    }
    return false;
}

// The multiplier of the damage: the largest of the exposed hit boxes, 0 when none is exposed. An entity
// without hit boxes is hurt fully when its ray reaches it, in the same sense as a hit box: a ray that
// stops short of it has met rock that shelters it, so hurting it then (and sparing it when the ray goes
// past) would spare an exposed creature and hurt a sheltered one.
float ExposureMultiplier(const ExplosionRun& run, ZEF::Entity* entity, float d2)
{
    const Vec2 at = entity->GetPosition();
    auto boxes = run.entities->GetComponentIterator<HitboxComponent>(entity);
    HitboxComponent* box = boxes.Next();
    if (!box) {
        return RayPassesBeyond(run, at.x - run.centre.x, at.y - run.centre.y, d2) ? 1.0f : 0.0f;
    }
    float multiplier = 0.0f;
    for (; box; box = boxes.Next()) {
        if (box->mIsEnabled && IsHitboxExposed(run, at, *box, d2)) {
            multiplier = std::max(multiplier, box->damage_multiplier);
        }
    }
    return multiplier;
}

Vec2 UnitOrZero(const Vec2& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.0f ? Vec2{v.x / length, v.y / length} : Vec2{0.0f, 0.0f};
}

void DamageOneEntity(const ExplosionRun& run, ZEF::Entity* entity, float d2, float multiplier)
{
    const ConfigExplosion& config = run.config;
    const float r = run.radius;
    const float falloff = r > 0.0f ? std::clamp(1.0f - std::sqrt(d2) / r, 0.0f, 1.0f) : 1.0f;
    const ValueRange& power = config.physics_explosion_power;
    const float push =
        ((power.max - power.min) * falloff + power.min) * config.physics_multiplier_ragdoll_force;
    const Vec2 direction = UnitOrZero(entity->GetPosition() - run.centre);
    Damage damage;
    damage.target = entity;
    damage.damage_by_type.explosion = config.damage * multiplier;
    damage.ragdoll_impulse = {direction.x * push * kExplosionImpulseScale,
                              direction.y * push * kExplosionImpulseScale};
    damage.position = entity->GetPosition();
    damage.knockback_force =
        config.knockback_force != 0.0f ? config.knockback_force * r * 10.0f * (0.5f * falloff + 0.5f) : 0.0f;
    damage.entity_thats_responsible = config.who_is_responsible;
    damage.ragdoll_fx = RAGDOLL_FX::NORMAL;
    damage.damage_critical = config.damage_critical;
    damage.explosion_radius = r;
    DamageEntries().TakeDamage(damage);
}

} // namespace

void DamageExplosionEntities(ExplosionRun& run)
{
    if (!run.entities) {
        return;
    }
    const float r = run.radius;
    run.entities->GetEntitiesWithComponentInBox<DamageModelComponent>(
        {run.centre.x - r, run.centre.y - r}, {run.centre.x + r, run.centre.y + r}, run.hit_entities);
    for (size_t i = 0; i < run.hit_entities.size(); ++i) {
        ZEF::Entity* entity = run.hit_entities[i];
        if (entity->IsKilled() || static_cast<uint32_t>(entity->mId) == run.config.dont_damage_this) {
            continue;
        }
        const Vec2 offset = entity->GetPosition() - run.centre;
        const float d2 = offset.x * offset.x + offset.y * offset.y;
        if (r * r < d2) {
            continue;
        }
        const float multiplier = ExposureMultiplier(run, entity, d2);
        if (multiplier > 0.0f) {
            DamageOneEntity(run, entity, d2, multiplier);
        }
    }
}

void PushExplosionBodies(ExplosionRun& run)
{
    PhysicsWorld* physics = GetPhysicsContext().GetPhysicsWorld();
    if (!physics) {
        return;
    }
    const float rb = WorldToBox2DScale(run.radius);
    WaitForUnlockedWorld(physics, kExplosionLockSource, __LINE__);
    const Vec2 c = WorldToBox2D(run.centre);
    b2AABB box;
    box.lowerBound = {c.x - rb, c.y - rb};
    box.upperBound = {c.x + rb, c.y + rb};
    QueryPhysicsAABB(box, physics->GetWorld(), false, run.hit_bodies);
    const ValueRange& power = run.config.physics_explosion_power;
    grid::GridRandomUtility& random = GetExplosionContext().random;
    for (b2Body* body : run.hit_bodies) {
        const b2Vec2 mass_centre = body->GetWorldCenter();
        Vec2 delta{mass_centre.x - c.x, mass_centre.y - c.y};
        float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
        if (length < std::numeric_limits<float>::epsilon()) {
            length = 0.0f;
        } else {
            delta = {delta.x / length, delta.y / length};
        }
        const Vec2 world_centre = Box2DToWorld(Vec2{mass_centre.x, mass_centre.y});
        if (run.rays.Towards(world_centre.x - run.centre.x, world_centre.y - run.centre.y).body != body) {
            continue;
        }
        if (rb < length) {
            continue;
        }
        const float falloff = rb > 0.0f ? 1.0f - length / rb : 1.0f;
        float strength = (power.max - power.min) * falloff + power.min;
        if (body->GetMass() < 1.0f) {
            strength *= body->GetMass();
        }
        const Vec2 force = WorldToBox2DScale(Vec2{delta.x * strength, delta.y * strength});
        const float torque = random.RandomFloat(-15.0f, 15.0f);
        if (body->GetType() == b2_dynamicBody) {
            ApplyForce(body, {force.x * kExplosionImpulseScale, force.y * kExplosionImpulseScale}, {c.x, c.y},
                       true);
            ApplyTorque(body, torque, true);
        }
    }
}
