/*
 * Declares the parameters of a noise-driven flight through an X-macro list and registers the type.
 * No row is marked NoSerialize, so the component carries settings only and keeps no progress of
 * its own along the noise.
 */
#pragma once
// FlyingComponent: moves a flyer along a drifting noise field.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// The default type is 0, so a flyer has to set 1 to ask for perlin noise. The time factor
// multiplies: at 0.3 a time of 10 samples the noise at 3, and at 0 the time stands still. Wind may
// be negative, and 0 adds no drift.
#define FLYING_COMPONENT_MEMBERS(X)                                                                          \
    X(int, type, 0, kuvo::meta::Range(0, 1), "type of flight, 1 = perlin noise")                             \
    X(float, perlin_freq, 0.2f, kuvo::meta::Range(0.0f, 1.0f), "frequency of the perlin noise sampling")     \
    X(float, perlin_time_freq, 0.3f, kuvo::meta::Range(0.0f, 1.0f), "t *= perlin_time_freq")                 \
    X(float, perlin_wind_x, 0.0f, kuvo::meta::Range(-1.0f, 1.0f),                                            \
      "wind velocity that gets added to the samples")                                                        \
    X(float, perlin_wind_y, 0.0f, kuvo::meta::Range(-1.0f, 1.0f),                                            \
      "wind velocity that gets added to the samples")

class FlyingComponent : public ZEF::Component
{
    ZEF_COMPONENT(FlyingComponent, FLYING_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(FlyingComponent);
