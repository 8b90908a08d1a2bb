// Ranged attacks: the animal stands still, faces (or turns its aim towards) the prey and, on the action
// frame of its attack animation, throws the projectiles of its attack record or asks its own items to
// fire. The plain ranged attack builds its record from the animal's own settings; the multi attack uses
// one of the animal's AIAttackComponents.

#include "component_framework/entity_manager_templates.h"
#include "component_framework/message_types_items.h"
#include "component_updators/creatures/animal_ai_system.h"
#include "components/projectiles/homing_component.h"
#include "components/projectiles/projectile_component.h"
#include "components/sprites/sprite_component.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/entries/projectile_entries.h"
#include "gameplay_utils/queries/game_effect_queries.h"
#include "gameplay_utils/queries/hitbox_queries.h"
#include "gameplay_utils/services/projectile_math.h"
#include "grid/world/grid_world.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "utils/random/random.h"

#include <algorithm>
#include <cmath>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

constexpr float kTwoPi = 6.28318530718f;
constexpr float kPi = 3.14159265359f;
// A drunk animal's aim turns by up to this many radians either way.
constexpr float kDrunkScatter = 0.25132742f;
// The beam leaves the muzzle a little ahead of it, flickers, and its end sways up and down (radians a
// second of game time) unless the shooter is a fixed turret.
constexpr float kLaserStartGap = 5.0f;
// The beam's end moves up to this far above and below the target.
constexpr float kLaserWobble = 5.0f;
// At this speed one full sway takes 2π / 5, about 1.26 seconds.
constexpr float kLaserWobbleSpeed = 5.0f;
constexpr float kLaserFlickerSpeed = 6.0f;

// Lets the plain attack run through the same DoRangedAttack as the multi attack. Fields not set
// here keep the component's defaults, and a new setting that DoRangedAttack reads has to be added
// here to reach the plain attack.
void AttackFromAnimal(const AnimalAIComponent& c, AIAttackComponent& a)
{
    a.angular_range_deg = c.creature_detection_angular_range_deg;
    a.animation_name = "attack_ranged";
    a.attack_landing_ranged_enabled = c.attack_landing_ranged_enabled;
    a.attack_ranged_action_frame = c.attack_ranged_action_frame;
    a.attack_ranged_offset_x = c.attack_ranged_offset_x;
    a.attack_ranged_offset_y = c.attack_ranged_offset_y;
    a.attack_ranged_use_message = c.attack_ranged_use_message;
    a.attack_ranged_predict = c.attack_ranged_predict;
    a.attack_ranged_entity_file = c.attack_ranged_entity_file;
    a.attack_ranged_entity_count_min = c.attack_ranged_entity_count_min;
    a.attack_ranged_entity_count_max = c.attack_ranged_entity_count_max;
    a.attack_ranged_use_laser_sight = c.attack_ranged_use_laser_sight;
    a.attack_ranged_aim_rotation_enabled = c.attack_ranged_aim_rotation_enabled;
    a.attack_ranged_aim_rotation_speed = c.attack_ranged_aim_rotation_speed;
    a.attack_ranged_aim_rotation_shooting_ok_angle_deg = c.attack_ranged_aim_rotation_shooting_ok_angle_deg;
    // The pause goes into the animal-wide cooldown because this record is rebuilt on each update:
    // a cooldown stored in its own mNextFrameUsable would be lost.
    a.frames_between_global = c.attack_ranged_frames_between;
    a.frames_between = 0;
    a.mRangedAttackCurrentAimAngle = c.mRangedAttackCurrentAimAngle;
}

// Keeps the distance to the origin. The point (10, 0) turned about (0, 0) by π/2 lands on (0, 10),
// which is down on the screen.
Vec2f RotateAbout(const Vec2f& origin, const Vec2f& point, float angle)
{
    const float cs = std::cos(angle);
    const float sn = std::sin(angle);
    const Vec2f d = point - origin;
    return origin + Vec2f(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
}

// Where the line first meets a solid cell; false when it meets none (or there is no world).
bool CellRayHits(const Vec2f& from, const Vec2f& to, Vec2f& hit)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (!world) {
        return false;
    }
    CellRaytracer tracer(world->GetChunkMap());
    return tracer.Raytrace(from, to, hit, true, -1);
}

