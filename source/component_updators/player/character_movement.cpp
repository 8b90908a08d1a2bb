// The per-character frame of CharacterPlatformingSystem: from the controls to the velocity, then the
// facing, posture and animation. Runs on worker threads; see the header for what it may touch.

#include "component_framework/entity_manager_templates.h"
#include "component_updators/player/character_platforming_system.h"
#include "component_updators/player/controls_system.h"
#include "component_updators/player/player_functions.h"
#include "components/damage/damage_model_component.h"
#include "components/player/controls_component.h"
#include "components/sprites/sprite_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "gameplay_utils/queries/game_effect_queries.h"
#include "gameplay_utils/sprites/character_animation.h"
#include "grid/cells/cell.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/world/grid_world.h"
#include "zoru/iplatform.h"

#include <algorithm>
#include <cmath>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

// Landing effects and swaying happen only within this squared distance of the camera centre (700 px).
constexpr float kGroundActionDistanceSquared = 490000.0f;
// A fall into liquid faster than this (pixels per second) after this many frames out of it splashes.
constexpr float kSplashSpeed = 40.0f;
constexpr int32_t kSplashDryFrames = 15;
constexpr int32_t kSplashRadius = 5;
// Posture changes at most once per this many platform frames + 1.
constexpr int32_t kPostureHoldFrames = 10;

// Zero counts as positive. The overshoot tests below compare the sign of the remaining gap before
// and after a step, so a step that passes the target is seen as a change of sign.
float Sign(float v)
{
    return v < 0.0f ? -1.0f : 1.0f;
}

// The lower limit is applied last and wins if the two limits are crossed.
float Clamp(float v, float lo, float hi)
{
    return std::max(std::min(v, hi), lo);
}

// Without a camera every place counts as near. The distance is compared squared, which spares the
// root.
bool NearCamera(const Vec2f& p)
{
    const PhysicsContext& context = GetPhysicsContext();
    if (!context.has_camera) {
        return true;
    }
    const float cx = context.camera_x + context.camera_w * 0.5f;
    const float cy = context.camera_y + context.camera_h * 0.5f;
    return (p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy) < kGroundActionDistanceSquared;
}

const char* Crouched(bool crouch, const char* standing, const char* crouched)
{
    return crouch ? crouched : standing;
}

} // namespace

// Working state of one character for one frame. vx and vy are copies that UpdateVelocity changes
// and stores at its end; px and py stay at the position the frame began with, since this pass sets
// a velocity and leaves the moving to the collision pass.
struct CharacterPlatformingSystem::MoveFrame
{
    ZEF::Entity* E = nullptr;
    CharacterPlatformingComponent* P = nullptr;
    ControlsComponent* C = nullptr;
    CharacterDataComponent* D = nullptr;
    uint32_t slot = 0;
    int32_t frame = 0;
    float dt = 0.0f;
    float px = 0.0f;
    float py = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
    // The speed gravity adds in this frame, not an acceleration: a pixel_gravity of 360 at a dt of
    // 1/60 gives 6.
    float g = 0.0f;
    bool in_liquid = false;
};

void CharacterPlatformingSystem::UpdateMovementAndAnimation(
    ZEF::ComponentBuffer<CharacterPlatformingComponent>* buffer, CharacterPlatformingComponent* component,
    uint32_t slot)
{
    if (!component || !component->IsEnabled()) {
        return;
    }
    MoveFrame f;
    f.E = buffer->mEntities[slot];
    f.P = component;
    f.C = mEntityManager->GetFirstComponent<ControlsComponent>(f.E);
    f.D = mEntityManager->GetFirstComponent<CharacterDataComponent>(f.E);
    if (!f.C || !f.D) {
        return;
    }
    f.slot = slot;
    f.frame = GetPhysicsContext().GetGameFrame();
    f.dt = mDeltaTime;
    f.px = f.E->GetPosition().x;
    f.py = f.E->GetPosition().y;
    f.vx = f.D->mVelocity.x;
    f.vy = f.D->mVelocity.y;
    f.g = f.P->pixel_gravity * f.dt;
    grid::ICell* cell =
        GetContextCell(static_cast<int32_t>(f.px), static_cast<int32_t>(f.py) + f.D->buoyancy_check_offset_y);
    // Sand cells can answer IsLiquid too, so they are excluded; otherwise standing in powder would
    // count as swimming.
    f.in_liquid = cell && cell->IsLiquid() && !cell->IsSand();
    UpdateVelocity(f);
    // The velocity is already stored at this point; an entity being killed is just not turned or
    // animated any more.
    if (f.E->mKillState > 0) {
        return;
    }
    UpdateFacingAndAnimation(f);
}

