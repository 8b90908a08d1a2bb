/*
 * Recharges each shield's energy, shows it in the sprite, light and ring emitters, and reflects
 * hostile projectiles while the energy is at or above energy_required_to_shield. An update
 * collects the projectiles in the box around the shield and hands them one by one to TryBlock,
 * which tests them in the shield's own turned frame and passes a hit on to Block. Block mirrors
 * the velocity, changes the shooter and takes the cost from the energy; once that falls below the
 * threshold, the loop ends for the frame. mPrevPosition links one update to the next, so the
 * shield's own motion counts in the crossing test.
 */
#include "component_updators/damage/energy_shield_system.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/tag_manager.h"
#include "components/creatures/genome_data_component.h"
#include "components/physics/velocity_component.h"
#include "components/projectiles/projectile_component.h"
#include "components/sprites/light_component.h"
#include "components/sprites/particle_emitter_component.h"
#include "components/sprites/sprite_component.h"
#include "gameplay_utils/contexts/damage_context.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/entries/sprite_entries.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"

#include <cmath>

namespace {

using Vec2 = kuvo::math::CVector2<float>;

constexpr float kDegreesToRadians = 0.017453292f;

// Turns v by angle in radians, from the x axis towards the y axis: (1, 0) turned by half pi
// becomes (0, 1). A negated facing therefore brings world offsets into the shield's frame.
Vec2 Rotate(const Vec2& v, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return Vec2(v.x * c - v.y * s, v.x * s + v.y * c);
}

float LengthOf(const Vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// The event hook is optional: without it the shield blocks and recharges as usual, only without
// its events.
void PlayShieldEvent(ZEF::Entity* entity, const char* name)
{
    if (GetDamageContext().play_entity_event) {
        GetDamageContext().play_entity_event(entity, name);
    }
}

// The herd of the nearest ancestor (the shield itself not looked at) with a genome; -1 without one.
int32_t ShieldHerd(ZEF::EntityManager* manager, ZEF::Entity* shield, int32_t frame)
{
    for (ZEF::Entity* up = shield->mParent; up; up = up->mParent) {
        if (auto* genome = manager->GetFirstComponent<GenomeDataComponent>(up)) {
            return genome->herd_id.Get(frame);
        }
    }
    return -1;
}

template <typename Visit>
void ForTaggedEmitters(ZEF::EntityManager* manager, ZEF::Entity* entity, const char* tag, Visit visit)
{
    // A tag no component has declared has an empty mask, which every enabled emitter carries.
    const uint64_t mask = GetComponentTagManager()->FindTag(tag);
    auto iterator = manager->GetComponentIterator<ParticleEmitterComponent>(entity);
    while (ParticleEmitterComponent* emitter = iterator.NextEnabledWithTags(mask)) {
        visit(emitter);
    }
}

constexpr float kSparkStreakLength = 12.0f;

void ThrowSparks(const Vec2& at, const Vec2& reflected)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    const CellFactory* materials = grid::GetMaterialRegistry();
    if (!world || !world->GetGridParticles() || !materials) {
        return;
    }
    const int32_t spark = materials->GetType("spark");
    grid::GridRandomUtility& random = GetDamageContext().random;
    const int32_t count = random.RandomRange(4, 10);
    // An unknown spark material has a negative id and ends the loop before its first pass, though
    // the count has by then been drawn from the shared random generator.
    for (int32_t i = 0; spark >= 0 && i < count; ++i) {
        // A spark leaves within 0.2 radians of the reflected direction at a tenth to a fifth of
        // its speed: a projectile reflected at 300 throws sparks at 30 to 60.
        Vec2 v = Rotate(reflected, random.RandomFloat(-0.2f, 0.2f));
        const float scale = random.RandomFloat(0.1f, 0.2f);
        grid::CellParticle* particle = world->GetGridParticles()->CreateCosmeticParticle(
            spark, at.x, at.y, v.x * scale, v.y * scale, 0, 0.2f, 2.0f, true, false, true);
        // Drawn as streaks, as an emitter drawing its particles long does.
        if (particle) {
            particle->mFlags |= grid::particle_flags::kStreak;
            particle->mStreakLength = kSparkStreakLength;
        }
    }
}

// The bearer, three levels up, becomes the shooter of the reflected projectile.
void HandOver(ZEF::EntityManager* manager, ZEF::Entity* shield, ProjectileComponent* projectile,
              int32_t frame)
{
    // Each link of the chain is checked before it is followed. With fewer than three ancestors
    // there is no bearer, and the projectile keeps its shooter and its herd.
    ZEF::Entity* bearer =
        shield->mParent && shield->mParent->mParent ? shield->mParent->mParent->mParent : nullptr;
    if (!bearer) {
        return;
    }
    projectile->mWhoShot = EntityRegistry::AddEntity(bearer);
    projectile->mWhoShotEntityTypeID = bearer->mEntityTypeId;
    if (auto* genome = manager->GetFirstComponent<GenomeDataComponent>(bearer)) {
        // When this genome is also the one ShieldHerd finds, the reflected projectile counts as
        // the shield's own herd from here on, and TurnsAway lets it pass.
        projectile->mShooterHerdId = genome->herd_id.Get(frame);
    }
}

float Facing(ZEF::Entity* shield)
{
    // The world angle, in radians, of the shield's own x axis; the covered sector is centred on
    // it.
    return std::atan2(shield->GetTransform().rotation.ex.y, shield->GetTransform().rotation.ex.x);
}

bool InSector(const Vec2& at, float sector_degrees)
{
    // The point is already in the shield's frame, so angle 0 is straight ahead, and half the
    // opening lies on either side: a sector of 90 degrees accepts up to 45 degrees, about 0.785
    // radians, each way. A point exactly at the centre has no direction and counts as straight
    // ahead.
    const float angle = LengthOf(at) > 0.0f ? std::atan2(at.y, at.x) : 0.0f;
    return std::fabs(angle) <= sector_degrees * kDegreesToRadians * 0.5f;
}

// Healing projectiles and those of the shield's own herd pass.
bool TurnsAway(const ProjectileComponent& shot, int32_t shield_herd)
{
    return shot.mShooterHerdId != shield_herd && !(shot.damage_by_type.healing < 0.0f);
}

// One block: the projectile, at cur from the shield's position, is reflected on the ring and put on
// it, and the shield pays for it; false when the shield went down with it.
bool Block(ZEF::EntityManager& manager, ZEF::Entity* shield, EnergyShieldComponent* c,
           ZEF::Entity* projectile, ProjectileComponent* shot, VelocityComponent* velocity, const Vec2& cur)
{
    const Vec2 position = shield->GetPosition();
    const Vec2 v = velocity->mVelocity;
    HandOver(&manager, shield, shot, DamageGameFrame());
    const float length = LengthOf(cur);
    // A projectile exactly at the shield's centre has no outward direction. The normal then stays
    // zero, which leaves the velocity unchanged below, and the division by zero is avoided.
    Vec2 n = length > 0.0f ? Vec2(cur.x / length, cur.y / length) : Vec2(0.0f, 0.0f);
    // The normal wobbles by up to 0.04 radians, so equal shots do not all bounce back along the
    // same line.
    n = Rotate(n, GetDamageContext().random.RandomFloat(-0.04f, 0.04f));
    const float along = v.x * n.x + v.y * n.y;
    // Mirrors the velocity at the normal and keeps its speed: v (-100, 20) with n (1, 0) gives
    // along -100 and a reflected velocity of (100, 20).
    const Vec2 reflected(v.x - 2.0f * along * n.x, v.y - 2.0f * along * n.y);
    // The sparks must come before SetPosition below, as they start where the projectile was found
    // and not at its new place on the ring.
    ThrowSparks(projectile->GetPosition(), reflected);
    ForTaggedEmitters(&manager, shield, "shield_hit", [&](ParticleEmitterComponent* hit) {
        EnergyShieldSystem::ShieldHitBurst(shield, hit, position.x, position.y, hit->count_max);
    });
    // Only the projectile's plain damage is charged, and the energy stops at zero: energy 1.0 with
    // a multiplier of 0.5 and damage 1.5 leaves 0.25.
    c->energy = std::max(0.0f, c->energy - c->damage_multiplier * shot->damage);
    // Uses the direction without the wobble, so the projectile moves straight outward to the ring,
    // where ShieldCrossing no longer takes it as inside.
    projectile->SetPosition(
        length > 0.0f ? Vec2(position.x + cur.x / length * c->radius, position.y + cur.y / length * c->radius)
                      : position);
    velocity->mVelocity = reflected;
    if (c->energy_required_to_shield > c->energy) {
        PlayShieldEvent(shield, "deactivate");
        return false;
    }
    PlayShieldEvent(shield, "block");
    return true;
}

} // namespace