// Does nothing for an animal without a sprite tagged "laser_sight".
void HideLaserSight(ZEF::EntityManager* entities, ZEF::Entity* entity)
{
    if (auto* laser = entities->GetFirstComponentWithTag<SpriteComponent>(entity, "laser_sight")) {
        laser->visible = false;
    }
}

// Whether the shot may leave on this frame: on the action frame of the attack animation, at once when
// the sprite lacks that animation, never without a sprite component.
bool IsOnActionFrame(ZEF::EntityManager* entities, ZEF::Entity* entity, const AIAttackComponent& a)
{
    auto* sprite = entities->GetFirstComponent<SpriteComponent>(entity);
    if (!sprite) {
        return false;
    }
    if (!sprite->mSprite || !sprite->mSprite->HasRectAnimation(a.animation_name)) {
        return true;
    }
    // This stays true for as long as the action frame is shown, so it is the cooldowns set in
    // DoRangedAttack that space out the shots.
    return sprite->mSprite->GetRectAnimationName() == a.animation_name &&
           sprite->mSprite->current_frame == a.attack_ranged_action_frame;
}

} // namespace

// Brings an angle into the range from 0 up to, but not including, 2π; -π/2 becomes 3π/2. Infinite
// or NaN input gives 0, which keeps a bad angle from spreading.
float WrapAngle(float angle)
{
    if (!std::isfinite(angle)) {
        return 0.0f;
    }
    // fmod keeps the sign of its input, hence the shift for negative results.
    float wrapped = std::fmod(angle, kTwoPi);
    if (wrapped < 0.0f) {
        wrapped += kTwoPi;
    }
    // A tiny negative angle plus 2π can round to exactly 2π in a float; it is returned as 0 to
    // keep the upper end out of the range.
    return wrapped < kTwoPi ? wrapped : 0.0f;
}

// The signed shortest turn from a to b, from -π up to but not including π. From 0.1 to 6.2 it
// gives about -0.08, a small step back across zero and not nearly a full circle forwards.
float AngleDifference(float a, float b)
{
    a = WrapAngle(a);
    b = WrapAngle(b);
    if (b >= a + kPi) {
        return b - (a + kTwoPi);
    }
    if (b < a - kPi) {
        return b + kTwoPi - a;
    }
    return b - a;
}

// Counts from 0 and over enabled components only, so disabling one shifts the numbers of those
// behind it. A negative or too large n gives null.
AIAttackComponent* NthEnabledAttackComponent(ZEF::EntityManager* entities, ZEF::Entity* entity, int32_t n)
{
    if (!entity || !entities || n < 0) {
        return nullptr;
    }
    ZEF::ComponentIterator<AIAttackComponent> it = entities->GetComponentIterator<AIAttackComponent>(entity);
    int32_t number = 0;
    while (AIAttackComponent* attack = it.NextEnabled()) {
        if (number++ == n) {
            return attack;
        }
    }
    return nullptr;
}

// The record lives for this call only, so the aim angle that TurnGun changes has to be copied back
// to the animal or the gun would never get any further.
void AnimalAISystem::UpdateAttackingRanged(ZEF::Entity* entity, AnimalAIComponent* c)
{
    AIAttackComponent attack;
    AttackFromAnimal(*c, attack);
    DoRangedAttack(entity, c, attack);
    c->mRangedAttackCurrentAimAngle = attack.mRangedAttackCurrentAimAngle;
}

