/*
 * Declares a data-only component that holds a rope's length limit, its current length and its list
 * of segment starts.
 */
#pragma once
// NinjaRopeComponent: the settings and run-time shape of a rope; data only.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/player/ninja_rope_segment_start.h"

#include <vector>

// A new rope is consistent: length 0 and no segments. Unlike mSegments, mLength is not marked
// NoSerialize, so the two are treated differently when saved.
#define NINJA_ROPE_COMPONENT_MEMBERS(X)                                                                      \
    X(float, max_length, 356.0f, kuvo::meta::Range(0.0f, 2000.0f), "")                                       \
    X(float, mLength, 0.0f, kuvo::meta::Range(0.0f, 2000.0f), "")                                            \
    X(std::vector<NinjaRopeSegmentStart>, mSegments, {}, kuvo::meta::NoSerialize(), "")

class NinjaRopeComponent : public ZEF::Component
{
    ZEF_COMPONENT(NinjaRopeComponent, NINJA_ROPE_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(NinjaRopeComponent);
