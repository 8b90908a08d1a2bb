/*
 * Declares the box as two corners in separate floats, plus a packed 32-bit colour; all five are
 * plain serialised settings.
 */
#pragma once
// DebugSpatialVisualizerComponent: draws a fading outline of a box in the world.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// Both corners default to 0, so the box has no area until data or code sets them. The default
// colour has all its bits set, which gives full value in every channel whatever the channel order.
#define DEBUG_SPATIAL_VISUALIZER_COMPONENT_MEMBERS(X)                                                        \
    X(float, min_x, 0.0f, kuvo::meta::Plain(), "")                                                           \
    X(float, min_y, 0.0f, kuvo::meta::Plain(), "")                                                           \
    X(float, max_x, 0.0f, kuvo::meta::Plain(), "")                                                           \
    X(float, max_y, 0.0f, kuvo::meta::Plain(), "")                                                           \
    X(unsigned int, color, 0xffffffffu, kuvo::meta::Plain(), "")

class DebugSpatialVisualizerComponent : public ZEF::Component
{
    ZEF_COMPONENT(DebugSpatialVisualizerComponent, DEBUG_SPATIAL_VISUALIZER_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(DebugSpatialVisualizerComponent);
