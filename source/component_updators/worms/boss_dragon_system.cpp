/*
 * Flies a boss through its phase script and drags a chain of sprites after its head. Each frame
 * the phase and the target give a goal, the goal bends mTargetVec, and mTargetVec times mSpeed is
 * the step from which bite, poses, ground effects, hit boxes and shots follow. The ground probe
 * reads the head as last drawn, so it runs before the new pose, and mOnGroundPrev and
 * mMaterialIdPrev keep last frame's values until the end.
 */
#include "component_updators/worms/boss_dragon_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_updators/worms/worm_ai_system.h"
#include "component_updators/worms/worm_body.h"
#include "components/damage/damage.h"
#include "components/sprites/sprite_component.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/explosion_context.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/entries/damage_entries.h"
#include "gameplay_utils/entries/projectile_entries.h"
#include "gameplay_utils/queries/hitbox_queries.h"
#include "grid/world/grid_world.h"
#include "utils/random/random.h"

#include <algorithm>
#include <array>
#include <cmath>

using worms::Vec2f;

namespace {

// Types of phase: 0 circle at a swinging radius, 1 charge, 2 circle and spit embers, 3 circle and spray
// rays, 4 dive below the target, 5 rise far above it.
constexpr std::array<BossDragonPhase, kBossDragonPhaseCount> kPhases = {{
    {0, 120, 0}, {1, 120, 0}, {0, 120, 0}, {0, 30, 1},  {2, 30, 0},  {0, 30, 2},  {0, 120, 0},
    {0, 30, 1},  {3, 20, 0},  {1, 30, 2},  {1, 120, 0}, {1, 30, 1},  {2, 30, 0},  {1, 30, 2},
    {1, 120, 0}, {1, 30, 1},  {2, 30, 0},  {4, 30, 2},  {4, 300, 0}, {5, 360, 0},
}};

// The circling radius and the heights of the dive and the rise, in cells.
constexpr float kCircleRadius = 100.0f;
constexpr float kDiveBelow = 200.0f;
constexpr float kRiseAbove = 1024.0f;
// The rise shakes the screen this hard each frame after the head was in the ground.
constexpr float kRiseShake = 20.0f;
// The body unfolds at this many cells a second.
constexpr float kUnfoldRate = 10.0f;
constexpr float kBiteKnockback = 1.5f;
constexpr int32_t kDragonGroundProbeSpread = 10;
// The shots leave this far ahead of the hit box centre and are aimed this far along the heading.
constexpr float kEmberMuzzle = 15.0f;
constexpr float kRayMuzzle = 5.0f;
constexpr float kAimDistance = 200.0f;
constexpr int32_t kEmbersPerFrame = 2;
constexpr int32_t kRaysPerFrame = 10;

// y grows downwards, so the dive adds to it and the rise subtracts. In type 0 the radius swings
// with t in seconds: at t = 0 the goal is the target itself, at t = pi the radius is 100 and the
// goal lies 100 cells above it. The charge takes the default.
Vec2f Goal(int32_t type, const Vec2f& g, float t)
{
    switch (type) {
    case 0: {
        const float r = kCircleRadius * std::sin(t / 2.0f);
        return {g.x - r * std::sin(t), g.y + r * std::cos(t)};
    }
    case 2:
    case 3:
        return {g.x - kCircleRadius * std::sin(t), g.y + kCircleRadius * std::cos(t)};
    case 4:
        return {g.x, g.y + kDiveBelow};
    case 5:
        return {g.x, g.y - kRiseAbove};
    default:
        return g;
    }
}

// The ground wins over the mouth command and the command over the resting pose, so the script can
// open the mouth in one phase and leave it open through a spitting phase with command 0.
std::string HeadAnimation(bool in_ground, int32_t mouth, int32_t type)
{
    if (in_ground) {
        return "eat";
    }
    if (mouth == 1) {
        return "open_mouth";
    }
    if (mouth == 2) {
        return "shut_mouth";
    }
    return type == 2 || type == 3 ? "mouth_open" : "mouth_shut";
}

// The first layout: the head at the boss, the others around it on a square of growing turns.
void UnfoldOnce(ZEF::EntityManager& manager, ZEF::Entity* entity, BossDragonComponent& boss, const Vec2f& p)
{
    // The offset makes a quarter turn per part at a constant length. With mPartDistance 3, s is
    // 36: the head sits at p, the second part at p + (0, 36), the third at p + (-36, 0).
    const float s = (2.0f * boss.mPartDistance) * (2.0f * boss.mPartDistance);
    Vec2f o(s, 0.0f);
    bool first = true;
    auto it = manager.GetComponentIterator<SpriteComponent>(entity);
    while (SpriteComponent* sprite = it.NextEnabled()) {
        if (sprite->mSprite) {
            sprite->mSprite->xform.position = first ? p : Vec2f(p.x + o.x, p.y + o.y);
        }
        first = false;
        o = Vec2f(-o.y, o.x);
    }
    boss.mIsInitialized = true;
}

// Pulls each part towards the one before it until they are distance apart. The head must be posed
// first and the loop run front to back, as each part reads its predecessor's new position. With
// the predecessor at (0, 0), a part at (30, 40) and distance 10 lands at (6, 8).
void LayOutChain(ZEF::Entity* entity, const std::vector<SpriteComponent*>& parts, float distance)
{
    const float scale_y = entity->GetTransform().scale.y;
    for (size_t i = 1; i < parts.size(); ++i) {
        const Vec2f q = parts[i - 1]->mSprite->xform.position;
        const Vec2f c = parts[i]->mSprite->xform.position;
        const Vec2f u = worms::Normalised(Vec2f(q.x - c.x, q.y - c.y));
        worms::Pose(parts[i]->mSprite, Vec2f(q.x - u.x * distance, q.y - u.y * distance), worms::Facing(u),
                    scale_y);
    }
}

} // namespace

