#pragma once
// DroneLauncherSystem: an item with a DroneLauncherComponent is used up by its first use. A drone is
// loaded from the component's file at the item's place, takes over the item's action cards and rebuilds
// its wand from them, and the item is destroyed (with its cards when no drone came). No per-frame work.

#include "component_framework/component_updator.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_items.h"
#include "components/wands/drone_launcher_component.h"

class DroneLauncherSystem : public ZEF::ComponentUpdator<DroneLauncherComponent, DroneLauncherSystem, 0>,
                            public MessageListener<DroneLauncherComponent, Message_UseItem>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void OnMessage(ZEF::Entity* entity, DroneLauncherComponent* component, Message_UseItem* message) override;
};
