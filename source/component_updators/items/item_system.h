#pragma once
// ItemSystem: the system of ItemComponent. It numbers every item when its component arrives, makes an
// item lying in the world hover or spin, re-places an item's components when its identification changes,
// and carries out a throw: the item leaves its holder, flies towards the aim at 160 pixels a second and
// can be picked up again 30 frames later. Its constructor reads the unlocked-action set. Main thread only.

#include "component_framework/component_updator.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_items.h"
#include "components/items/item_component.h"

class ItemSystem : public ZEF::ComponentUpdator<ItemComponent, ItemSystem, 0>,
                   public MessageListener<ItemComponent, Message_ThrowItem>
{
public:
    ItemSystem(ZEF::EventManager* event_manager, ZEF::EntityManager* entity_manager);
    void OnComponentAddedToEntity(ZEF::Entity* entity, ItemComponent* component) override;
    void OnComponentRemovingFromEntity(ZEF::Entity* entity, ItemComponent* component) override;
    void UpdateComponent(ZEF::Entity* entity, ItemComponent* component);
    void OnMessage(ZEF::Entity* entity, ItemComponent* component, Message_ThrowItem* message) override;
};

// The throw of one item from mPos towards mTarget.
void ThrowItem(ZEF::EntityManager& manager, ZEF::Entity* item, ItemComponent& component,
               const Message_ThrowItem& message);
