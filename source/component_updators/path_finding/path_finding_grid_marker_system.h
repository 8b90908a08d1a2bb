#pragma once
// PathFindingGridMarkerSystem: every frame each marker stamps its entity onto the path-finding grid:
// the node under the entity (plus the offset) gets the entity's herd, a player's node also WORK, and a
// marker with a player_marker_radius casts twelve rays around it that mark every node in sight with the
// frame. The mark of the previous frame is cleared first; an invisible entity leaves none.
//
// Main thread, update order 100; the search worker may read the marks meanwhile (they are atomics).

#include "component_framework/component_updator.h"
#include "components/path_finding/path_finding_grid_marker_component.h"

class PathFindingGridMarkerSystem
    : public ZEF::ComponentUpdator<PathFindingGridMarkerComponent, PathFindingGridMarkerSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;

    void UpdateComponent(ZEF::Entity* entity, PathFindingGridMarkerComponent* component);
    void OnComponentRemovingFromEntity(ZEF::Entity* entity,
                                       PathFindingGridMarkerComponent* component) override;
};
