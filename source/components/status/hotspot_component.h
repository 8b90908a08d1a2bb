#pragma once
// HotspotComponent: a named point on the entity (the name is the component's tag): a fixed offset or a
// hotspot of the entity's sprite animation.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "reflection/xml_member.h"

#include <string>

#define HOTSPOT_COMPONENT_MEMBERS(X)                                                                         \
    X(kuvo::math::CVector2<float>, offset, (kuvo::math::CVector2<float>()),                                  \
      kuvo::meta::Custom(XmlCustomVector2<float>), "")                                                       \
    X(bool, transform_with_scale, true, kuvo::meta::Plain(), "")                                             \
    X(std::string, sprite_hotspot_name, "", kuvo::meta::Plain(), "")

class HotspotComponent : public ZEF::Component
{
    ZEF_COMPONENT(HotspotComponent, HOTSPOT_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(HotspotComponent);
