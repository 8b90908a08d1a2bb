/*
 * Keeps the marker settings of an entity together with a handle to the grid node it has marked, so
 * that later updates can find that node again.
 */
#pragma once
// PathFindingGridMarkerComponent: stamps its entity's herd, and a player's line of sight, onto the path-
// finding grid.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "grid/path_finding/path_finding_node_handle.h"

// Overwriting mNode loses the component's record of the node it changed, so that node's work state
// has to be dealt with first. The offsets may be negative, which lets the marker sit on either
// side of the entity.
#define PATH_FINDING_GRID_MARKER_COMPONENT_MEMBERS(X)                                                        \
    X(int, marker_work_flag, 0, kuvo::meta::Range(0, 255), "")                                               \
    X(float, marker_offset_x, 0.0f, kuvo::meta::Range(-1000, 1000), "")                                      \
    X(float, marker_offset_y, 0.0f, kuvo::meta::Range(-1000, 1000), "")                                      \
    X(float, player_marker_radius, 0.0f, kuvo::meta::Range(0.0f, 128.0f), "")                                \
    X(PathFindingNodeHandle, mNode, PathFindingNodeHandle(), kuvo::meta::NoSerialize(),                      \
      "we change the work state of this node. thus we need to keep a reference to it")

class PathFindingGridMarkerComponent : public ZEF::Component
{
    ZEF_COMPONENT(PathFindingGridMarkerComponent, PATH_FINDING_GRID_MARKER_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(PathFindingGridMarkerComponent);
