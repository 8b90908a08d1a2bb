/*
 * Declares the settings of a rain emitter as one X-macro list, which ZEF_COMPONENT takes to build
 * the class and ZEF_REGISTER_COMPONENT then registers by type.
 */
#pragma once
// RainEmitterComponent: rains droplets of a material around its entity for a while.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#include <string>

// No row is marked NoSerialize, so mDensity is treated like the authored settings despite its m
// prefix. The material is held as text here, whereas PhysicsImageShapeComponent holds an int.
#define RAIN_EMITTER_COMPONENT_MEMBERS(X)                                                                    \
    X(int, lifetime, 3600, kuvo::meta::Range(0, 1000), "")                                                   \
    X(float, gravity_y, 10.0f, kuvo::meta::Range(0.0f, 10.0f), "")                                           \
    X(bool, droplets_bounce, true, kuvo::meta::Plain(), "")                                                  \
    X(float, density, 0.0f, kuvo::meta::Range(0.0f, 3.5f), "")                                               \
    X(std::string, material, "water", kuvo::meta::Plain(), "")                                               \
    X(float, extra_wind, 0.0f, kuvo::meta::Range(0.0f, 100.0f), "")                                          \
    X(float, mDensity, 0.0f, kuvo::meta::Range(0.0f, 3.5f), "")

class RainEmitterComponent : public ZEF::Component
{
    ZEF_COMPONENT(RainEmitterComponent, RAIN_EMITTER_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(RainEmitterComponent);
