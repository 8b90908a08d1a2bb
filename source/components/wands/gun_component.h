#pragma once
// GunComponent: gives the gun holder its own gun-script state, which runs the shots of the wands it holds.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/common/lua_value_union.h"

#define GUN_COMPONENT_MEMBERS(X) X(LuaManager*, mLuaManager, nullptr, kuvo::meta::NoSerialize(), "")

class GunComponent : public ZEF::Component
{
    ZEF_COMPONENT(GunComponent, GUN_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(GunComponent);