// [SECTION] Velocity

namespace {

// A precision jump holds its horizontal speed until a wall, or ground or liquid after two frames.
void ContinuePrecisionJump(CharacterPlatformingComponent& P, const CharacterDataComponent& D, ZEF::Entity* E,
                           bool in_liquid, float& vx)
{
    P.mPrecisionJumpingTime += 1;
    if (D.mCollidedHorizontally || ((in_liquid || D.is_on_ground) && P.mPrecisionJumpingTime > 2)) {
        StopCharacterAnimation(E, "knockback");
        P.mIsPrecisionJumping = false;
        P.mPrecisionJumpingTime = 0;
        // Returns before vx is overwritten, so the character goes on with the speed the last
        // collision left it.
        return;
    }
    vx = P.mPrecisionJumpingSpeedX;
}

void Jump(const CharacterPlatformingComponent& P, const ControlsComponent& C, const CharacterDataComponent& D,
          int32_t frame, float& vx, float& vy)
{
    // The control must still be held and its recorded frame be recent: with a buffer of 2 and a
    // recorded frame of 100, landing in frames 100 to 102 jumps, while holding on until 103 does
    // not.
    const bool up = C.mButtonDownUp && frame - C.mButtonFrameUp <= P.jump_keydown_buffer;
    const bool fly = C.mButtonDownFly && frame - C.mButtonFrameFly <= P.jump_keydown_buffer;
    if (!D.is_on_ground || !(up || fly)) {
        return;
    }
    // The vertical speed is replaced, so a jump has the same strength whatever vy was; the
    // sideways part is added, and left and right held together cancel out.
    vy = P.jump_velocity_y;
    if (C.mButtonDownRight) {
        vx += P.jump_velocity_x;
    }
    if (C.mButtonDownLeft) {
        vx -= P.jump_velocity_x;
    }
}

// The thrust of a held fly control; true when the jetpack burns.
bool Thrust(CharacterPlatformingComponent& P, const ControlsComponent& C, float py, float g, float& vy)
{
    if (P.fly_model_player) {
        // The throttle builds up frame by frame towards full upward thrust, by steps of 1/60 that
        // do not depend on dt. The last step may pass the limit, hence the clamp: at -99.5 with a
        // limit of 100 and a step of 1, -100.5 becomes -100.
        if (P.mFlyThrottle > -P.fly_speed_max_up) {
            P.mFlyThrottle -= P.fly_speed_change_spd / 60.0f;
        }
        P.mFlyThrottle = Clamp(P.mFlyThrottle, -P.fly_speed_max_up, P.fly_speed_max_down);
        vy += P.mFlyThrottle / 60.0f;
        return true;
    }
    if (P.fly_smooth_y) {
        P.mSmoothedFlyingTargetY += (C.mFlyingTargetY - P.mSmoothedFlyingTargetY) * 0.05f;
    } else {
        P.mSmoothedFlyingTargetY = C.mFlyingTargetY;
    }
    // The wanted speed grows with the distance to the target height. g is taken off here because
    // UpdateVelocity adds it after the thrust.
    const float target = Clamp(P.fly_speed_mult * (P.mSmoothedFlyingTargetY - py) - g, -P.fly_speed_max_up,
                               P.fly_speed_max_down);
    const float next = vy + (target - vy) * P.fly_speed_change_spd;
    // A step past the target ends on it: from 0 towards -50 with a factor of 1.5, next is -75, the
    // gap changes sign and vy becomes -50.
    vy = Sign(target - next) != Sign(target - vy) ? target : next;
    return true;
}

bool Fly(CharacterPlatformingComponent& P, const ControlsComponent& C, CharacterDataComponent& D,
         int32_t frame, float py, float g, float dt, float& vy)
{
    bool jetpack = false;
    bool decay = true;
    if (C.mButtonDownFly) {
        // One frame after the recorded press the smoothed height jumps to the current target, so a
        // new flight does not drift in from the height of the previous one.
        if (C.mButtonFrameFly == frame - 1) {
            P.mSmoothedFlyingTargetY = C.mFlyingTargetY;
        }
        // With the charge used up, a held control gives no thrust and does not recharge either,
        // since both recharge branches need the control released.
        if (!(D.flying_needs_recharge && D.mFlyingTimeLeft <= 0.0f)) {
            jetpack = Thrust(P, C, py, g, vy);
            decay = false;
        }
    } else if (D.is_on_ground) {
        D.mFlyingTimeLeft += D.fly_recharge_spd_ground * dt;
    } else if (frame - C.mButtonFrameFly > D.flying_in_air_wait_frames) {
        D.mFlyingTimeLeft += D.fly_recharge_spd * dt;
    }
    if (decay) {
        // At a dt of 1/60 a third of the throttle is lost each frame, 60 becoming 40, so thrust
        // soon starts from near zero after a pause.
        P.mFlyThrottle -= P.mFlyThrottle * dt * 20.0f;
    }
    return jetpack;
}

} // namespace

