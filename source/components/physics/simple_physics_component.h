#pragma once
// SimplePhysicsComponent: moves an entity without a rigid body by its velocity through the cell grid.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "utils/math/vector2.h"

#define SIMPLE_PHYSICS_COMPONENT_MEMBERS(X)                                                                  \
    X(bool, can_go_up, true, kuvo::meta::Plain(), "if set, will not try to move this upwards")               \
    X(kuvo::math::CVector2<float>, mOldPosition, (kuvo::math::CVector2<float>()), kuvo::meta::NoSerialize(), \
      "used for box2d simple physics")

class SimplePhysicsComponent : public ZEF::Component
{
    ZEF_COMPONENT(SimplePhysicsComponent, SIMPLE_PHYSICS_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(SimplePhysicsComponent);
