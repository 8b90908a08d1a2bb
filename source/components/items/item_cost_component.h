#pragma once
// ItemCostComponent: the price of an item in a shop, and whether it can be stolen.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#define ITEM_COST_COMPONENT_MEMBERS(X)                                                                       \
    X(int, cost, 100, kuvo::meta::Range(0, 3500), "")                                                        \
    X(bool, stealable, false, kuvo::meta::Plain(), "if set - will check that it's within an area called shop")

class ItemCostComponent : public ZEF::Component
{
    ZEF_COMPONENT(ItemCostComponent, ITEM_COST_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(ItemCostComponent);
