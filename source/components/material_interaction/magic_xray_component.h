/*
 * Holds the target radius and pace of a growing reveal together with its progress.
 */
#pragma once
// MagicXRayComponent: clears the fog of war around its entity ring by ring, then ends.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// Neither mStep nor mRadius is marked NoSerialize, so a half-finished reveal keeps its progress in
// the serialised state. Both start at 0, the centre of the area.
#define MAGIC_XRAY_COMPONENT_MEMBERS(X)                                                                      \
    X(int, radius, 256, kuvo::meta::Range(0, 512), "")                                                       \
    X(int, steps_per_frame, 10, kuvo::meta::Range(0, 512), "")                                               \
    X(int, mStep, 0, kuvo::meta::Plain(), "")                                                                \
    X(int, mRadius, 0, kuvo::meta::Plain(), "")

class MagicXRayComponent : public ZEF::Component
{
    ZEF_COMPONENT(MagicXRayComponent, MAGIC_XRAY_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(MagicXRayComponent);
