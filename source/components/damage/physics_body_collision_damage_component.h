/*
 * Holds the two numbers that decide when an impact hurts and how speed scales into damage.
 */
#pragma once
// PhysicsBodyCollisionDamageComponent: turns hard impacts of the owner's rigid body into damage.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// The defaults fit together: 60 times 0.016667 is about 1.0, which equals the default hp in
// DamageModelComponent. Raising the threshold alone spares more impacts but leaves the scale as it
// was.
#define PHYSICS_BODY_COLLISION_DAMAGE_COMPONENT_MEMBERS(X)                                                   \
    X(float, speed_threshold, 60.0f, kuvo::meta::Range(0.0f, 100.0f), "")                                    \
    X(float, damage_multiplier, 0.016667f, kuvo::meta::Range(0.0f, 1.0f), "")

class PhysicsBodyCollisionDamageComponent : public ZEF::Component
{
    ZEF_COMPONENT(PhysicsBodyCollisionDamageComponent, PHYSICS_BODY_COLLISION_DAMAGE_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(PhysicsBodyCollisionDamageComponent);
