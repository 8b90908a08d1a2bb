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
    // The queries below are answered for any caller; no search or update of the system asks them.
    virtual bool NodeCheck(const grid::PathFindingNode* /*a*/, const grid::PathFindingNode* /*b*/) const
    {
        return true;
    }
    virtual bool FlagQuery() const { return false; }
    virtual bool MoveQuery() const { return true; }
    // Whether a walker may drop straight down through air.
    virtual bool AllowsFalling() const { return true; }
    // False: the system never searches with this logic.
    virtual bool IsActive() const { return true; }
    // The node a route to the position would end on; false when the logic names none.
    virtual bool FindGoalNode(float /*x*/, float /*y*/, grid::PathFindingNode*& /*node*/) const
    {
        return false;
    }
    // Lets the logic take a target for the entity from around the node.
    virtual void AcquirePrey(ZEF::Entity* /*entity*/, const grid::PathFindingNode* /*node*/) {}
    virtual void NodeNotice(ZEF::Entity* /*entity*/, const grid::PathFindingNode* /*node*/) {}
    // How many tries a caller may make with the logic.
    virtual int32_t GetCountHint() const { return 1000; }

    int32_t mKind = 0;
    uint8_t mFlag = 0;
};

// The relation in force for the job: 0 when either herd is negative; the job's modifier added and the
// sum kept within 0..100 when it has one.
float JobHerdRelation(const PathFindingJob& job, int32_t own_herd, int32_t other_herd);

// The anchor check: false when the request has an anchor radius and the node lies outside it.
bool IsWithinAnchor(const grid::PathFindingNode* node, const PathFindingJob& job);

// Never searched with; its other answers are the base's.
class PathFindingLogic_None : public PathFindingLogic
{
public:
    bool IsActive() const override { return false; }
};

// Every logic below finishes its routes (CanFinishRoute true). Escaping, EscapingPrey and RandomMove never
// move onto a node where a marker stands.

class PathFindingLogic_Attacking : public PathFindingLogic
{
public:
    PathFindingLogic_Attacking() { mKind = 2; }
    bool IsAcceptableGoal(const grid::PathFindingNode* node, const PathFindingJob& job) const override;
    bool CanFinishRoute(const grid::PathFindingNode*, PathFindingComponent&) override { return true; }
    // The nearest node within 16 pixels that holds a marker.
    bool FindGoalNode(float x, float y, grid::PathFindingNode*& node) const override;
    // The closest "predator" within 16 pixels of the node becomes the animal's prey.
    void AcquirePrey(ZEF::Entity* entity, const grid::PathFindingNode* node) override;
    int32_t GetCountHint() const override { return 3; }
};

class PathFindingLogic_Burning : public PathFindingLogic
{
public:
    PathFindingLogic_Burning() { mKind = 1; }
    void OnSearchQueued() override;
    bool IsAcceptableGoal(const grid::PathFindingNode* node, const PathFindingJob& job) const override;
    bool CanFinishRoute(const grid::PathFindingNode*, PathFindingComponent&) override { return true; }

    const grid::PathFindingGrid* mChunks = nullptr;
};

class PathFindingLogic_Charmed : public PathFindingLogic
{
public:
    PathFindingLogic_Charmed() { mKind = 1; }
    bool IsAcceptableGoal(const grid::PathFindingNode* node, const PathFindingJob& job) const override;
    bool CanFinishRoute(const grid::PathFindingNode*, PathFindingComponent&) override { return true; }
};

class PathFindingLogic_Default : public PathFindingLogic
{
public:
    PathFindingLogic_Default() { mKind = 1; }
    bool IsAcceptableGoal(const grid::PathFindingNode* node, const PathFindingJob& job) const override;
    bool CanFinishRoute(const grid::PathFindingNode*, PathFindingComponent&) override { return true; }
};

class PathFindingLogic_Escaping : public PathFindingLogic
{
public:
    PathFindingLogic_Escaping() { mKind = 1; }
    bool CanMoveBetweenNodes(const grid::PathFindingNode* to, const grid::PathFindingNode* from,
                             const PathFindingJob& job) const override;
    bool IsAcceptableGoal(const grid::PathFindingNode* node, const PathFindingJob& job) const override;
    bool CanFinishRoute(const grid::PathFindingNode*, PathFindingComponent&) override { return true; }
};

class PathFindingLogic_EscapingPrey : public PathFindingLogic
{
public:
    PathFindingLogic_EscapingPrey() { mKind = 1; }
    bool CanMoveBetweenNodes(const grid::PathFindingNode* to, const grid::PathFindingNode* from,
                             const PathFindingJob& job) const override;
    bool IsAcceptableGoal(const grid::PathFindingNode* node, const PathFindingJob& job) const override;
    bool CanFinishRoute(const grid::PathFindingNode*, PathFindingComponent&) override { return true; }
};

class PathFindingLogic_Goto : public PathFindingLogic
{
public:
    PathFindingLogic_Goto() { mKind = 2; }
    bool IsAcceptableGoal(const grid::PathFindingNode* node, const PathFindingJob& job) const override;
    bool CanFinishRoute(const grid::PathFindingNode*, PathFindingComponent&) override { return true; }
    // The node at the position, or inside ground the first free one within 32 pixels above it.
    bool FindGoalNode(float x, float y, grid::PathFindingNode*& node) const override;
    int32_t GetCountHint() const override { return 10; }
};

class PathFindingLogic_MoveNearTarget : public PathFindingLogic
{
public:
    PathFindingLogic_MoveNearTarget() { mKind = 1; }
    bool IsAcceptableGoal(const grid::PathFindingNode* node, const PathFindingJob& job) const override;
    bool CanFinishRoute(const grid::PathFindingNode*, PathFindingComponent&) override { return true; }
};

class PathFindingLogic_RandomMove : public PathFindingLogic
{
public:
    PathFindingLogic_RandomMove() { mKind = 1; }
    bool CanMoveBetweenNodes(const grid::PathFindingNode* to, const grid::PathFindingNode* from,
                             const PathFindingJob& job) const override;
    bool IsAcceptableGoal(const grid::PathFindingNode* node, const PathFindingJob& job) const override;
    bool CanFinishRoute(const grid::PathFindingNode*, PathFindingComponent&) override { return true; }
    bool MoveQuery() const override { return false; }
    bool AllowsFalling() const override { return false; }
};

namespace impl {
class PathFindingLogic_LimbBoss_Hunt : public PathFindingLogic
{
public:
    PathFindingLogic_LimbBoss_Hunt() { mKind = 1; }
    bool IsAcceptableGoal(const grid::PathFindingNode* node, const PathFindingJob& job) const override;
    bool CanFinishRoute(const grid::PathFindingNode*, PathFindingComponent&) override { return true; }

    float mHostilityThreshold = 0.0f;
};
} // namespace impl
