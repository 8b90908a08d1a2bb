#pragma once
// FogOfWarRadiusComponent: clears the fog of war in a radius around its entity.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#define FOG_OF_WAR_RADIUS_COMPONENT_MEMBERS(X)                                                               \
    X(float, radius, 256.0f, kuvo::meta::Range(0.0f, 1024.0f), "256 is the default player has")

class FogOfWarRadiusComponent : public ZEF::Component
{
    ZEF_COMPONENT(FogOfWarRadiusComponent, FOG_OF_WAR_RADIUS_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(FogOfWarRadiusComponent);
