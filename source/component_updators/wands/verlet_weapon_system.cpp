/*
 * Makes swinging chains act on the world, one weapon entity at a time. The update first settles
 * the fade, the shooter and the anchor, then passes them in one Strike to each child that carries
 * a chain. A chain's points are handled from the hand outwards, and each point's last displacement
 * drives the shoving, the damage and the push on rigid bodies in turn. The displacement comes from
 * the current and previous positions, so anything that moves one array must move the other too.
 * The working lists are static, which ties the code to one thread.
 */
#include "component_updators/wands/verlet_weapon_system.h"

#include "component_framework/entity_manager_templates.h"
#include "components/damage/damage_model_component.h"
#include "components/physics/velocity_component.h"
#include "components/physics/verlet_physics_component.h"
#include "components/projectiles/hitbox_component.h"
#include "components/projectiles/projectile_component.h"
#include "components/sprites/sprite_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/entries/damage_entries.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "gameplay_utils/queries/hitbox_queries.h"
#include "physics/cell_bodies/body_queries.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"
#include "physics/rigid_bodies/world_lock.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <vector>

namespace {

// The place a long wait for the rigid-body world reports in the log.
constexpr char kVerletLockSource[] = "source/component_updators/verletweapon_system";
constexpr int32_t kVerletLockLine = 59;

using Vec2f = kuvo::math::CVector2<float>;

constexpr float kFramesPerSecond = 60.0f;
constexpr float kFadeStops = 0.02f; // at or below this fade the weapon no longer acts

// What stays the same for all chains of one weapon during one update. The anchor is fixed before
// the chains run, so moving the weapon entity along the way doesn't shift it.
struct Strike
{
    ZEF::Entity* weapon = nullptr;
    ZEF::Entity* shooter = nullptr;
    Vec2f anchor;
    float physics_half_size = 0.0f; // rigid-body units
};

// The live "mortal" entities, other than the two skipped, with an enabled hit box touching the box.
void CollectMortalsNear(ZEF::EntityManager& manager, const Vec2f& lo, const Vec2f& hi,
                        const ZEF::Entity* skip_a, const ZEF::Entity* skip_b, std::vector<ZEF::Entity*>& out)
{
    out.clear();
    std::vector<ZEF::Entity*>* mortals = manager.GetEntitiesWithTag("mortal");
    if (!mortals) {
        return;
    }
    for (ZEF::Entity* e : *mortals) {
        if (!e || e->IsKilled() || e == skip_a || e == skip_b) {
            continue;
        }
        auto it = manager.GetComponentIterator<HitboxComponent>(e);
        while (HitboxComponent* box = it.NextEnabled()) {
            const HitboxWorldRect r = HitboxWorldBox(*e, *box);
            // Boxes that only share an edge count as touching.
            if (r.min.x <= hi.x && r.max.x >= lo.x && r.min.y <= hi.y && r.max.y >= lo.y) {
                out.push_back(e);
                // One touching box is enough. Without the break a creature with two hit boxes in
                // range would be listed twice and hurt twice by the same chain point.
                break;
            }
        }
    }
}

void Shove(ZEF::EntityManager& manager, const Strike& s, const Vec2f& lo, const Vec2f& hi, const Vec2f& p,
           const Vec2f& d, ZEF::Entity* holder)
{
    // Only a point travelling towards the anchor shoves. With the anchor at (0, 0), a point at
    // (10, 0) and a motion of (-2, 0), the dot product is 20, so it pulls things in at (-120, 0)
    // per second. A point that stands still or moves outwards gives 0 or less and does nothing.
    const Vec2f to_anchor = s.anchor - p;
    if (to_anchor.x * d.x + to_anchor.y * d.y <= 0.0f) {
        return;
    }
    static std::vector<ZEF::Entity*> in_box;
    in_box.clear();
    manager.GetEntitiesInBox(lo, hi, in_box);
    // The motion is per frame, while the velocity and knockback get it per second.
    const Vec2f push(d.x * kFramesPerSecond, d.y * kFramesPerSecond);
    for (ZEF::Entity* e : in_box) {
        if (e == s.shooter || e == holder) {
            continue;
        }
        if (auto* velocity = manager.GetFirstComponent<VelocityComponent>(e)) {
            // The velocity is replaced, not added to, so when several points reach the same entity
            // in one frame the last one decides.
            velocity->mVelocity = push;
        }
        if (auto* model = manager.GetFirstComponent<DamageModelComponent>(e)) {
            DamageEntries().ApplyKnockback(e, *model, push.x, push.y, false);
        }
    }
}

void Hurt(ZEF::EntityManager& manager, const Strike& s, const VerletWeaponComponent& c, const Vec2f& lo,
          const Vec2f& hi, const Vec2f& p, const Vec2f& d)
{
    static std::vector<ZEF::Entity*> mortals;
    // The targets are gathered before any damage is dealt, so the tag's entity list is not being
    // walked while TakeDamage runs. Both the shooter and the weapon are left out.
    CollectMortalsNear(manager, lo, hi, s.shooter, s.weapon, mortals);
    // The amount depends only on the point's motion, so every target of this point gets the same.
    // An amount of 0 still sends the entry, with its impulse.
    const float amount = VerletWeaponDamage(c, d);
    for (ZEF::Entity* e : mortals) {
        if (!manager.GetFirstComponent<DamageModelComponent>(e)) {
            continue;
        }
        Damage damage;
        damage.target = e;
        damage.damage_by_type.melee = amount;
        damage.position = p;
        damage.ragdoll_impulse = Vec2f(c.impulse_coeff * d.x, c.impulse_coeff * d.y);
        // A shooter that is missing or already killed is recorded as 0, so the damage has nobody
        // responsible.
        damage.entity_thats_responsible =
            s.shooter && !s.shooter->IsKilled() ? EntityRegistry::AddEntity(s.shooter) : 0;
        DamageEntries().TakeDamage(damage);
    }
}

void PushBodies(PhysicsWorld* world, const Strike& s, const VerletWeaponComponent& c, const Vec2f& p,
                const Vec2f& d)
{
    if (!world) {
        return;
    }
    const Vec2f at = WorldToBox2D(p);
    b2AABB box;
    box.lowerBound.Set(at.x - s.physics_half_size, at.y - s.physics_half_size);
    box.upperBound.Set(at.x + s.physics_half_size, at.y + s.physics_half_size);
    std::vector<b2Body*> bodies;
    QueryPhysicsAABB(box, world->GetWorld(), false, bodies);
    for (b2Body* body : bodies) {
        // Static and kinematic bodies do not answer to impulses, so they are skipped.
        if (body->GetType() != b2_dynamicBody) {
            continue;
        }
        const b2Vec2 v = body->GetLinearVelocity();
        // Box2D divides an impulse by the mass, so the mass factor here makes light and heavy
        // bodies change speed alike. With a coefficient of 3 the velocity moves by 3 / 60 * 10 =
        // 0.5 of the gap to d: a resting body and a d of (4, 0) give (2, 0).
        const float k = body->GetMass() * c.physics_impulse_coeff / kFramesPerSecond * 10.0f;
        body->ApplyLinearImpulseToCenter(b2Vec2((d.x - v.x) * k, (d.y - v.y) * k), true);
    }
}

// A chain last laid out elsewhere (where it was loaded, or where the weapon was put away) is carried to
// the hand whole, its shape kept: pulled there by its pinned point it would sweep across the world and
// hurt all it crossed. A hand moves far less than the chain's length in a frame.
void BringChainToHand(VerletPhysicsComponent& chain, const Vec2f& anchor)
{
    // The stored count and the array may disagree, so the smaller one bounds the loop.
    const int32_t points = std::min<int32_t>(chain.num_points, static_cast<int32_t>(chain.positions.size()));
    if (points < 1 || chain.positions_prev.size() < static_cast<size_t>(points)) {
        return;
    }
    const Vec2f d = anchor - chain.positions[0];
    // Ten points at a resting distance of 3 give a reach of 30: a hand 20 away leaves the chain to
    // follow by itself, one 50 away carries it over. The floor of 1 keeps the limit above zero for
    // a chain with no resting distance.
    const float reach = std::max(1.0f, static_cast<float>(points) * chain.resting_distance);
    if (d.x * d.x + d.y * d.y <= reach * reach) {
        return;
    }
    for (int32_t i = 0; i < points; ++i) {
        // Both arrays shift by the same amount, so each point's displacement stays as it was and
        // the jump itself counts as no motion.
        chain.positions[static_cast<size_t>(i)] += d;
        chain.positions_prev[static_cast<size_t>(i)] += d;
    }
}

void StrikeWithChain(ZEF::EntityManager& manager, const Strike& s, const VerletWeaponComponent& c,
                     ZEF::Entity* chain_entity, VerletPhysicsComponent& chain, PhysicsWorld* world)
{
    chain_entity->SetPosition(s.anchor);
    // This has to come before the loop, which reads the positions to find what each point touches.
    BringChainToHand(chain, s.anchor);
    ZEF::Entity* holder = s.weapon->mParent;
    const int32_t points = std::min<int32_t>(chain.num_points, static_cast<int32_t>(chain.positions.size()));
    for (int32_t i = 0; i < points; ++i) {
        const Vec2f p = chain.positions[static_cast<size_t>(i)];
        const Vec2f d = p - chain.positions_prev[static_cast<size_t>(i)];
        if (i == points - 1) {
            // The weapon entity rides on the chain's tip. With several chains, the last one
            // handled decides where it ends up.
            s.weapon->SetPosition(p);
        }
        const Vec2f lo(p.x - c.damage_radius, p.y - c.damage_radius);
        const Vec2f hi(p.x + c.damage_radius, p.y + c.damage_radius);
        Shove(manager, s, lo, hi, p, d, holder);
        Hurt(manager, s, c, lo, hi, p, d);
        PushBodies(world, s, c, p, d);
    }
}

// Reaches the sprites of the direct children only, not those of the weapon entity itself or of
// deeper descendants.
void SetChildSpritesAlpha(ZEF::EntityManager& manager, ZEF::Entity* weapon, float alpha)
{
    if (!weapon->mChildren) {
        return;
    }
    for (ZEF::Entity* child : *weapon->mChildren) {
        auto it = manager.GetComponentIterator<SpriteComponent>(child);
        while (SpriteComponent* sprite = it.Next()) {
            sprite->alpha = alpha;
        }
    }
}

// The holder whose "hand" pins the chains: the parent itself or, for an item carried in an inventory, the
// nearest ancestor with a hand.
ZEF::Entity* HandOf(ZEF::EntityManager& manager, ZEF::Entity* parent)
{
    for (ZEF::Entity* e = parent; e; e = e->mParent) {
        Vec2f unused;
        bool found = false;
        GetEntityHotspotPosition(unused, e, "hand", &manager, &found);
        if (found) {
            return e;
        }
    }
    return nullptr;
}

} // namespace

