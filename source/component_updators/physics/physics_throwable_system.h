#pragma once
// PhysicsThrowableSystem (update order 100): knife-style sticking. A flying throwable with
// attach_to_surfaces_knife_style probes up to 32 random points ahead of its tip each frame and welds
// its body to the first other rigid body it finds there; it stays stuck, as far as the component
// knows, until the item is picked up again. Throws themselves are the body system's. Main thread only.

#include "component_framework/component_updator.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_items.h"
#include "components/physics/physics_throwable_component.h"

inline constexpr int32_t kThrowableTipProbes = 32;

class PhysicsThrowableSystem
    : public ZEF::ComponentUpdator<PhysicsThrowableComponent, PhysicsThrowableSystem, 0>,
      public MessageListener<PhysicsThrowableComponent, Message_ItemPickUp>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void OnMessage(ZEF::Entity* entity, PhysicsThrowableComponent* component,
                   Message_ItemPickUp* message) override;
    void UpdateComponent(ZEF::Entity* entity, PhysicsThrowableComponent* component);
};
