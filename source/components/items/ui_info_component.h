#pragma once
// UIInfoComponent: a name that the HUD shows for the entity.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#define UI_INFO_COMPONENT_MEMBERS(X) X(std::string, name, "", kuvo::meta::Plain(), "")

class UIInfoComponent : public ZEF::Component
{
    ZEF_COMPONENT(UIInfoComponent, UI_INFO_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(UIInfoComponent);
