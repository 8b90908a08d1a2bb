#pragma once
// ItemStashSystem: a stash is an item holding items as its children. Thrown, it can no longer be picked up
// and, after a cool-down, a holder who comes near opens it (the holder's inventory marks it opened each
// frame). This system keeps the timing, switches its starting contents off once and drives its looks:
// "stand" closed, "opening" then "open" while a holder is at it, "closing" then "stand" after, and
// "shake" when an item is moved into it. Main thread only.

#include "component_framework/component_updator.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_items.h"
#include "components/items/item_stash_component.h"

class ItemStashSystem : public ZEF::ComponentUpdator<ItemStashComponent, ItemStashSystem, 0>,
                        public MessageListener<ItemStashComponent, Message_ThrowItem>,
                        public MessageListener<ItemStashComponent, Message_MoveItem>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, ItemStashComponent* stash);
    void OnMessage(ZEF::Entity* entity, ItemStashComponent* stash, Message_ThrowItem* message) override;
    void OnMessage(ZEF::Entity* entity, ItemStashComponent* stash, Message_MoveItem* message) override;
};
