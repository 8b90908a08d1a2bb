#pragma once
// TorchSystem: a torch's flame depends on the cell at the tip of the flame (a little above the entity,
// turned with it). Liquid, sand, ground and other bodies' cells smother it: from half the smothered
// frames on its "fire"-tagged components are switched off, and at the full count an extinguishable
// torch goes out until a burning cell at the tip lights it again. While burning it may set what
// smothers it on fire, flickers the entity's first enabled light and is heard with its
// fire_audio_weight. A torch farther than 180 from the camera rectangle is left as it is. Update order
// 100. Main thread only.

#include "component_framework/component_updator.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_items.h"
#include "components/sprites/torch_component.h"

// It hears that a torch was thrown as an ability's use, and needs nothing of it: a thrown torch burns on
// as before.
class TorchSystem : public ZEF::ComponentUpdator<TorchComponent, TorchSystem, 0>,
                    public MessageListener<TorchComponent, Message_ThrowableItemUsed>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void OnComponentAddedToEntity(ZEF::Entity* entity, TorchComponent* torch) override;
    void UpdateComponent(ZEF::Entity* entity, TorchComponent* torch);
    void OnMessage(ZEF::Entity* /*entity*/, TorchComponent* /*torch*/,
                   Message_ThrowableItemUsed* /*message*/) override
    {
    }

private:
    bool ProbeSmothers(ZEF::Entity* entity, TorchComponent* torch);
    void FlickerLight(ZEF::Entity* entity, TorchComponent* torch, bool smothered);
};
