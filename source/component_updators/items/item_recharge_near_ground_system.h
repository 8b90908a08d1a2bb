#pragma once
// ItemRechargeNearGroundSystem: a card high up in the world (above the height 200) gains one use a second,
// up to 3, and the gun script of the wand that holds it is told. Main thread only.

#include "component_framework/component_updator.h"
#include "components/items/item_recharge_near_ground_component.h"

class ItemComponent;

class ItemRechargeNearGroundSystem
    : public ZEF::ComponentUpdator<ItemRechargeNearGroundComponent, ItemRechargeNearGroundSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, ItemRechargeNearGroundComponent* component);
};
