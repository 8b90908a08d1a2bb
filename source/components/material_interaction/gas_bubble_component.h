/*
 * Pairs a bubble's upward acceleration and speed limit with its current velocity.
 */
#pragma once
// GasBubbleComponent: makes its entity rise like a bubble of gas.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// Rising is the negative direction, while max_speed is a positive size, so the default limit of 20
// corresponds to an mVelocity of -20.
#define GAS_BUBBLE_COMPONENT_MEMBERS(X)                                                                      \
    X(float, acceleration, -1.0f, kuvo::meta::Range(-100.0f, 0.0f), "")                                      \
    X(float, max_speed, 20.0f, kuvo::meta::Range(0.0f, 20.0f), "")                                           \
    X(float, mVelocity, 0.0f, kuvo::meta::NoSerialize(), "")

class GasBubbleComponent : public ZEF::Component
{
    ZEF_COMPONENT(GasBubbleComponent, GAS_BUBBLE_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(GasBubbleComponent);
