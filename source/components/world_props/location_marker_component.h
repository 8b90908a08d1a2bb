#pragma once
// LocationMarkerComponent: marks an entity as a numbered location; data only.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#define LOCATION_MARKER_COMPONENT_MEMBERS(X) X(int, id, 0, kuvo::meta::Range(0, 3), "")

class LocationMarkerComponent : public ZEF::Component
{
    ZEF_COMPONENT(LocationMarkerComponent, LOCATION_MARKER_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(LocationMarkerComponent);
