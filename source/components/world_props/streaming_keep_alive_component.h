/*
 * Declares two serialised floats, both 0 by default with a range of 0 to 3.5, and holds no
 * run-time state such as a timer or a list of loaded areas.
 */
#pragma once
// StreamingKeepAliveComponent: keeps the world around its entity loaded.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#define STREAMING_KEEP_ALIVE_COMPONENT_MEMBERS(X)                                                            \
    X(float, TEMP_TEMPY, 0.0f, kuvo::meta::Range(0.0f, 3.5f), "")                                            \
    X(float, TEMP_TEMP_TEMP, 0.0f, kuvo::meta::Range(0.0f, 3.5f), "")

class StreamingKeepAliveComponent : public ZEF::Component
{
    ZEF_COMPONENT(StreamingKeepAliveComponent, STREAMING_KEEP_ALIVE_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(StreamingKeepAliveComponent);
