/*
 * Declares a data-only component that says how a projectile picks its target and how strongly it
 * is steered; the steering itself is done by the code that reads it.
 */
#pragma once
// HomingComponent: bends a projectile's flight towards a target.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// There are three ways to name a target: a preset entity id, the shooter, or a tag. An id of 0 in
// mPredefinedTarget means none is set, so 0 must not be stored as a real target.
#define HOMING_COMPONENT_MEMBERS(X)                                                                          \
    X(std::string, target_tag, "homing_target", kuvo::meta::Plain(), "")                                     \
    X(bool, target_who_shot, false, kuvo::meta::Plain(),                                                     \
      "If 1, targets who shot the projectile, ignores 'target_tag'.")                                        \
    X(float, detect_distance, 150.0f, kuvo::meta::Range(0.0f, 1000.0f), "")                                  \
    X(float, homing_velocity_multiplier, 0.9f, kuvo::meta::Range(-100.0f, 100.0f), "")                       \
    X(float, homing_targeting_coeff, 160.0f, kuvo::meta::Range(0.0f, 1000.0f), "")                           \
    X(unsigned int, mPredefinedTarget, 0, kuvo::meta::NoSerialize(), "If set, we track this entity")

class HomingComponent : public ZEF::Component
{
    ZEF_COMPONENT(HomingComponent, HOMING_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(HomingComponent);
