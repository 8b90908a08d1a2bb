/*
 * Declares a component with two tunable values and the id of the shooter, which is a run-time
 * value and not part of the serialized data.
 */
#pragma once
// TeleportProjectileComponent: moves the shooter to where the projectile ends.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// min_distance_from_wall starts at the top of its 0 to 16 range, so data can only lower it within
// that range. mWhoShot starts at 0 and has to be filled in while the game runs.
#define TELEPORT_PROJECTILE_COMPONENT_MEMBERS(X)                                                             \
    X(float, min_distance_from_wall, 16.0f, kuvo::meta::Range(0.0f, 16.0f), "")                              \
    X(int, actionable_lifetime, 3, kuvo::meta::Range(0, 20), "")                                             \
    X(unsigned int, mWhoShot, 0, kuvo::meta::NoSerialize(), "")

class TeleportProjectileComponent : public ZEF::Component
{
    ZEF_COMPONENT(TeleportProjectileComponent, TELEPORT_PROJECTILE_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(TeleportProjectileComponent);