bool ShieldCrossing(const Vec2& cur, const Vec2& prev, float radius, float sector_degrees)
{
    const float r2 = radius * radius;
    // The edge itself counts as outside. With radius 10, a move from (12, 0) to (6, 0) crosses,
    // since 144 >= 100 and 36 < 100; a move from (8, 0) does not, because it began inside.
    if (!(r2 > cur.x * cur.x + cur.y * cur.y) || !(prev.x * prev.x + prev.y * prev.y >= r2)) {
        return false;
    }
    // The sector is judged by where the projectile came from, not by where it ended up inside the
    // circle.
    return InSector(prev, sector_degrees);
}

void EnergyShieldSystem::ShieldHitBurst(ZEF::Entity* entity, ParticleEmitterComponent* emitter, float x,
                                        float y, int32_t count)
{
    SpriteEntries().EmitParticlesAt(entity, emitter, x, y, count);
}

void EnergyShieldSystem::UpdateComponent(ZEF::Entity* entity, EnergyShieldComponent* c)
{
    if (auto* sprite = mEntityManager->GetFirstComponent<SpriteComponent>(entity)) {
        sprite->alpha = c->energy;
    }
    if (auto* light = mEntityManager->GetFirstComponent<LightComponent>(entity)) {
        light->mAlpha = c->energy;
    }
    // The state is compared before and after the recharge, so "activate" is sent once per rise
    // through the threshold, including the rise after a block brought the shield down.
    const bool was_up = c->energy >= c->energy_required_to_shield;
    c->energy = std::min(c->energy + c->recharge_speed * mDeltaTime, c->max_energy);
    const bool up = c->energy >= c->energy_required_to_shield;
    if (up && !was_up) {
        PlayShieldEvent(entity, "activate");
    }
    ForTaggedEmitters(mEntityManager, entity, "shield_ring", [up](ParticleEmitterComponent* ring) {
        ring->count_min = up ? 90 : 5;
        ring->count_max = up ? 100 : 8;
    });
    const Vec2 position = entity->GetPosition();
    const Vec2 delta(position.x - c->mPrevPosition.x, position.y - c->mPrevPosition.y);
    // Stored before the early return, so a shield that is down keeps following its own position.
    // Otherwise the first delta after it came back up would span the whole time it was down.
    c->mPrevPosition = position;
    if (!up) {
        return;
    }
    const float facing = Facing(entity);
    const int32_t herd = ShieldHerd(mEntityManager, entity, DamageGameFrame());
    std::vector<ZEF::Entity*> candidates;
    const float r = c->radius;
    // The box only narrows the search. A projectile in one of its corners lies outside the circle
    // and is turned down by ShieldCrossing.
    mEntityManager->GetEntitiesWithComponentInBox<ProjectileComponent>(
        Vec2(position.x - r, position.y - r), Vec2(position.x + r, position.y + r), candidates);
    for (ZEF::Entity* projectile : candidates) {
        if (!TryBlock(entity, c, projectile, delta, facing, herd)) {
            return;
        }
    }
}

