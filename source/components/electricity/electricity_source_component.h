/*
 * Pairs the reach and interval of a source with the frame at which it next emits.
 */
#pragma once
// ElectricitySourceComponent: starts bolts in the conductive cells around its entity at fixed intervals.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// mNextFrameEmitElectricity is a frame number, not a countdown. It starts at 0, so it is already
// due when first compared with a frame count, and it is marked NoSerialize as runtime state.
#define ELECTRICITY_SOURCE_COMPONENT_MEMBERS(X)                                                              \
    X(int, radius, 5, kuvo::meta::Range(1, 16), "")                                                          \
    X(int, emission_interval_frames, 15, kuvo::meta::Range(1, 10), "")                                       \
    X(int, mNextFrameEmitElectricity, 0, kuvo::meta::NoSerialize(), "")

class ElectricitySourceComponent : public ZEF::Component
{
    ZEF_COMPONENT(ElectricitySourceComponent, ELECTRICITY_SOURCE_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(ElectricitySourceComponent);