void CharacterPlatformingSystem::UpdateVelocity(MoveFrame& f)
{
    CharacterPlatformingComponent& P = *f.P;
    ControlsComponent& C = *f.C;
    CharacterDataComponent& D = *f.D;
    // During a precision jump the walking, jumping and flying controls have no effect; only
    // gravity is added to the held speed.
    if (P.mIsPrecisionJumping) {
        ContinuePrecisionJump(P, D, f.E, f.in_liquid, f.vx);
        f.vy += f.g;
    } else {
        Jump(P, C, D, f.frame, f.vx, f.vy);
        const bool jetpack = Fly(P, C, D, f.frame, f.py, f.g, f.dt, f.vy);
        // Charge is still spent for a few frames after the control is released while the character
        // is rising, so tapping is not free flight.
        const bool recently_pressed =
            f.frame - C.mButtonFrameFly <= D.flying_recharge_removal_frames && f.vy < 0.0f;
        if (D.mFlyingTimeLeft > 0.0f && D.flying_needs_recharge && !f.in_liquid &&
            (C.mButtonDownFly || recently_pressed)) {
            D.mFlyingTimeLeft -= f.dt;
        }
        // The switch is recorded only when the state changes, and only in this slot's own entry,
        // so characters on other threads do not write to it.
        if (P.mJetpackEmitting != static_cast<int>(jetpack)) {
            mJetpackSwitches[f.slot] = static_cast<int8_t>(jetpack);
            P.mJetpackEmitting = static_cast<int>(jetpack);
        }
        f.vy += f.g;
        float base = C.mButtonDownFly ? P.fly_velocity_x.Get(f.frame) : P.run_velocity.Get(f.frame);
        base = Clamp(base, P.velocity_min_x.Get(f.frame), P.velocity_max_x.Get(f.frame));
        // Doubled after the clamp, so running may exceed velocity_max_x: a base of 57 gives 114.
        if (C.mButtonDownRun) {
            base *= 2.0f;
        }
        // Left wins when both directions are held.
        const float target = C.mButtonDownLeft ? -base : (C.mButtonDownRight ? base : 0.0f);
        // Set anew each frame, because the box sweeps clear the flag and take it from the
        // material, which knows nothing of oil on the character.
        if (D.is_on_ground && IsEntityOiled(mEntityManager, f.E)) {
            D.is_on_slippery_ground = true;
        }
        if (D.is_on_slippery_ground) {
            // A part of the usual acceleration: steering closes the gap faster than letting go
            // does, so a character without input slides on for longer.
            const float k = (C.mButtonDownLeft || C.mButtonDownRight) ? 0.15f : 0.085f;
            f.vx += (target - f.vx) * P.accel_x * k;
            const int32_t below = static_cast<int32_t>(f.py + D.collision_aabb_max_y.Get(f.frame) + 1.0f);
            // Any cell counts as support here, whatever its type. With support under just one
            // corner, the line below pushes the character 1.5 towards the open side, off the edge.
            const bool left =
                GetContextCell(static_cast<int32_t>(f.px + D.collision_aabb_min_x.Get(f.frame)), below);
            const bool right =
                GetContextCell(static_cast<int32_t>(f.px + D.collision_aabb_max_x.Get(f.frame)), below);
            f.vx += (left && !right) ? 1.5f : ((!left && right) ? -1.5f : 0.0f);
        } else if (C.mButtonDownFly && !D.is_on_ground) {
            f.vx += (target - f.vx) * P.accel_x_air;
        } else {
            const float next = f.vx + (target - f.vx) * P.accel_x;
            f.vx = Sign(target - next) != Sign(target - f.vx) ? target : next;
        }
        // A request for a single jump, consumed by zeroing it; left in place it would start the
        // jump again. Confusion mirrors it before the speed is stored, so the later frames hold
        // the mirrored direction as well.
        if (C.mJumpVelocity.x != 0.0f || C.mJumpVelocity.y != 0.0f) {
            if (GetGameEffectComponent(mEntityManager, f.E, GAME_EFFECT::CONFUSION)) {
                C.mJumpVelocity.x = -C.mJumpVelocity.x;
            }
            P.mIsPrecisionJumping = true;
            P.mPrecisionJumpingSpeedX = C.mJumpVelocity.x;
            f.vx += C.mJumpVelocity.x;
            f.vy += C.mJumpVelocity.y;
            C.mJumpVelocity = Vec2f(0.0f, 0.0f);
        }
    }
    // Read before the counter is reset below, because the splash test needs to know how long the
    // character had been dry.
    const int32_t dry_frames = P.mFramesNotSwimming;
    if (f.in_liquid) {
        P.mFramesSwimming += 1;
        P.mFramesNotSwimming = 0;
        if (P.mFramesSwimming == 1 && dry_frames > kSplashDryFrames &&
            std::sqrt(f.vx * f.vx + f.vy * f.vy) > kSplashSpeed && f.vy > 0.0f) {
            mSplashes.Append({f.px, f.py, -f.vx, -f.vy, kSplashRadius});
        }
        // Down has priority over fly. The coefficient is measured in gravities: g has already been
        // added, so 1 cancels it exactly and anything larger makes the character rise.
        const float b = C.mButtonDownDown
                            ? P.swim_down_buoyancy_coeff
                            : (C.mButtonDownFly ? P.swim_up_buoyancy_coeff : P.swim_idle_buoyancy_coeff);
        // Sideways speed falls to 85.5 percent per frame, 100 becoming 85.5, against 95 percent
        // vertically.
        f.vx = f.vx * 0.95f * 0.9f;
        f.vy = (f.vy - b * f.g) * 0.95f;
    } else {
        P.mFramesSwimming = 0;
        P.mFramesNotSwimming = dry_frames + 1;
    }
    if (D.ground_stickyness > 0.0f) {
        // The loss is limited to 30 percent of the speed, so stickiness slows a character but
        // cannot reverse it. At a stickiness of 6 the limit is 2: a speed of 100 loses 2, a speed
        // of 5 loses 1.5.
        const float s = D.ground_stickyness / 3.0f;
        f.vx -= Sign(f.vx) * std::min(std::fabs(f.vx) * 0.3f, s);
        f.vy -= Sign(f.vy) * std::min(std::fabs(f.vy) * 0.3f, s);
    }
    // Clamped last, so that thrust, buoyancy and jumps are all covered; the collision pass then
    // reads the stored result.
    f.vy = Clamp(f.vy, P.velocity_min_y.Get(f.frame), P.velocity_max_y.Get(f.frame));
    D.mVelocity = Vec2f(f.vx, f.vy);
}

