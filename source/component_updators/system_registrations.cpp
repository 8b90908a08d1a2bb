// The registration site of the game's systems: one line per system class.

#include "component_updators/system_registrations.h"

#include "component_framework/system_auto_creator.h"
#include "component_updators/physics_body_system.h"

ZEF_REGISTER_SYSTEM(PhysicsBodySystem);

void RegisterGameSystems() {}