void AnimalAISystem::UpdateAttackingRangedMulti(ZEF::Entity* entity, AnimalAIComponent* c)
{
    AIAttackComponent* attack = NthEnabledAttackComponent(mEntityManager, entity, c->mSelectedMultiAttack);
    if (!attack) {
        return;
    }
    // The animal holds the angle shared by all its attacks. Loading it before and storing it after
    // lets a newly selected attack go on from where the gun points now.
    attack->mRangedAttackCurrentAimAngle = c->mRangedAttackCurrentAimAngle;
    DoRangedAttack(entity, c, *attack);
    c->mRangedAttackCurrentAimAngle = attack->mRangedAttackCurrentAimAngle;
}

// Does the same cleanup for each exit kind. The laser sprite stays visible until something hides
// it, so leaving the state in the middle of aiming would otherwise leave the beam on.
void AnimalAISystem::AttackingRangedTransition(ZEF::Entity* entity, AnimalAIComponent* /*c*/,
                                               AnimalAIStateExitKind /*kind*/)
{
    StopAnimation(entity, "attack_ranged");
    HideLaserSight(mEntityManager, entity);
    if (auto* gun = mEntityManager->GetFirstComponentWithTag<SpriteComponent>(entity, "gun")) {
        gun->rect_animation = "stand";
    }
}

