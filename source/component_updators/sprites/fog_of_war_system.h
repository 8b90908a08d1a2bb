#pragma once
// FogOfWarRadiusSystem: uncovers the fog of war (the world simulation map, one byte per 32 x 32 block,
// 255 hidden, 0 open) around every entity with a FogOfWarRadiusComponent: the nine blocks around it
// fall towards their distance from it, and 36 rays of the component's radius, stopped by solid
// path-finding nodes, open the blocks they cross in biomes with the default fog. A byte never rises
// here. It reads the running game through the sprite world context; without a map nothing happens.
// Update order 100. Main thread only.

#include "component_framework/component_updator.h"
#include "components/sprites/fog_of_war_radius_component.h"

class FogOfWarRadiusSystem : public ZEF::ComponentUpdator<FogOfWarRadiusComponent, FogOfWarRadiusSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, FogOfWarRadiusComponent* component);
};
