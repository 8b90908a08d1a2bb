/*
 * Defines a radius, two velocities and a previous position as plain component data, with no
 * behaviour attached.
 */
#pragma once
// LiquidDisplacerComponent: a displacement record kept for entity files and saves; nothing reads it.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// The radius and the two velocities make up the serialised part, so their names and types matter
// to existing entity files. The previous position is NoSerialize and starts at 0, 0.
#define LIQUID_DISPLACER_COMPONENT_MEMBERS(X)                                                                \
    X(int, radius, 1, kuvo::meta::Range(0, 20), "")                                                          \
    X(float, velocity_x, 30.0f, kuvo::meta::Range(0.0f, 100.0f), "")                                         \
    X(float, velocity_y, 30.0f, kuvo::meta::Range(0.0f, 100.0f), "")                                         \
    X(int, mPrevX, 0, kuvo::meta::NoSerialize(), "")                                                         \
    X(int, mPrevY, 0, kuvo::meta::NoSerialize(), "")

class LiquidDisplacerComponent : public ZEF::Component
{
    ZEF_COMPONENT(LiquidDisplacerComponent, LIQUID_DISPLACER_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(LiquidDisplacerComponent);