// Runs once per update in a fixed order: find the prey, place the muzzle, face the prey, check the
// cooldowns, animate and aim, then shoot. Each early return keeps what was done before it, so an
// animal waiting for its cooldown still turns to its prey.
void AnimalAISystem::DoRangedAttack(ZEF::Entity* entity, AnimalAIComponent* c, AIAttackComponent& a)
{
    SetControls(entity, 0, false);
    ZEF::Entity* prey = EntityRegistry::GetEntity(c->mGreatestPrey);
    if (!prey || prey->mKillState > 0) {
        HideLaserSight(mEntityManager, entity);
        StopAnimation(entity, "attack_ranged");
        return;
    }
    // Rolled again on each call, so the aim point is mostly the centre of the prey's hitbox and
    // now and then a random point inside it.
    Vec2f target = RandomInRange(0, 4) == 0 ? RandomPointInHitbox(mEntityManager, prey)
                                            : GetEntityHitboxCenter(mEntityManager, prey);
    const Vec2f at = entity->GetPosition();
    const kuvo::math::CXForm<float>& xf = entity->GetTransform();
    const float r = std::atan2(xf.rotation.ex.y, xf.rotation.ex.x);
    const float ox = xf.scale.x * a.attack_ranged_offset_x;
    const float oy = xf.scale.y * a.attack_ranged_offset_y;
    // The offset is scaled, then turned with the body. At (100, 50), unrotated, with scale (-1, 1)
    // and offset (6, -2), the muzzle is (94, 48): a negative x scale mirrors it.
    Vec2f muzzle(at.x + std::cos(r) * ox - std::sin(r) * oy, at.y + std::sin(r) * ox + std::cos(r) * oy);
    const float side = target.x - muzzle.x > 0.0f ? 1.0f : -1.0f;
    // A turning gun has its muzzle circle a root point by the current aim angle, not the body's
    // rotation. The y offset changes sign with the prey's side, to match a gun that is flipped
    // when it points left.
    if (a.attack_ranged_aim_rotation_enabled) {
        const float aim = a.mRangedAttackCurrentAimAngle;
        const float oy_side = a.attack_ranged_offset_y * side;
        muzzle = Vec2f(at.x + a.attack_ranged_root_offset_x * xf.scale.x +
                           std::cos(aim) * a.attack_ranged_offset_x - std::sin(aim) * oy_side,
                       at.y + a.attack_ranged_root_offset_y + std::sin(aim) * a.attack_ranged_offset_x +
                           std::cos(aim) * oy_side);
    }
    // A fixed turret shoots level: the target moves to the muzzle's height on the side the turret
    // faces. Facing left with the muzzle at x 100 and prey at x 60, it aims at x 60.
    if (c->is_static_turret) {
        const float facing = xf.scale.x < 0.0f ? -1.0f : 1.0f;
        const float prey_side = target.x - muzzle.x < 0.0f ? -1.0f : 1.0f;
        target = Vec2f(muzzle.x + std::fabs(target.x - muzzle.x) * facing, muzzle.y);
        // Prey behind the turret ends the update before any animation or cooldown starts.
        if (prey_side != facing) {
            return;
        }
    }
    // Only the sign of the scale changes, so the animal keeps its size. With a turning gun the
    // body is left alone, as TurnGun does the facing.
    if (!a.attack_ranged_aim_rotation_enabled) {
        entity->SetScaleX(std::fabs(xf.scale.x) * (target.x - at.x > 0.0f ? 1.0f : -1.0f));
    }
    const int32_t frame = Frame();
    // Two cooldowns have to be over: the one of this attack record and the one shared by all
    // ranged attacks of the animal.
    if (frame < a.mNextFrameUsable || frame < c->mRangedAttackNextFrame) {
        return;
    }
    // Updated on each frame spent aiming, not only on the frame a shot leaves.
    c->mLastFrameAttackWasDone = frame;
    PlayAnimation(entity, a.animation_name, 3);
    if (a.attack_ranged_use_laser_sight) {
        DrawLaserSight(entity, muzzle, target, !c->is_static_turret);
    }
    // TurnGun moves the gun as well as answering, so it has to run before the action frame test;
    // the gun then keeps turning while the animation plays.
    const bool ready = !a.attack_ranged_aim_rotation_enabled || TurnGun(entity, a, target - muzzle);
    if (!ready || !IsOnActionFrame(mEntityManager, entity, a)) {
        return;
    }
    // Cooldowns start only when the shot leaves. At frame 1000 with frames_between 120 and
    // frames_between_global 60, another attack may be used from 1060 and this one from 1120.
    a.mNextFrameUsable = frame + a.frames_between;
    c->mRangedAttackNextFrame = frame + a.frames_between_global;
    // True for a while after a member of its own herd has hurt this animal; the damage message
    // sets the end frame.
    const bool own_herd = frame < c->mLastFrameCanDamageOwnHerd;
    if (a.attack_ranged_use_message) {
        // The animal's items get the muzzle and target and do the firing; drunk scatter,
        // projectile count and the herd change below do not apply to this branch.
        Message_UseItem use;
        use.mPos = muzzle;
        use.mTarget = target;
        use.mCharge = true;
        mEntityManager->SendMessage(entity, &use);
    } else {
        if (GetGameEffectComponent(mEntityManager, entity, GAME_EFFECT::DRUNK)) {
            // Turned once before the loop, so all projectiles of a volley share the same error.
            // The limit is about 14 degrees, or some 25 units off at a distance of 100.
            target = RotateAbout(muzzle, target, RandomFloat(-kDrunkScatter, kDrunkScatter));
        }
        const int32_t count =
            RandomBetween(a.attack_ranged_entity_count_min, a.attack_ranged_entity_count_max);
        // A count of zero shoots nothing, yet the cooldowns above have already started.
        for (int32_t i = 0; i < count; ++i) {
            ZEF::Entity* shot = ProjectileEntries().ShootProjectileFromFile(
                *mEntityManager, entity, muzzle, target.x, target.y, a.attack_ranged_entity_file,
                a.attack_ranged_predict ? prey : nullptr, i, true);
            // A projectile that could not be created is skipped, and the rest of the volley still
            // goes out.
            if (!shot) {
                continue;
            }
            if (auto* homing = mEntityManager->GetFirstComponent<HomingComponent>(shot)) {
                // Homing projectiles are tied to the prey whether or not attack_ranged_predict is
                // set.
                homing->mPredefinedTarget = EntityRegistry::AddEntity(prey);
            }
            auto* projectile = mEntityManager->GetFirstComponent<ProjectileComponent>(shot);
            if (own_herd && projectile) {
                // Takes the shooter's herd off the projectile, so that during the grudge the shot
                // is not treated as coming from the target's own herd.
                projectile->mShooterHerdId = -1;
            }
        }
    }
    HideLaserSight(mEntityManager, entity);
    if (auto* gun = mEntityManager->GetFirstComponentWithTag<SpriteComponent>(entity, "gun")) {
        gun->rect_animation = a.animation_name;
        gun->next_rect_animation = "stand";
    }
}

