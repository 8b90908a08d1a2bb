#pragma once
// PathFindingSystem: keeps each creature with an enabled PathFindingComponent supplied with a route and
// walks it node by node. It asks for a search when the creature has no route and the interval has
// passed, takes the newest result from the mailbox, takes the route's nodes one after another as the
// creature comes within reach, gives up a node it cannot reach in time (remembering the side it failed
// from) and tells the creature's logic what happens. It moves nothing: the creature's controller reads
// path_next_node, path_next_node_vector_to, path_next_node_distance_to, path_is_stuck and mState.
//
// Main thread, update order 100. The grid, the camera and the frame come from the physics context and
// the searches of the running game (GetPathFindingSearches); without them nothing happens.

#include "component_framework/component_updator.h"
#include "component_updators/path_finding/path_finding_logic.h"
#include "components/path_finding/path_finding_component.h"

#include <memory>
#include <vector>

class PathFindingSystem : public ZEF::ComponentUpdator<PathFindingComponent, PathFindingSystem, 0>
{
public:
    PathFindingSystem(ZEF::EventManager* event_manager, ZEF::EntityManager* entity_manager);

    void UpdateComponent(ZEF::Entity* entity, PathFindingComponent* component);
    void OnComponentAddedToEntity(ZEF::Entity* entity, PathFindingComponent* component) override;
    void OnComponentRemovingFromEntity(ZEF::Entity* entity, PathFindingComponent* component) override;

    std::unique_ptr<PathFindingLogic_Charmed> mCharmedLogic = std::make_unique<PathFindingLogic_Charmed>();
    // Keeps a copy of every accepted route and queues it each frame as markers of the debug interface.
    bool mDebugDrawPath = false;

private:
    bool SelectLogic(PathFindingComponent& c);
    // False ends the update (still waiting).
    bool Receive(ZEF::Entity* entity, PathFindingComponent& c);
    void Accept(ZEF::Entity* entity, PathFindingComponent& c, std::vector<PathFindingResultNode>& route);
    void SwitchLogics(PathFindingComponent& c);
    void QueueSearch(ZEF::Entity* entity, PathFindingComponent& c);
    void Follow(ZEF::Entity* entity, PathFindingComponent& c);
    void Stuck(PathFindingComponent& c, const grid::PathFindingNode* next);
    void DrawDebugPath(const PathFindingComponent& c);
    void DrawJumpArc(const PathFindingComponent& c, const grid::PathFindingNode* from,
                     const PathFindingResultNode& to_entry, const grid::PathFindingNode* to);
};
