#pragma once
// DebugLogMessagesComponent: logs the messages its entity receives; its members are kept data only.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#define DEBUG_LOG_MESSAGES_COMPONENT_MEMBERS(X)                                                              \
    X(float, TEMP_TEMPY, 0.0f, kuvo::meta::Range(0.0f, 3.5f), "")                                            \
    X(float, TEMP_TEMP_TEMP, 0.0f, kuvo::meta::Range(0.0f, 3.5f), "")

class DebugLogMessagesComponent : public ZEF::Component
{
    ZEF_COMPONENT(DebugLogMessagesComponent, DEBUG_LOG_MESSAGES_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(DebugLogMessagesComponent);
