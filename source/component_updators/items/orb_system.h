#pragma once
// OrbSystem: orbs are unique collectibles numbered by orb_id. Collecting one is remembered for the run in
// the world state's orbs_found_thisrun and, outside daily runs, for all time as a flag of the "orbs_new"
// folder. An orb shows one of three looks by the component tags "orb_picked" (found this run),
// "orb_discovered" (collected in an earlier run, outside the biome map, or in a daily run) and
// "orb_undiscovered". Orbs outside the biome map get numbers of their own (+128 west, +256 east). A found
// orb loses its ItemComponent, so it is collected once. Main thread only.

#include "component_framework/component_updator.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_items.h"
#include "components/items/orb_component.h"

class OrbSystem : public ZEF::ComponentUpdator<OrbComponent, OrbSystem, 0>,
                  public MessageListener<OrbComponent, Message_ItemPickUp>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void OnComponentAddedToEntity(ZEF::Entity* entity, OrbComponent* orb) override;
    void OnMessage(ZEF::Entity* entity, OrbComponent* orb, Message_ItemPickUp* message) override;
};

// Renumbers an orb outside the biome map (once) and switches its look.
void UpdateOrbState(ZEF::EntityManager& manager, ZEF::Entity* entity, OrbComponent& orb);
// Whether the world state's list of this run's orbs holds the number; false without a world state.
bool IsOrbFoundThisRun(ZEF::EntityManager& manager, int orb_id);
