/*
 * Declares a data-only component that mixes tuning values, which carry ranges or XML handlers,
 * with per-frame state marked NoSerialize. The tuning comes first in the list and the state after
 * it, and both end up as members of the same class. Nothing here smooths, eats or moves the
 * camera; the code that does so keeps its progress between frames in these state members.
 */
#pragma once
// PlatformShooterPlayerComponent: the player's camera, aiming reticle, eating and drug tuning, and the
// run-time state of the player's camera and held item.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "reflection/xml_member.h"

// The eating area is given by two corners relative to each other: the defaults (-4, -4) and (4, 4)
// span 8 units on each axis. Nothing in the list forces min to stay below max, so both corners
// must be changed with care. The XmlCustomVector2 argument has to match the element type of its
// vector, int here. By default, blood heals at 0.004 and makes drunk at 0.002, half as fast, while
// the fungi and worm kinds both use 0.006.
#define PLATFORM_SHOOTER_PLAYER_COMPONENT_MEMBERS(X)                                                         \
    X(float, aiming_reticle_distance_from_character, 40.0f, kuvo::meta::Range(0.0f, 1000.0f), "")            \
    X(float, camera_max_distance_from_character, 25.0f, kuvo::meta::Range(0.0f, 1000.0f), "")                \
    X(float, blood_healing_speed, 0.004f, kuvo::meta::Range(0.0f, 1000.0f), "")                              \
    X(float, blood_drunken_speed, 0.002f, kuvo::meta::Range(0.0f, 1000.0f), "")                              \
    X(float, alcohol_drunken_speed, 0.005f, kuvo::meta::Range(0.0f, 1000.0f), "")                            \
    X(float, blood_fungi_drunken_speed, 0.006f, kuvo::meta::Range(0.0f, 1000.0f), "")                        \
    X(float, blood_worm_drunken_speed, 0.006f, kuvo::meta::Range(0.0f, 1000.0f), "")                         \
    X(kuvo::math::CVector2<int>, eating_area_min, (kuvo::math::CVector2<int>(-4, -4)),                       \
      kuvo::meta::Custom(XmlCustomVector2<int>), "")                                                         \
    X(kuvo::math::CVector2<int>, eating_area_max, (kuvo::math::CVector2<int>(4, 4)),                         \
      kuvo::meta::Custom(XmlCustomVector2<int>), "")                                                         \
    X(int, eating_cells_per_frame, 1, kuvo::meta::Range(0, 100), "")                                         \
    X(int, eating_probability, 5, kuvo::meta::Range(0, 100), "")                                             \
    X(int, eating_delay_frames, 30, kuvo::meta::Range(0, 100), "")                                           \
    X(float, stoned_speed, 0.1f, kuvo::meta::Range(0.0f, 1000.0f), "")                                       \
    X(bool, center_camera_on_this_entity, true, kuvo::meta::Plain(), "")                                     \
    X(bool, move_camera_with_aim, true, kuvo::meta::Plain(), "if true, moves camera with the aim.")          \
    X(kuvo::math::CVector2<float>, mSmoothedCameraPosition, (kuvo::math::CVector2<float>()),                 \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(kuvo::math::CVector2<float>, mSmoothedAimingVector, (kuvo::math::CVector2<float>()),                   \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(float, mCameraRecoil, 0.0f, kuvo::meta::NoSerialize(), "")                                             \
    X(float, mCameraRecoilTarget, 0.0f, kuvo::meta::NoSerialize(), "")                                       \
    X(bool, mCrouching, false, kuvo::meta::NoSerialize(), "")                                                \
    X(float, mCameraDistanceLerped, 0.0f, kuvo::meta::NoSerialize(), "")                                     \
    X(bool, mRequireTriggerPull, false, kuvo::meta::NoSerialize(), "")                                       \
    X(int, mWarpDelay, 0, kuvo::meta::NoSerialize(), "")                                                     \
    X(int, mItemTemporarilyHidden, 0, kuvo::meta::NoSerialize(), "")                                         \
    X(kuvo::math::CVector2<float>, mDesiredCameraPos, (kuvo::math::CVector2<float>()),                       \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(bool, mHasGamepadControlsPrev, false, kuvo::meta::NoSerialize(), "")

// Smoothed and target values are separate members, such as mCameraRecoil and mCameraRecoilTarget,
// so a sudden change of target need not jump the current value. mItemTemporarilyHidden is an int,
// not a flag, so it can hold values besides 0 and 1.
class PlatformShooterPlayerComponent : public ZEF::Component
{
    ZEF_COMPONENT(PlatformShooterPlayerComponent, PLATFORM_SHOOTER_PLAYER_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(PlatformShooterPlayerComponent);