const BossDragonPhase& GetBossDragonPhase(int32_t index)
{
    // An index outside the script is clamped: -1 reads the first phase, 25 the last.
    return kPhases[static_cast<size_t>(std::clamp(index, 0, kBossDragonPhaseCount - 1))];
}

void BossDragonSystem::PickRandomTarget(ZEF::Entity* /*entity*/, BossDragonComponent& boss)
{
    boss.mTargetEntityId = 0;
    const Vec2f at = boss.mLastLivingTargetPos;
    const float r = boss.random_target_box_radius;
    for (int32_t i = 0; i < worms::kRandomTargetTries; ++i) {
        const float x = at.x + RandomFloat(-r, r);
        const float y = at.y + RandomFloat(-r, r);
        if (worms::CellAt(x, y)) {
            boss.mRandomTarget = Vec2f(x, y);
            return;
        }
    }
}

// Keeps a target that still resolves; otherwise it searches at most once every
// new_hunt_target_check_every frames. Before mNextHuntTargetCheckFrame such a check only picks a
// new random goal.
ZEF::Entity* BossDragonSystem::CheckTarget(ZEF::Entity* entity, BossDragonComponent& boss,
                                           ZEF::Entity* target, int32_t frame)
{
    if (target || frame < boss.mNextTargetCheckFrame) {
        return target;
    }
    boss.mNextTargetCheckFrame = frame + boss.new_hunt_target_check_every;
    if (frame < boss.mNextHuntTargetCheckFrame) {
        PickRandomTarget(entity, boss);
        return nullptr;
    }
    ZEF::Entity* found = mEntityManager->GetClosestWithTag(entity->GetPosition(), "player_unit", entity);
    if (!found) {
        PickRandomTarget(entity, boss);
        return nullptr;
    }
    if (IsSameHerd(*mEntityManager, entity, found, frame)) {
        boss.mTargetEntityId = 0;
        return nullptr;
    }
    boss.mTargetEntityId = static_cast<int32_t>(EntityRegistry::AddEntity(found));
    return found;
}

// Shots follow the smoothed heading mTargetVec, not the target's position, and go out in types 2
// and 3 even without a target. A 30-frame phase of type 2 fires 60.
void BossDragonSystem::Attack(ZEF::Entity* entity, const BossDragonComponent& boss, int32_t type)
{
    const Vec2f u = worms::Normalised(boss.mTargetVec);
    const Vec2f centre = GetEntityHitboxCenter(mEntityManager, entity);
    const float muzzle = type == 2 ? kEmberMuzzle : kRayMuzzle;
    const Vec2f from(centre.x + u.x * muzzle, centre.y + u.y * muzzle);
    const Vec2f aim(from.x + u.x * kAimDistance, from.y + u.y * kAimDistance);
    const int32_t count = type == 2 ? kEmbersPerFrame : kRaysPerFrame;
    const char* file = type == 2 ? "data/entities/projectiles/bossdragon.xml"
                                 : "data/entities/projectiles/bossdragon_ray.xml";
    for (int32_t i = 0; i < count; ++i) {
        ProjectileEntries().ShootProjectileFromFile(*mEntityManager, entity, from, aim.x, aim.y, file,
                                                    nullptr, i, true);
    }
}