// Called on each aiming frame, since the beam has to follow both muzzle and target. It gets the
// target before any drunk scatter, so the beam shows the intended line.
void AnimalAISystem::DrawLaserSight(ZEF::Entity* entity, const Vec2f& muzzle, const Vec2f& target,
                                    bool wobble)
{
    auto* laser = mEntityManager->GetFirstComponentWithTag<SpriteComponent>(entity, "laser_sight");
    as::Sprite* sprite = laser ? laser->mSprite : nullptr;
    // The beam's length is divided by the texture width below, so a width of zero has to be turned
    // away here.
    if (!sprite || !(sprite->texture_size.x > 0.0f)) {
        return;
    }
    const float t = GetPhysicsContext().GetGameSeconds();
    const Vec2f start = muzzle + projectile_math::Unit(target - muzzle) * kLaserStartGap;
    Vec2f end = target;
    if (wobble) {
        end.y += kLaserWobble * std::sin(kLaserWobbleSpeed * t);
    }
    Vec2f hit;
    // The beam ends at the first solid cell and does not shine through walls.
    if (CellRayHits(start, end, hit)) {
        end = hit;
    }
    const Vec2f span = end - start;
    laser->visible = true;
    // A random part from 0 to 0.5 plus a sine part from 0 to 0.5 keeps the sum between 0 and 1.
    laser->alpha = RandomFloat(0.0f, 0.5f) + (std::sin(kLaserFlickerSpeed * t) + 1.0f) * 0.25f;
    sprite->visible = true;
    sprite->SetAlpha(std::clamp(laser->alpha, 0.0f, 1.0f));
    sprite->SetPosition((start.x + end.x) * 0.5f, (start.y + end.y) * 0.5f);
    // Stretches the texture along the beam only: a span of 120 with a texture 60 wide gives an x
    // scale of 2.
    sprite->SetScale(std::sqrt(span.x * span.x + span.y * span.y) / sprite->texture_size.x, 1.0f);
    sprite->SetRotation(std::atan2(span.y, span.x));
}

// Turns the gun one step towards the target and tells whether it was lined up closely enough to
// shoot. An allowed angle of 20 degrees means at most 10 degrees, about 0.17 radians, to either
// side.
bool AnimalAISystem::TurnGun(ZEF::Entity* entity, AIAttackComponent& a, const Vec2f& to_target)
{
    const float aim = a.mRangedAttackCurrentAimAngle;
    const float diff = AngleDifference(WrapAngle(aim), WrapAngle(std::atan2(to_target.y, to_target.x)));
    // The step shrinks with the gap and is capped at one radian's worth. At speed 0.1 a gap of 2
    // turns the gun by 0.1 and a gap of 0.5 by 0.05, so it slows down as it closes in.
    const float turn = std::min(std::fabs(diff), 1.0f) * (diff < 0.0f ? -1.0f : 1.0f);
    const float turned = aim + a.attack_ranged_aim_rotation_speed * turn;
    a.mRangedAttackCurrentAimAngle = turned;
    if (auto* gun = mEntityManager->GetFirstComponentWithTag<SpriteComponent>(entity, "gun")) {
        if (gun->mSprite) {
            gun->mSprite->SetRotation(turned);
        }
        // A gun pointing left would be drawn upside down, so it is mirrored when the cosine is not
        // positive.
        gun->special_scale_y = std::cos(turned) > 0.0f ? 1.0f : -1.0f;
    }
    // Ready within half the allowed angle, measured before this frame's turn.
    const bool ready = kPi / (360.0f / a.attack_ranged_aim_rotation_shooting_ok_angle_deg) > std::fabs(diff);
    // The sound is requested again on each frame the gun is still off target.
    if (!ready) {
        PlayTaggedLoop(entity, "turret_rotate_sound", 1.0f);
    }
    return ready;
}
