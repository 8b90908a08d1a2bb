#pragma once
// ItemCostSystem: an item with an ItemCostComponent has a price. A picker may take it only when its wallet
// holds the price; the pick-up takes the price from the wallet, plays the shop sound and removes the
// item's price parts (its components tagged "shop_cost") after the current system's pass. A stealable item
// keeps its price only while it lies inside a shop (the hit boxes of the entities tagged "shop"). The
// price label is the item's first sprite tagged "shop_cost". Main thread only.

#include "component_framework/component_updator.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_items.h"
#include "components/items/item_cost_component.h"
#include "utils/math/vector2.h"

class ItemCostSystem : public ZEF::ComponentUpdator<ItemCostComponent, ItemCostSystem, 0>,
                       public MessageListener<ItemCostComponent, Message_ItemAllowedToPickUp>,
                       public MessageListener<ItemCostComponent, Message_ItemPickUp>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, ItemCostComponent* component);
    void OnComponentAddedToEntity(ZEF::Entity* entity, ItemCostComponent* component) override;
    void OnMessage(ZEF::Entity* entity, ItemCostComponent* component,
                   Message_ItemAllowedToPickUp* message) override;
    void OnMessage(ZEF::Entity* entity, ItemCostComponent* component, Message_ItemPickUp* message) override;
};

// Whether the point lies in one of the entity's enabled hit boxes: the offset scaled by the entity's scale,
// the box limits not; the minimum edge inside, the maximum edge outside.
bool IsPointInEntityHitbox(ZEF::EntityManager& manager, const kuvo::math::CVector2<float>& point,
                           ZEF::Entity* entity);
// After the current system's pass, removes every component of the item tagged "shop_cost".
void QueueRemoveShopCost(ZEF::EntityManager& manager, ZEF::Entity* item);
