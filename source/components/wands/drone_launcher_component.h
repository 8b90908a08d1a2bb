#pragma once
// DroneLauncherComponent: turns a used item into a drone that takes over the item's action cards.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#define DRONE_LAUNCHER_COMPONENT_MEMBERS(X)                                                                  \
    X(std::string, drone_entity_file, "data/entities/misc/player_drone.xml", kuvo::meta::Plain(), "")

class DroneLauncherComponent : public ZEF::Component
{
    ZEF_COMPONENT(DroneLauncherComponent, DRONE_LAUNCHER_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(DroneLauncherComponent);
