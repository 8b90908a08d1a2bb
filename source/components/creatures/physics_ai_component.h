/*
 * Declares the tuning of a force-driven body and the state that goes with it in one X-macro list.
 * Force and torque each have a coefficient, a balancing coefficient and a maximum, so they can be
 * tuned apart. The later NoSerialize rows hold what has to be found again from the live bodies,
 * and code outside the class does the driving.
 */
#pragma once
// PhysicsAIComponent: drives a creature's rigid bodies toward its path with forces and torque.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "utils/math/vector2.h"

// The scales differ: damage_deactivation_probability is a whole number with default 80, while
// die_on_remaining_mass_percentage is a fraction, so 0.3 of a starting mass of 200 is 60. Keep
// damage_deactivation_time_min at or below the max, since Plain sets no bounds and nothing here
// orders the two.
#define PHYSICS_AI_COMPONENT_MEMBERS(X)                                                                      \
    X(float, target_vec_max_len, 5.0f, kuvo::meta::Plain(), "")                                              \
    X(float, force_coeff, 30.0f, kuvo::meta::Plain(), "")                                                    \
    X(float, force_balancing_coeff, 1.5f, kuvo::meta::Plain(), "")                                           \
    X(float, force_max, 100.0f, kuvo::meta::Plain(), "")                                                     \
    X(float, torque_coeff, 50.0f, kuvo::meta::Plain(), "")                                                   \
    X(float, torque_balancing_coeff, 0.2f, kuvo::meta::Plain(), "")                                          \
    X(float, torque_max, 50.0f, kuvo::meta::Plain(), "")                                                     \
    X(int, damage_deactivation_probability, 80, kuvo::meta::Plain(), "")                                     \
    X(int, damage_deactivation_time_min, 30, kuvo::meta::Plain(), "")                                        \
    X(int, damage_deactivation_time_max, 60, kuvo::meta::Plain(), "")                                        \
    X(float, die_on_remaining_mass_percentage, 0.3f, kuvo::meta::Plain(), "")                                \
    X(bool, levitate, true, kuvo::meta::Plain(), "")                                                         \
    X(bool, keep_inside_world, true, kuvo::meta::Plain(),                                                    \
      "fix to the bug in which the spiders spawned inside the mountain sanctuary, if set will try not to "   \
      "go into places which aren't loaded ")                                                                 \
    X(bool, free_if_static, false, kuvo::meta::Plain(),                                                      \
      "set true for the boss, because box2d might turn this body into a static body, if it thinks it's "     \
      "glitching out. ")                                                                                     \
    X(float, rotation_speed, 0.0f, kuvo::meta::NoSerialize(), "")                                            \
    X(float, mStartingMass, 1.0f, kuvo::meta::NoSerialize(), "")                                             \
    X(bool, mMainBodyFound, false, kuvo::meta::NoSerialize(), "")                                            \
    X(int, mNextFrameActive, 0, kuvo::meta::NoSerialize(), "")                                               \
    X(float, mRotationTarget, 0.0f, kuvo::meta::NoSerialize(), "")                                           \
    X(kuvo::math::CVector2<float>, mLastPositionWhenHadPath, (kuvo::math::CVector2<float>()),                \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(bool, mHasLastPosition, false, kuvo::meta::NoSerialize(), "")

// mStartingMass is only a filler of 1.0 until the real mass is stored; comparing the remaining
// mass with it earlier would give a wrong ratio. mMainBodyFound is not saved, so the body has to
// be looked up again after a load.
class PhysicsAIComponent : public ZEF::Component
{
    // mHasLastPosition has to be checked before mLastPositionWhenHadPath is used, because the
    // default vector looks like any real position. rotation_speed has no m prefix but is
    // NoSerialize, so it is run-time state and not a setting for entity files.
    ZEF_COMPONENT(PhysicsAIComponent, PHYSICS_AI_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(PhysicsAIComponent);