void BossDragonSystem::UpdateComponent(ZEF::Entity* entity, BossDragonComponent* boss)
{
    const int32_t frame = GetPhysicsContext().GetGameFrame();
    const float dt = mDeltaTime;
    const Vec2f p = entity->GetPosition();
    // A 30-frame phase entered at frame 1000 runs through frame 1029; the switch at 1030 comes
    // before the phase is read.
    if (frame >= boss->mNextPhaseSwitchTime) {
        boss->mPhase = boss->mPhase + 1 >= kBossDragonPhaseCount ? 0 : boss->mPhase + 1;
        boss->mNextPhaseSwitchTime = frame + GetBossDragonPhase(boss->mPhase).frames;
    }
    const BossDragonPhase& phase = GetBossDragonPhase(boss->mPhase);
    ZEF::Entity* target = CheckTarget(
        entity, *boss, EntityRegistry::GetEntity(static_cast<uint32_t>(boss->mTargetEntityId)), frame);
    if (!boss->mIsInitialized) {
        UnfoldOnce(*mEntityManager, entity, *boss, p);
    }
    std::vector<SpriteComponent*>& parts = mParts;
    worms::BodyParts(*mEntityManager, entity, parts);
    grid::ICell* ground = parts.empty()
                              ? nullptr
                              : worms::ProbeGround(parts[0]->mSprite->xform.position,
                                                   boss->ground_check_offset, kDragonGroundProbeSpread);
    const bool in_ground = ground != nullptr;
    const int32_t material = worms::MaterialOf(ground);

    const bool hunting = target && !target->IsKilled();
    Vec2f goal = boss->mRandomTarget;
    if (hunting) {
        boss->mLastLivingTargetPos = target->GetPosition();
        // The angle comes from the game clock, not the phase's start, so it runs on across phases.
        // A full circle takes about 377 frames.
        goal = Goal(phase.type, target->GetPosition(), static_cast<float>(frame) / 60.0f);
        if (phase.type == 5 && boss->mOnGroundPrev && GetExplosionContext().screen_shake) {
            GetExplosionContext().screen_shake(kRiseShake, p);
        }
        if (RandomInRange(0, worms::kBurstChance) == 1 &&
            -worms::Normalised(boss->mTargetVec).y > worms::kBurstUpwardDot) {
            boss->mSpeed = boss->speed_hunt;
        }
    }
    const Vec2f d = worms::Normalised(Vec2f(goal.x - p.x, goal.y - p.y));
    // With an adjust speed of 0.2 the share is 0.1, so a heading of (1, 0) turned towards (0, 1)
    // becomes (0.9, 0.1). Its length is then about 0.91, and as the step scales with it the dragon
    // slows a little in sharp turns.
    const float turn = 0.5f * (hunting ? boss->direction_adjust_speed_hunt : boss->direction_adjust_speed);
    boss->mTargetVec = Vec2f(boss->mTargetVec.x + (d.x - boss->mTargetVec.x) * turn,
                             boss->mTargetVec.y + (d.y - boss->mTargetVec.y) * turn);
    // Eases a burst back to the normal speed: with speed 4, acceleration 3 and dt 1/60, an mSpeed
    // of 8 drops to 7.8. The step is not scaled by dt, so mSpeed counts cells per frame.
    boss->mSpeed += (boss->speed - boss->mSpeed) * boss->acceleration * dt;
    const Vec2f step(boss->mTargetVec.x * boss->mSpeed, boss->mTargetVec.y * boss->mSpeed);
    const Vec2f next(p.x + step.x, p.y + step.y);
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    // The dragon moves only into a loaded chunk. At the edge it stops, but mTargetVec goes on
    // turning and the speed eases up again from zero, so it can leave once its goal lies inside.
    if (world &&
        world->GetChunkMap()->FindChunk(static_cast<int32_t>(next.x), static_cast<int32_t>(next.y))) {
        entity->SetPosition(next);
    } else {
        boss->mSpeed = 0.0f;
        boss->mGravVelocity = 0.0f;
    }

    const Vec2f push = worms::Normalised(step);
    bool hit = false;
    // Unlike worms::Bite this has no cooldown, so the box is struck each frame.
    DamageEntries().ApplyToEntitiesInBox(
        boss->target_kill_radius, boss->bite_damage, damage_bits::kMelee | damage_bits::kNearby,
        kBiteKnockback, "worm bite", entity, next,
        Vec2f(push.x * boss->target_kill_ragdoll_force, push.y * boss->target_kill_ragdoll_force), hit,
        "mortal", RAGDOLL_FX::BLOOD_EXPLOSION);

    boss->mPartDistance = std::min(boss->part_distance, boss->mPartDistance + dt * kUnfoldRate);
    auto heads = mEntityManager->GetComponentIterator<SpriteComponent>(entity);
    if (SpriteComponent* head = heads.NextEnabled()) {
        if (head->mSprite) {
            worms::Pose(head->mSprite, entity->GetPosition(),
                        worms::Heading(Vec2f(next.x - p.x, next.y - p.y)), entity->GetTransform().scale.y);
        }
        head->rect_animation = HeadAnimation(in_ground, phase.mouth, phase.type);
        LayOutChain(entity, parts, boss->mPartDistance);
    }
    // On leaving the ground material is 0, so the debris needs last frame's material.
    if (in_ground != boss->mOnGroundPrev) {
        worms::GroundTransition(parts, boss->jump_cam_shake, next, step, in_ground, material,
                                boss->mMaterialIdPrev);
    }
    // AddHitboxesOnce returns true in the frame it makes the boxes, so placing them and shooting
    // start a frame later.
    const bool had_hitboxes = !worms::AddHitboxesOnce(*mEntityManager, entity, "", true);
    if (had_hitboxes) {
        worms::PlaceHitboxes(*mEntityManager, entity, next, boss->hitbox_radius, "", true, false);
        if (phase.type == 2 || phase.type == 3) {
            Attack(entity, *boss, phase.type);
        }
    }
    boss->mOnGroundPrev = in_ground;
    boss->mMaterialIdPrev = material;
}