// [SECTION] Facing, posture and animation

namespace {

void Turn(ZEF::Entity* E, float scale_x)
{
    E->SetScaleX(scale_x);
}

void Face(ZEF::EntityManager* manager, ZEF::Entity* E, CharacterPlatformingComponent& P,
          const ControlsComponent& C, float px, float dx, int32_t frame)
{
    const float f = E->GetTransform().scale.x;
    if (P.mouse_look) {
        // A stick at rest has an x of 0 and leaves the facing as it is.
        if (IsEntityUsingJoystick(manager, E)) {
            if (C.mAimingVector.x != 0.0f) {
                Turn(E, Sign(C.mAimingVector.x));
            }
        } else {
            const float d = C.mMousePosition.x - px;
            // A dead zone around the character: with a buffer of 5, a pointer 3 pixels behind it
            // does not turn it, which prevents flipping back and forth.
            if ((d < -P.mouse_look_buffer && f > 0.0f) || (d > P.mouse_look_buffer && f < 0.0f)) {
                Turn(E, -f);
            }
        }
    } else if (P.keyboard_look) {
        // Both keys together leave the facing unchanged, although the velocity goes left in that
        // case.
        const bool left = C.mButtonDownLeft && !C.mButtonDownRight;
        const bool right = C.mButtonDownRight && !C.mButtonDownLeft;
        if ((left && f > 0.0f) || (right && f < 0.0f)) {
            Turn(E, -f);
        }
    } else if (((dx <= -P.turning_buffer && f > 0.0f) || (dx >= P.turning_buffer && f < 0.0f)) &&
               frame > P.mNextTurnAnimationFrame) {
        // Turning by movement has a pause: after a turn in frame 100 with 7 frames between, the
        // next one can come in frame 108.
        P.mNextTurnAnimationFrame = frame + P.turn_animation_frames_between;
        Turn(E, -f);
    }
    // Applied after all other rules, so the override decides the facing through its last frame.
    if (P.mLookOverrideLastFrame >= frame) {
        Turn(E, static_cast<float>(P.mLookOverrideDirection));
    }
}

void AnimateAirborne(ZEF::Entity* E, CharacterPlatformingComponent& P, const ControlsComponent& C,
                     const CharacterDataComponent& D, bool moving, float dx, float dy, int32_t frame)
{
    const int32_t n = P.mFramesInAirCounter;
    // A few frames out of the liquid still count as swimming, so bobbing at the surface does not
    // switch animations.
    if (P.mFramesNotSwimming < 6) {
        StopCharacterAnimation(E, "eat");
        if (n > 3) {
            PlayCharacterAnimation(E, moving ? "swim_move" : "swim_idle", 0, moving ? "walk" : "stand", 0,
                                   "");
        }
    } else if (C.mButtonDownFly && n > 10) {
        if (moving && Sign(dx) == Sign(C.mAimingVector.x)) {
            PlayCharacterAnimation(E, "fly_move", 0, "walk", 0, "");
        } else if (moving) {
            if (!PlayCharacterAnimation(E, "fly_move_backwards", 0, "fly_move", 0, "")) {
                PlayCharacterAnimation(E, "walk", 0, "stand", 0, "");
            }
        } else if (!PlayCharacterAnimation(E, "fly_idle", 0, "", 0, "")) {
            PlayCharacterAnimation(E, "stand", 0, "", 0, "");
        }
    } else if (dy < 0.0f && frame - D.mLastFrameOnGround < 20) {
        PlayCharacterAnimation(E, "jump_up", 0, "", 0, "");
    } else if (dy >= 0.0f && n > 4) {
        PlayCharacterAnimation(E, "jump_fall", 0, "", 0, "");
    }
    // Raised after use, so the first frame in the air sees 0. The ground branch of
    // UpdateFacingAndAnimation resets it.
    P.mFramesInAirCounter += 1;
}

bool IsBurning(ZEF::EntityManager* manager, ZEF::Entity* E)
{
    const auto* damage = manager->GetFirstComponent<DamageModelComponent>(E);
    return damage && damage->is_on_fire;
}

bool ShowsSlide(ZEF::EntityManager* manager, ZEF::Entity* E)
{
    const auto* sprite = manager->GetFirstComponent<SpriteComponent>(E);
    return sprite && (sprite->rect_animation == "slide" || sprite->rect_animation == "slide_crouched");
}

} // namespace

