/*
 * Pairs a speed limit with its square, so that a speed can be tested without taking a square root.
 */
#pragma once
// DieIfSpeedBelowComponent: kills its entity once its speed falls below a limit.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// mMinSpeedSquared must follow min_speed: a limit of 5 needs 25 here. It starts at 0, and no
// squared speed is below 0, so the limit has no effect until the square is filled in.
#define DIE_IF_SPEED_BELOW_COMPONENT_MEMBERS(X)                                                              \
    X(float, min_speed, 1.0f, kuvo::meta::Range(0.0f, 1000.0f),                                              \
      "The entity that owns this component is killed if its speed (via VelocityComponent) falls below this " \
      "value.")                                                                                              \
    X(float, mMinSpeedSquared, 0.0f, kuvo::meta::Plain(), "")

class DieIfSpeedBelowComponent : public ZEF::Component
{
    ZEF_COMPONENT(DieIfSpeedBelowComponent, DIE_IF_SPEED_BELOW_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(DieIfSpeedBelowComponent);
