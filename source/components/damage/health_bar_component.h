#pragma once
// HealthBarComponent: shows the owner's hit points on its "health_bar" sprite; no members of its own.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#define HEALTH_BAR_COMPONENT_MEMBERS(X)

class HealthBarComponent : public ZEF::Component
{
    ZEF_COMPONENT(HealthBarComponent, HEALTH_BAR_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(HealthBarComponent);
