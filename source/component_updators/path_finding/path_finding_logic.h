#pragma once
// Path-finding logics: small stateless policies that tell a route search which nodes a creature may
// enter and which node is an acceptable end of a route without a fixed goal, and that the path-finding
// system consults while a route is walked. One object serves many creatures and many searches at
// once: CanMoveBetweenNodes, IsAcceptableGoal and AllowsFalling run on the search worker and read only
// their arguments; the others run on the main thread. Owners create them with new and delete them.

#include "component_updators/path_finding/herd_relation_hooks.h"
#include "grid/path_finding/path_finding_node.h"
#include "utils/math/vector2.h"

#include <cstdint>

class PathFindingComponent;
struct PathFindingJob;

namespace ZEF {
class Entity;
}
namespace grid {
class PathFindingGrid;
}

class PathFindingLogic
{
public:
    PathFindingLogic() = default;
    virtual ~PathFindingLogic() = default;

    // The move restrictions of the request: the node may not be entered in a marked direction.
    virtual bool CanMoveBetweenNodes(const grid::PathFindingNode* to, const grid::PathFindingNode* from,
                                     const PathFindingJob& job) const;
    virtual bool IsAcceptableGoal(const grid::PathFindingNode* /*node*/, const PathFindingJob& /*job*/) const
    {
        return true;
    }
    virtual void OnSearchQueued() {}
    virtual void OnRouteReceived(const grid::PathFindingNode* /*goal*/, ZEF::Entity* /*entity*/) {}
    virtual void OnNextNode(const grid::PathFindingNode* /*node*/, PathFindingComponent& /*component*/,
                            ZEF::Entity* /*entity*/)
    {
    }
    virtual void OnNodeReached(const grid::PathFindingNode* /*node*/, PathFindingComponent& /*component*/) {}
    // False keeps the creature heading for the last node of its route.
    virtual bool CanFinishRoute(const grid::PathFindingNode* /*node*/, PathFindingComponent& /*component*/)
    {
        return false;
    }
    virtual bool MoveQuery() const { return true; }
    // Whether a walker may drop straight down through air.
    virtual bool AllowsFalling() const { return true; }
    // False: the system never searches with this logic.
    virtual bool IsActive() const { return true; }

    int32_t mKind = 0;
    uint8_t mFlag = 0;
};

// The relation in force for the job: 0 when either herd is negative; the job's modifier added and the
// sum kept within 0..100 when it has one.
float JobHerdRelation(const PathFindingJob& job, int32_t own_herd, int32_t other_herd);

// The anchor check: false when the request has an anchor radius and the node lies outside it.
bool IsWithinAnchor(const grid::PathFindingNode* node, const PathFindingJob& job);

class PathFindingLogic_None : public PathFindingLogic
{
public:
    bool IsAcceptableGoal(const grid::PathFindingNode*, const PathFindingJob&) const override
    {
        return false;
    }
    bool IsActive() const override { return false; }
};

// Every logic below finishes its routes.
class PathFindingLogic_Finishing : public PathFindingLogic
{
public:
    PathFindingLogic_Finishing() { mKind = 1; }
    bool CanFinishRoute(const grid::PathFindingNode*, PathFindingComponent&) override { return true; }
};

class PathFindingLogic_Attacking : public PathFindingLogic_Finishing
{
public:
    PathFindingLogic_Attacking() { mKind = 2; }
    bool IsAcceptableGoal(const grid::PathFindingNode* node, const PathFindingJob& job) const override;
};

class PathFindingLogic_Burning : public PathFindingLogic_Finishing
{
public:
    void OnSearchQueued() override;
    bool IsAcceptableGoal(const grid::PathFindingNode* node, const PathFindingJob& job) const override;

    const grid::PathFindingGrid* mChunks = nullptr;
};

class PathFindingLogic_Charmed : public PathFindingLogic_Finishing
{
public:
    bool IsAcceptableGoal(const grid::PathFindingNode* node, const PathFindingJob& job) const override;
};

class PathFindingLogic_Default : public PathFindingLogic_Finishing
{
public:
    bool IsAcceptableGoal(const grid::PathFindingNode* node, const PathFindingJob& job) const override;
};

// Never moves through a node where another marker stands.
class PathFindingLogic_Unoccupied : public PathFindingLogic_Finishing
{
public:
    bool CanMoveBetweenNodes(const grid::PathFindingNode* to, const grid::PathFindingNode* from,
                             const PathFindingJob& job) const override;
};

class PathFindingLogic_Escaping : public PathFindingLogic_Unoccupied
{
public:
    bool IsAcceptableGoal(const grid::PathFindingNode* node, const PathFindingJob& job) const override;
};

class PathFindingLogic_EscapingPrey : public PathFindingLogic_Unoccupied
{
public:
    bool IsAcceptableGoal(const grid::PathFindingNode* node, const PathFindingJob& job) const override;
};

class PathFindingLogic_Goto : public PathFindingLogic_Finishing
{
public:
    PathFindingLogic_Goto() { mKind = 2; }
    bool IsAcceptableGoal(const grid::PathFindingNode* node, const PathFindingJob& job) const override;
};

class PathFindingLogic_MoveNearTarget : public PathFindingLogic_Finishing
{
public:
    bool IsAcceptableGoal(const grid::PathFindingNode* node, const PathFindingJob& job) const override;
};

class PathFindingLogic_RandomMove : public PathFindingLogic_Unoccupied
{
public:
    bool IsAcceptableGoal(const grid::PathFindingNode* node, const PathFindingJob& job) const override;
    bool MoveQuery() const override { return false; }
    bool AllowsFalling() const override { return false; }
};

namespace impl {
class PathFindingLogic_LimbBoss_Hunt : public PathFindingLogic_Finishing
{
public:
    bool IsAcceptableGoal(const grid::PathFindingNode* node, const PathFindingJob& job) const override;

    float mHostilityThreshold = 0.0f;
};
} // namespace impl