bool EnergyShieldSystem::TryBlock(ZEF::Entity* shield, EnergyShieldComponent* c, ZEF::Entity* projectile,
                                  const Vec2& delta, float facing, int32_t shield_herd)
{
    auto* velocity = mEntityManager->GetFirstComponent<VelocityComponent>(projectile);
    auto* shot = mEntityManager->GetFirstComponent<ProjectileComponent>(projectile);
    // True here means that the shield still stands and the loop goes on, not that something was
    // blocked.
    if (!velocity || !shot) {
        return true;
    }
    const Vec2 position = shield->GetPosition();
    const Vec2 v = velocity->mVelocity;
    const Vec2 cur(projectile->GetPosition().x - position.x, projectile->GetPosition().y - position.y);
    // Rebuilds the offset of one step ago from both motions. Along x, a projectile at 105 with
    // velocity -600 and a step of 1/60 was at 115; a shield now at 100 that moved by 2 was at 98.
    // The offset went from 17 to 5, which crosses a radius of 10.
    const Vec2 prev(projectile->GetPosition().x - v.x * mDeltaTime - (position.x - delta.x),
                    projectile->GetPosition().y - v.y * mDeltaTime - (position.y - delta.y));
    // Both offsets are turned by the present facing, so a turn of the shield during the step is
    // not taken into account.
    if (!ShieldCrossing(Rotate(cur, -facing), Rotate(prev, -facing), c->radius, c->sector_degrees) ||
        !TurnsAway(*shot, shield_herd)) {
        return true;
    }
    // Block gets the unturned offset because it works with world positions and velocities.
    return Block(*mEntityManager, shield, c, projectile, shot, velocity, cur);
}
