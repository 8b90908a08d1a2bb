#pragma once
// RotateTowardsComponent: turns the entity each frame to face the closest entity with a tag.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#include <string>

#define ROTATE_TOWARDS_COMPONENT_MEMBERS(X)                                                                  \
    X(std::string, entity_with_tag, "player_unit", kuvo::meta::Plain(),                                      \
      "will rotate this entity towards the closest entity with tag")

class RotateTowardsComponent : public ZEF::Component
{
    ZEF_COMPONENT(RotateTowardsComponent, ROTATE_TOWARDS_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(RotateTowardsComponent);