// The crouch sensor: solid ground at the hotspot "crouch_sensor" (or two cells either side) forces the
// crouch. It looks a cell higher while crouched and a cell lower while standing, so the posture does
// not flicker at the threshold.
void CharacterPlatformingSystem::UpdatePosture(MoveFrame& f, bool& crouch)
{
    CharacterPlatformingComponent& P = *f.P;
    crouch = f.C->mButtonDownDown;
    const int32_t platform_frame = PlatformFrame();
    // With a hold of 10 the posture can change 11 frames after the last switch at the earliest;
    // until then the old one stays, even against the down control.
    if (platform_frame - P.mLastPostureSwitchFrame > kPostureHoldFrames) {
        Vec2f sensor;
        GetEntityHotspotPosition(sensor, f.E, "crouch_sensor", mEntityManager);
        const int32_t sx = static_cast<int32_t>(sensor.x);
        const int32_t sy = static_cast<int32_t>(sensor.y) + (P.mShouldCrouch ? -1 : 1);
        for (int32_t dx : {0, -2, 2}) {
            if (crouch) {
                break;
            }
            grid::ICell* cell = GetContextCell(sx + dx, sy);
            crouch = cell && cell->GetPlatformType() == 1;
        }
        if (crouch != P.mShouldCrouch) {
            P.mLastPostureSwitchFrame = platform_frame;
        }
    } else {
        crouch = P.mShouldCrouch;
    }
    P.mShouldCrouchPrev = P.mShouldCrouch;
    P.mShouldCrouch = crouch;
}

