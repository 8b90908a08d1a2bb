/*
 * Gives an orb entity its integer id as a single serialisable member.
 */
#pragma once
// OrbComponent: marks an orb with its world-unique id.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// Nothing here enforces uniqueness: two orbs left at the default both have id 0.
#define ORB_COMPONENT_MEMBERS(X)                                                                             \
    X(int, orb_id, 0, kuvo::meta::Range(0, 20), "must be unique for every orb in the world")

class OrbComponent : public ZEF::Component
{
    ZEF_COMPONENT(OrbComponent, ORB_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(OrbComponent);
