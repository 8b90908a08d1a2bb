#pragma once
// ManaReloaderComponent: while present and enabled, the entity's ability regains mana over time; no members
// of its own.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#define MANA_RELOADER_COMPONENT_MEMBERS(X)

class ManaReloaderComponent : public ZEF::Component
{
    ZEF_COMPONENT(ManaReloaderComponent, MANA_RELOADER_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(ManaReloaderComponent);