void CharacterPlatformingSystem::UpdateFacingAndAnimation(MoveFrame& f)
{
    CharacterPlatformingComponent& P = *f.P;
    const ControlsComponent& C = *f.C;
    const CharacterDataComponent& D = *f.D;
    ZEF::Entity* E = f.E;
    // Measured from the position at the last animation update, not from the velocity, so running
    // against a wall does not count as moving.
    const float dx = f.px - P.mExAnimationPos.x;
    const float dy = f.py - P.mExAnimationPos.y;
    P.mExAnimationPos = Vec2f(f.px, f.py);
    Face(mEntityManager, E, P, C, f.px, dx, f.frame);
    // On slippery ground the box moves without steps, so the keys decide whether the character
    // walks or slides.
    const bool moving =
        D.is_on_slippery_ground ? (C.mButtonDownLeft || C.mButtonDownRight) : std::fabs(dx) > 0.1f;
    const bool forwards = Sign(dx) == E->GetTransform().scale.x;
    if (!D.is_on_ground) {
        AnimateAirborne(E, P, C, D, moving, dx, dy, f.frame);
        return;
    }
    bool crouch = false;
    UpdatePosture(f, crouch);
    if (P.mFramesInAirCounter > 0) {
        StopCharacterAnimation(E, "knockback");
    }
    bool hit = false;
    // The counter still holds the length of the flight and is reset only further down; the landing
    // animation needs at least 8 frames in the air.
    if (P.mFramesInAirCounter > 7) {
        PlayCharacterAnimation(E, "land", 1, "", 0, "");
        hit = D.effect_hit_ground;
    }
    if ((hit || moving) && NearCamera(Vec2f(f.px, f.py))) {
        mGroundActions.Append({E, f.D, hit, moving});
    }
    P.mFramesInAirCounter = 0;
    float sliding = dx;
    // Movement in a direction whose key was recorded this frame or the one before is still
    // walking, not the start of a slide.
    if ((dx < 0.0f && f.frame - C.mButtonFrameLeft <= 1) ||
        (dx > 0.0f && f.frame - C.mButtonFrameRight <= 1)) {
        sliding = 0.0f;
    }
    if (moving) {
        StopCharacterAnimation(E, "eat");
        const bool running = P.run_animation_velocity_switching_enabled
                                 ? std::fabs(f.vx) >= P.run_animation_velocity_switching_threshold
                                 : C.mButtonDownRun;
        if (IsBurning(mEntityManager, E)) {
            PlayCharacterAnimation(E, Crouched(crouch, "burn", "burn_crouched"), 0,
                                   Crouched(crouch, "walk", "walk_crouched"), 0, "");
        } else if (running) {
            PlayCharacterAnimation(E, Crouched(crouch, "run", "run_crouched"), 0,
                                   Crouched(crouch, "walk", "walk_crouched"), 0, "");
        } else if (forwards) {
            PlayCharacterAnimation(E, Crouched(crouch, "walk", "walk_crouched"), 0, "walk", 0, "");
        } else {
            PlayCharacterAnimation(E, Crouched(crouch, "walk_backwards", "walk_backwards_crouched"), 0,
                                   "walk_backwards", 0, "");
        }
        return;
    }
    if (D.is_on_slippery_ground && std::fabs(sliding) > 0.2f) {
        const std::string last = GetLastEntryName(E);
        // The slide is started only while the last entry is not a slide already; otherwise its
        // opening would be requested again in every frame.
        if (last != "slide" && last != "slide_crouched") {
            PlayCharacterAnimation(E, Crouched(crouch, "slide_start", "slide_start_crouched"), 0,
                                   Crouched(crouch, "slide", "slide_crouched"), 0,
                                   Crouched(crouch, "slide", "slide_crouched"));
        }
        return;
    }
    // Reached only when the character has come to rest, so a slide still showing is closed with
    // its ending before the standing animation takes over.
    if (ShowsSlide(mEntityManager, E)) {
        StopCharacterAnimation(E, "slide");
        StopCharacterAnimation(E, "slide_crouched");
        PlayCharacterAnimation(E, Crouched(crouch, "slide_end", "slide_end_crouched"), 1, "stand", 0,
                               Crouched(crouch, "stand", "stand_crouched"));
        return;
    }
    PlayCharacterAnimation(E, Crouched(crouch, "stand", "stand_crouched"), 0, "stand", 0, "");
}

int32_t CharacterPlatformingSystem::PlatformFrame() const
{
    // A supplied frame source replaces the platform's own counter; the posture hold counts in
    // these frames, not in game frames.
    return mPlatformFrame ? mPlatformFrame() : zoru::IPlatform::Instance()->GetFrameNum();
}
