#pragma once
// GhostSystem: moves ghosts freely through cells and bodies. A ghost chases the closest entity with its
// target tag in a square around it when it is more aggressive than its herd's relation to that
// entity's herd, else it drifts to a random point near where it searched; its target point is pulled
// onto the circle of max_distance_from_home round its home, and with die_if_no_home it is killed on
// the 11th frame without a live home. The home is given from outside (mEntityHome). Update order 100.
// Main thread only.

#include "component_framework/component_updator.h"
#include "components/sprites/ghost_component.h"

class GenomeDataComponent;

// The relation of a's herd towards b's herd from the herd table, 0 (hostile) to 100 (at peace) and
// beyond (eager to help).
float GetHerdRelationOfGenomes(const GenomeDataComponent& a, const GenomeDataComponent& b);

class GhostSystem : public ZEF::ComponentUpdator<GhostComponent, GhostSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, GhostComponent* ghost);
    // Picks the point to steer to this frame: the chased entity, or the random drift point.
    void UpdateTarget(ZEF::Entity* entity, GhostComponent* ghost);

private:
    ZEF::Entity* FindHome(GhostComponent* ghost);
    // The entity to chase after a search, or null.
    ZEF::Entity* Search(ZEF::Entity* entity, GhostComponent* ghost, int32_t frame);
};