float VerletWeaponFade(int32_t lifetime, int32_t fade_duration_frames)
{
    // With 15 frames left of a 30-frame fade the result is 0.5. A fade duration of 0 skips the
    // division and keeps the weapon at full strength to the end.
    if (lifetime < fade_duration_frames && fade_duration_frames > 0) {
        return static_cast<float>(lifetime) / static_cast<float>(fade_duration_frames);
    }
    return 1.0f;
}

float VerletWeaponDamage(const VerletWeaponComponent& weapon, const Vec2f& motion)
{
    // A motion of (3, 4) with a coefficient of 0.02 gives 25 * 0.02 = 0.5. A damage_max of 0.4
    // then cuts it to 0.4, and a damage_min_step of 0.45 would turn that into 0, because the step
    // is tested after the cap.
    float amount = (motion.x * motion.x + motion.y * motion.y) * weapon.damage_coeff;
    if (!(weapon.damage_max > amount)) {
        amount = weapon.damage_max;
    }
    return amount < weapon.damage_min_step ? 0.0f : amount;
}

void VerletWeaponSystem::UpdateComponent(ZEF::Entity* entity, VerletWeaponComponent* component)
{
    Strike strike;
    strike.weapon = entity;
    // Without a projectile component the fade stays 1, so a carried weapon neither fades nor stops
    // acting.
    float fade = 1.0f;
    if (const auto* projectile = mEntityManager->GetFirstComponent<ProjectileComponent>(entity)) {
        fade = VerletWeaponFade(projectile->lifetime, component->fade_duration_frames);
        strike.shooter = EntityRegistry::GetEntity(projectile->mWhoShot);
    }
    strike.physics_half_size = WorldToBox2DScale(component->physics_force_radius);
    // This is the final anchor for a weapon without a parent; with one, the hand's hotspot is
    // asked for next.
    strike.anchor = entity->GetPosition();
    if (ZEF::Entity* parent = entity->mParent) {
        ZEF::Entity* hand = HandOf(*mEntityManager, parent);
        GetEntityHotspotPosition(strike.anchor, hand ? hand : parent, "hand", mEntityManager);
        // A weapon held out of an inventory belongs to the creature holding it: it never hurts its wielder.
        if (hand && hand != parent && !strike.shooter) {
            // Set as the shooter, the carrier is skipped by both the shoving and the damage, and
            // is named as responsible for the hits.
            strike.shooter = hand;
        }
    }
    if (fade > kFadeStops && entity->mChildren) {
        PhysicsWorld* world = GetPhysicsContext().GetPhysicsWorld();
        // Waiting once here covers all the chains below, whose points query bodies and apply
        // impulses to them.
        WaitForUnlockedWorld(world, kVerletLockSource, kVerletLockLine);
        for (ZEF::Entity* child : *entity->mChildren) {
            if (auto* chain = mEntityManager->GetFirstComponent<VerletPhysicsComponent>(child)) {
                StrikeWithChain(*mEntityManager, strike, *component, child, *chain, world);
            }
        }
    }
    // Outside the condition on purpose of the fade: the sprites follow it even on frames when the
    // weapon no longer acts.
    SetChildSpritesAlpha(*mEntityManager, entity, fade);
}
