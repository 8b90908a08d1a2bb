/*
 * Declares a component with a single float, a radius of 140 by default in a range of 0 to 2000,
 * and registers it.
 */
#pragma once
// FogOfWarRemoverComponent: a radius record without a system.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#define FOG_OF_WAR_REMOVER_COMPONENT_MEMBERS(X) X(float, radius, 140.0f, kuvo::meta::Range(0.0f, 2000.0f), "")

class FogOfWarRemoverComponent : public ZEF::Component
{
    ZEF_COMPONENT(FogOfWarRemoverComponent, FOG_OF_WAR_REMOVER_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(FogOfWarRemoverComponent);
