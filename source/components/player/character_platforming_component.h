/*
 * Holds the tuning of a character's movement together with the counters and flags that movement
 * carries from frame to frame. Upward is negative y here, so jump_velocity_y and fly_speed_max_up
 * have ranges that end at 0. The fields from mExAnimationPos onward are NoSerialize, so a loaded
 * character starts with fresh counters and no look override. Collision size, ground contact and
 * flying energy are kept in CharacterDataComponent.
 */
#pragma once
// CharacterPlatformingComponent: how a character walks, jumps, flies, swims and turns, and the run-time state
// of that movement.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "reflection/lens_value.h"
#include "reflection/xml_member.h"

#include <string>

// The velocity limits form a window on each axis, by default -50 to 50 in x and -200 to 200 in y.
// The default run speed of 40, flying speed of 30 and jump of -175 fit inside it. A jump of -250
// would lie beyond velocity_min_y, so change the two together. accel_x_air is a tenth of accel_x,
// which makes a character change its sideways speed far more slowly in the air. A // comment
// placed on a row would swallow the rows below it, because the backslashes join the lines before
// comments are removed.
#define CHARACTER_PLATFORMING_COMPONENT_MEMBERS(X)                                                           \
    X(LensValue<float>, velocity_min_x, (LensValue<float>{-50.0f, -50.0f, -1}),                              \
      kuvo::meta::Custom(XmlCustomLensValue<float>), "")                                                     \
    X(LensValue<float>, velocity_max_x, (LensValue<float>{50.0f, 50.0f, -1}),                                \
      kuvo::meta::Custom(XmlCustomLensValue<float>), "")                                                     \
    X(LensValue<float>, velocity_min_y, (LensValue<float>{-200.0f, -200.0f, -1}),                            \
      kuvo::meta::Custom(XmlCustomLensValue<float>), "")                                                     \
    X(LensValue<float>, velocity_max_y, (LensValue<float>{200.0f, 200.0f, -1}),                              \
      kuvo::meta::Custom(XmlCustomLensValue<float>), "")                                                     \
    X(LensValue<float>, run_velocity, (LensValue<float>{40.0f, 40.0f, -1}),                                  \
      kuvo::meta::Custom(XmlCustomLensValue<float>), "")                                                     \
    X(LensValue<float>, fly_velocity_x, (LensValue<float>{30.0f, 30.0f, -1}),                                \
      kuvo::meta::Custom(XmlCustomLensValue<float>), "")                                                     \
    X(float, jump_velocity_x, 0.0f, kuvo::meta::Range(0.0f, 500.0f), "")                                     \
    X(float, jump_velocity_y, -175.0f, kuvo::meta::Range(-500.0f, 0.0f), "")                                 \
    X(int, jump_keydown_buffer, 2, kuvo::meta::Range(0, 10), "")                                             \
    X(float, fly_speed_max_up, 0.0f, kuvo::meta::Range(-2500.0f, 0.0f), "")                                  \
    X(float, fly_speed_max_down, 0.0f, kuvo::meta::Range(-2500.0f, 0.0f), "")                                \
    X(float, fly_speed_mult, 0.0f, kuvo::meta::Range(-100.0f, 100.0f), "AI stuff")                           \
    X(float, fly_speed_change_spd, 5.0f, kuvo::meta::Range(0.0f, 1000.0f), "player")                         \
    X(bool, fly_model_player, false, kuvo::meta::Plain(), "if true, uses player fly model")                  \
    X(bool, fly_smooth_y, true, kuvo::meta::Plain(), "if true, smooths out the AI fly model")                \
    X(float, accel_x, 1.0f, kuvo::meta::Range(0.0f, 1000.0f), "")                                            \
    X(float, accel_x_air, 0.1f, kuvo::meta::Range(0.0f, 1000.0f), "")                                        \
    X(float, pixel_gravity, 600.0f, kuvo::meta::Range(0.0f, 1000.0f), "")                                    \
    X(float, swim_idle_buoyancy_coeff, 1.2f, kuvo::meta::Range(0.0f, 2.0f), "")                              \
    X(float, swim_down_buoyancy_coeff, 0.7f, kuvo::meta::Range(0.0f, 2.0f), "")                              \
    X(float, swim_up_buoyancy_coeff, 0.9f, kuvo::meta::Range(0.0f, 2.0f), "")                                \
    X(bool, mouse_look, true, kuvo::meta::Plain(), "")                                                       \
    X(float, mouse_look_buffer, 1.0f, kuvo::meta::Range(0.0f, 5.0f), "")                                     \
    X(bool, keyboard_look, false, kuvo::meta::Plain(),                                                       \
      "if true, turns based on if left or right has been pressed down")                                      \
    X(float, turning_buffer, 0.1f, kuvo::meta::Range(0.0f, 2.0f), "")                                        \
    X(std::string, animation_to_play, "", kuvo::meta::Plain(), "")                                           \
    X(std::string, animation_to_play_next, "", kuvo::meta::Plain(), "")                                      \
    X(float, run_animation_velocity_switching_threshold, 45.0f, kuvo::meta::Range(0.0f, 1000.0f), "")        \
    X(bool, run_animation_velocity_switching_enabled, false, kuvo::meta::Plain(), "")                        \
    X(int, turn_animation_frames_between, 20, kuvo::meta::Range(0, 100), "")                                 \
    X(kuvo::math::CVector2<float>, mExAnimationPos, (kuvo::math::CVector2<float>()),                         \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(int, mFramesInAirCounter, -1, kuvo::meta::NoSerialize(), "")                                           \
    X(bool, mIsPrecisionJumping, false, kuvo::meta::NoSerialize(), "")                                       \
    X(int, mPrecisionJumpingTime, 0, kuvo::meta::NoSerialize(), "")                                          \
    X(float, mPrecisionJumpingSpeedX, 0.0f, kuvo::meta::NoSerialize(), "")                                   \
    X(float, mFlyThrottle, 0.0f, kuvo::meta::NoSerialize(), "")                                              \
    X(float, mSmoothedFlyingTargetY, 0.0f, kuvo::meta::NoSerialize(), "")                                    \
    X(int, mJetpackEmitting, -1, kuvo::meta::NoSerialize(),                                                  \
      "-1 = undefined, 0 = not emitting, 1 = emitting")                                                      \
    X(int, mNextTurnAnimationFrame, 0, kuvo::meta::NoSerialize(), "")                                        \
    X(int, mFramesNotSwimming, 10, kuvo::meta::NoSerialize(), "0 = currently swimming")                      \
    X(int, mFramesSwimming, 0, kuvo::meta::NoSerialize(), "0 = not currently swimming")                      \
    X(bool, mShouldCrouch, false, kuvo::meta::NoSerialize(), "")                                             \
    X(bool, mShouldCrouchPrev, false, kuvo::meta::NoSerialize(), "")                                         \
    X(int, mLastPostureSwitchFrame, -1, kuvo::meta::NoSerialize(), "")                                       \
    X(int, mLookOverrideLastFrame, 0, kuvo::meta::NoSerialize(), "")                                         \
    X(int, mLookOverrideDirection, 0, kuvo::meta::NoSerialize(), "")

// Two flight models share this list, and fly_model_player chooses between them. fly_speed_mult and
// fly_smooth_y belong to the AI model, fly_speed_change_spd to the player's, so check the flag
// before tuning one of them. Facing is controlled by mouse_look and keyboard_look, which are
// independent flags: turning keyboard_look on leaves mouse_look at its default of true, so clear
// that one if the keys alone should decide.
class CharacterPlatformingComponent : public ZEF::Component
{
    // Several start values carry meaning. mFramesNotSwimming begins at 10 because 0 would say the
    // character is swimming now, and mFramesSwimming begins at 0, which says the same from the
    // other side. mJetpackEmitting is an int since it needs a third state, undefined, besides on
    // and off. mShouldCrouch and mShouldCrouchPrev form a pair for noticing a change, so the
    // previous value must be updated after the comparison; updated before it, both would be equal
    // and the change would be lost.
    ZEF_COMPONENT(CharacterPlatformingComponent, CHARACTER_PLATFORMING_COMPONENT_MEMBERS)
};
// Switching the run animation by speed is off by default. With it on, the default run speed of 40
// stays under the threshold of 45, and only speeds from 45 up to the limit of 50 reach it, so
// adjust the threshold along with run_velocity.
ZEF_REGISTER_COMPONENT(CharacterPlatformingComponent);
