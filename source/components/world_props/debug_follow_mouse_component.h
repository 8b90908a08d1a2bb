#pragma once
// DebugFollowMouseComponent: makes its entity follow the mouse cursor in the world; no members of its own.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#define DEBUG_FOLLOW_MOUSE_COMPONENT_MEMBERS(X)

class DebugFollowMouseComponent : public ZEF::Component
{
    ZEF_COMPONENT(DebugFollowMouseComponent, DEBUG_FOLLOW_MOUSE_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(DebugFollowMouseComponent);
