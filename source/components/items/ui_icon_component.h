#pragma once
// UIIconComponent: an icon, name and description that the HUD shows for an item or effect.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#define UI_ICON_COMPONENT_MEMBERS(X)                                                                         \
    X(std::string, icon_sprite_file, "", kuvo::meta::FilePath("data/"), "")                                  \
    X(std::string, name, "", kuvo::meta::Plain(), "")                                                        \
    X(std::string, description, "", kuvo::meta::Plain(), "")

class UIIconComponent : public ZEF::Component
{
    ZEF_COMPONENT(UIIconComponent, UI_ICON_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(UIIconComponent);
