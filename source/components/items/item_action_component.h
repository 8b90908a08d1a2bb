#pragma once
// ItemActionComponent: makes an item an action card carrying a gun action id.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#define ITEM_ACTION_COMPONENT_MEMBERS(X)                                                                     \
    X(std::string, action_id, "", kuvo::meta::Plain(), "the name ID of the action")

class ItemActionComponent : public ZEF::Component
{
    ZEF_COMPONENT(ItemActionComponent, ITEM_ACTION_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(ItemActionComponent);
