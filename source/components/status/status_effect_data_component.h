/*
 * Keeps stain, ingestion and previous strengths as separate float vectors, all of them empty at
 * the start and all serialised.
 */
#pragma once
// StatusEffectDataComponent: how strongly the entity is stained by, and has ingested, each of the built-in
// status effects.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "reflection/xml_member.h"

#include <vector>

// The start value -99999 lies far before frame 0, so the time since the last attack is large from
// the outset: at frame 100 it is 100 + 99999 = 100099 frames.
#define STATUS_EFFECT_DATA_COMPONENT_MEMBERS(X)                                                              \
    X(std::vector<float>, stain_effects, {}, kuvo::meta::Custom(XmlCustomPrimitiveVector<float>), "")        \
    X(std::vector<float>, ingestion_effects, {}, kuvo::meta::Custom(XmlCustomPrimitiveVector<float>), "")    \
    X(std::vector<float>, effects_previous, {}, kuvo::meta::Custom(XmlCustomPrimitiveVector<float>), "")     \
    X(int, mLastAttackingPlayerFrame, -99999, kuvo::meta::NoSerialize(), "")

class StatusEffectDataComponent : public ZEF::Component
{
    ZEF_COMPONENT(StatusEffectDataComponent, STATUS_EFFECT_DATA_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(StatusEffectDataComponent);
