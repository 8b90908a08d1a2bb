#pragma once
// AIComponent: gives an entity the timed slots of an AIData record, created and owned by its system.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// The timed slots the AI system refreshes; only the system needs the full record.
struct AIData;
KUVO_POINTEE_TYPE(AIData, "struct AIData");

#define AI_COMPONENT_MEMBERS(X)                                                                              \
    X(float, TEMP_TEMP_TEMP, 0.0f, kuvo::meta::Range(0.0f, 3.5f), "")                                        \
    X(AIData*, data, nullptr, kuvo::meta::NoSerialize(), "")

class AIComponent : public ZEF::Component
{
    ZEF_COMPONENT(AIComponent, AI_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(AIComponent);
