#pragma once
// ItemRechargeNearGroundComponent: recharges an action card lying near the ground; its two members are
// placeholders.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#define ITEM_RECHARGE_NEAR_GROUND_COMPONENT_MEMBERS(X)                                                       \
    X(float, TEMP_TEMPY, 0.0f, kuvo::meta::Range(0.0f, 3.5f), "")                                            \
    X(float, TEMP_TEMP_TEMP, 0.0f, kuvo::meta::Range(0.0f, 3.5f), "")

class ItemRechargeNearGroundComponent : public ZEF::Component
{
    ZEF_COMPONENT(ItemRechargeNearGroundComponent, ITEM_RECHARGE_NEAR_GROUND_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(ItemRechargeNearGroundComponent);
