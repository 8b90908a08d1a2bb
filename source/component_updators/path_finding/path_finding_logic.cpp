// The logics' answers to the search.

#include "component_updators/path_finding/path_finding_logic.h"

#include "component_framework/entity_manager_templates.h"
#include "component_updators/path_finding/path_finding_searches.h"
#include "components/creatures/animal_ai_component.h"
#include "gameplay_utils/services/path_services.h"
#include "grid/path_finding/path_finding_grid.h"

#include <cmath>
#include <cstdlib>
#include <vector>

using grid::PathFindingNode;

namespace {

// Also the upper limit of an adjusted relation, and the answer when no herd table is installed.
constexpr float kPeace = 100.0f;               // relation of friendly herds
constexpr int32_t kCharmedMinDistanceSq = 256; // a charmed creature looks beyond 16 pixels
// A squared distance: an offset of (2, 1) gives 5 and counts as arrived, while (2, 2) gives 8 and
// does not.
constexpr float kGotoReachSq = 8.0f;
constexpr float kNearTargetX = 8.0f;
constexpr float kNearTargetY = 256.0f;
constexpr float kEscapeAnchorShare = 0.2f; // the escaping logic keeps within this share of r²
constexpr int32_t kGoalSearchExtent = 16;  // pixels: nodes at offsets -14 .. 14 around the position
constexpr float kPreyReach = 16.0f;        // pixels either side of the node
constexpr int32_t kGotoClimbPixels = 32;

float DistanceSq(const PathFindingNode* node, float x, float y)
{
    const float dx = static_cast<float>(grid::NodeX(node)) - x;
    const float dy = static_cast<float>(grid::NodeY(node)) - y;
    return dx * dx + dy * dy;
}

// True for a marker of any herd, the searcher's own included.
bool HasMarker(const PathFindingNode* node)
{
    return node->herd_id.load(std::memory_order_relaxed) >= 0;
}

// An unmarked node is never hostile, and a relation equal to the threshold is not hostile either.
bool IsHostileMarker(const PathFindingNode* node, const PathFindingJob& job, float threshold)
{
    const int32_t herd = node->herd_id.load(std::memory_order_relaxed);
    return herd >= 0 && JobHerdRelation(job, job.input.herd_id, herd) < threshold;
}

// Accepts null and answers false for it, so callers can pass a neighbour straight from the grid.
// Liquid holding any danger of the mask does not count, however full the node is.
bool IsFullOfLiquid(const PathFindingNode* node, uint32_t danger_mask)
{
    return node && node->HasTerrain(grid::kPathLiquid) && (node->Dangers() & danger_mask) == 0 &&
           grid::ExtrasOf(node).LiquidCount() == 16;
}

} // namespace

// The relation as this job sees it: the table's value plus the modifier copied into the job, held
// within 0 .. 100. With a modifier of 25, 40 becomes 65 and 90 becomes 100; with -30, 10 becomes
// 0. A negative herd on either side gives 0 before table or modifier is asked, which reads as
// hostile.
float JobHerdRelation(const PathFindingJob& job, int32_t own_herd, int32_t other_herd)
{
    if (own_herd < 0 || other_herd < 0) {
        return 0.0f;
    }
    const HerdRelationHooks& herds = GetHerdRelationHooks();
    const float v = herds.table ? herds.table(own_herd, other_herd) : kPeace;
    if (!job.has_herd_modifier) {
        return v;
    }
    const float s = v + job.herd_modifier;
    if (!(s < kPeace)) {
        return kPeace;
    }
    return s > 0.0f ? s : 0.0f;
}

// A radius of 0 or less means no limit. The edge itself is inside: with radius 50, an offset of
// (30, 40) gives 2500 and passes.
bool IsWithinAnchor(const PathFindingNode* node, const PathFindingJob& job)
{
    const PathFindingInput& in = job.input;
    return !(in.anchor_radius > 0.0f &&
             DistanceSq(node, in.anchor_x, in.anchor_y) > in.anchor_radius * in.anchor_radius);
}

// Restrictions belong to the node being entered and name the sides it cannot be entered from; a
// node without an entry is open from everywhere.
bool PathFindingLogic::CanMoveBetweenNodes(const PathFindingNode* to, const PathFindingNode* from,
                                           const PathFindingJob& job) const
{
    const auto& restrictions = job.input.move_restrictions;
    if (restrictions.empty()) {
        return true;
    }
    const int32_t tx = grid::NodeX(to);
    const int32_t ty = grid::NodeY(to);
    const auto found = restrictions.find(BlockedDirectionKey(tx, ty));
    if (found == restrictions.end()) {
        return true;
    }
    const uint8_t bits = found->second;
    const int32_t fx = grid::NodeX(from);
    const int32_t fy = grid::NodeY(from);
    // Bit 1 refuses entry from the left, 2 from the right, 4 from above and 8 from below. A
    // diagonal step is refused if either of its directions is: with bits 4, coming from the upper
    // left fails because of the part from above.
    return !((bits & 1 && fx < tx) || (bits & 2 && tx < fx) || (bits & 4 && fy < ty) ||
             (bits & 8 && ty < fy));
}

// The move test of the logics that keep off other creatures: the request's restrictions, and no marker on
// the node moved to.
static bool CanMoveUnoccupied(const PathFindingLogic& logic, const PathFindingNode* to,
                              const PathFindingNode* from, const PathFindingJob& job)
{
    // The qualified name calls the base test directly. A virtual call would land in the override
    // that called this function and recurse without end. Only the destination is tested for a
    // marker, so a creature can leave a node that carries its own.
    return logic.PathFindingLogic::CanMoveBetweenNodes(to, from, job) && !HasMarker(to);
}

bool PathFindingLogic_Escaping::CanMoveBetweenNodes(const PathFindingNode* to, const PathFindingNode* from,
                                                    const PathFindingJob& job) const
{
    return CanMoveUnoccupied(*this, to, from, job);
}

bool PathFindingLogic_EscapingPrey::CanMoveBetweenNodes(const PathFindingNode* to,
                                                        const PathFindingNode* from,
                                                        const PathFindingJob& job) const
{
    return CanMoveUnoccupied(*this, to, from, job);
}

bool PathFindingLogic_RandomMove::CanMoveBetweenNodes(const PathFindingNode* to, const PathFindingNode* from,
                                                      const PathFindingJob& job) const
{
    return CanMoveUnoccupied(*this, to, from, job);
}

// Only the anchor counts here; creatures are looked for in FindGoalNode.
bool PathFindingLogic_Attacking::IsAcceptableGoal(const PathFindingNode* node,
                                                  const PathFindingJob& job) const
{
    return IsWithinAnchor(node, job);
}

// Picks the marked node closest to the point, whatever its herd; of two equally close nodes the
// first gathered stays. On failure the caller's node is left unchanged.
bool PathFindingLogic_Attacking::FindGoalNode(float x, float y, PathFindingNode*& node) const
{
    PathFindingSearches* searches = GetPathFindingSearches();
    if (!searches) {
        return false;
    }
    std::vector<PathFindingNode*> around;
    searches->GetGrid().GatherPathFindingNodesAround(static_cast<int32_t>(x), static_cast<int32_t>(y),
                                                     kGoalSearchExtent, around, true);
    PathFindingNode* nearest = nullptr;
    float nearest_d2 = 0.0f;
    for (PathFindingNode* n : around) {
        const float d2 = DistanceSq(n, x, y);
        if (HasMarker(n) && (!nearest || d2 < nearest_d2)) {
            nearest = n;
            nearest_d2 = d2;
        }
    }
    if (!nearest) {
        return false;
    }
    node = nearest;
    return true;
}

// Looks for an entity tagged "predator" in a 32 x 32 pixel box centred on the node and records the
// closest as the animal's prey. If there is none, the earlier prey is kept.
void PathFindingLogic_Attacking::AcquirePrey(ZEF::Entity* entity, const PathFindingNode* node)
{
    ZEF::EntityManager* em = GetGlobalEntityManager();
    auto* animal = em && entity ? em->GetFirstComponent<AnimalAIComponent>(entity) : nullptr;
    if (!animal || !node) {
        return;
    }
    const kuvo::math::CVector2<float> at(static_cast<float>(grid::NodeX(node)),
                                         static_cast<float>(grid::NodeY(node)));
    const kuvo::math::CVector2<float> reach(kPreyReach, kPreyReach);
    ZEF::Entity* predator = em->GetClosestWithTagInBox(at, "predator", at - reach, at + reach, nullptr);
    if (predator) {
        animal->mGreatestPrey = EntityRegistry::AddEntity(predator);
    }
}

// Stores the grid for IsAcceptableGoal, which needs it to reach a node's neighbours. It has to run
// before the search tests goals; while mChunks is null, every node is refused.
void PathFindingLogic_Burning::OnSearchQueued()
{
    PathFindingSearches* searches = GetPathFindingSearches();
    mChunks = searches ? &searches->GetGrid() : nullptr;
}

bool PathFindingLogic_Burning::IsAcceptableGoal(const PathFindingNode* node, const PathFindingJob& job) const
{
    if (!IsWithinAnchor(node, job) || !mChunks) {
        return false;
    }
    const uint32_t mask = job.input.danger_mask;
    // The node and its neighbours above, left and right must all be full, so a single pool node or
    // one at the liquid's surface is refused. The node below is not asked about. A missing
    // neighbour also fails the test.
    return IsFullOfLiquid(node, mask) && IsFullOfLiquid(mChunks->Above(node), mask) &&
           IsFullOfLiquid(mChunks->Left(node), mask) && IsFullOfLiquid(mChunks->Right(node), mask);
}

// WORK is the mark the grid markers put on a player's node, so the goal is a player. The distance
// from the start must exceed 16 pixels: (16, 0) gives 256 and fails, (16, 1) gives 257 and passes.
// The anchor plays no part.
bool PathFindingLogic_Charmed::IsAcceptableGoal(const PathFindingNode* node, const PathFindingJob& job) const
{
    const int32_t dx = grid::NodeX(node) - job.input.start_x;
    const int32_t dy = grid::NodeY(node) - job.input.start_y;
    return node->HasSearch(grid::kPathWork) && dx * dx + dy * dy > kCharmedMinDistanceSq;
}

// Two things make a goal inside the anchor: a hostile marker of another herd or, if the request
// asks for it, a node in a player's sight.
bool PathFindingLogic_Default::IsAcceptableGoal(const PathFindingNode* node, const PathFindingJob& job) const
{
    if (!IsWithinAnchor(node, job)) {
        return false;
    }
    const int32_t herd = node->herd_id.load(std::memory_order_relaxed);
    // The comparison with the own herd comes first, so fellow members are never targets, even if
    // the table rates the herd hostile to itself.
    if (herd >= 0 && herd != job.input.herd_id && IsHostileMarker(node, job, job.input.hostility_threshold)) {
        return true;
    }
    return job.input.consider_line_of_sight &&
           node->marked_frame.load(std::memory_order_relaxed) == job.input.start_frame;
}

// Far enough means at least flee_distance, the exact distance included, and the place must be free
// of any creature's marker.
static bool FleesFromTarget(const PathFindingNode* node, const PathFindingJob& job)
{
    const PathFindingInput& in = job.input;
    return DistanceSq(node, in.target_x, in.target_y) >= in.flee_distance * in.flee_distance &&
           !HasMarker(node);
}

bool PathFindingLogic_Escaping::IsAcceptableGoal(const PathFindingNode* node, const PathFindingJob& job) const
{
    const float r = job.input.anchor_radius;
    if (r > 0.0f) {
        const float d2 = DistanceSq(node, job.input.anchor_x, job.input.anchor_y);
        // The share applies to the squared radius: with radius 100 the limit is 2000, or about 44
        // pixels from the anchor. Goals thus stay well inside the area, while a radius of 0 sets
        // no limit.
        if (d2 > r * r || d2 > kEscapeAnchorShare * r * r) {
            return false;
        }
    }
    return FleesFromTarget(node, job);
}

// Unlike the plain escaping logic, this one may use the whole anchor circle.
bool PathFindingLogic_EscapingPrey::IsAcceptableGoal(const PathFindingNode* node,
                                                     const PathFindingJob& job) const
{
    return IsWithinAnchor(node, job) && FleesFromTarget(node, job);
}

bool PathFindingLogic_Goto::IsAcceptableGoal(const PathFindingNode* node, const PathFindingJob& job) const
{
    return DistanceSq(node, job.input.target_x, job.input.target_y) < kGotoReachSq;
}

// Turns a wanted point into a node that can serve as a goal. An open node is taken as it is; from
// a solid one a ray climbs 32 pixels to find a way out of the ground. On failure the caller's node
// is left unchanged.
bool PathFindingLogic_Goto::FindGoalNode(float x, float y, PathFindingNode*& node) const
{
    PathFindingSearches* searches = GetPathFindingSearches();
    PathFindingNode* at =
        searches ? searches->GetGrid().GetNodeAt(static_cast<int32_t>(x), static_cast<int32_t>(y)) : nullptr;
    if (!at) {
        return false;
    }
    if (!at->HasTerrain(grid::kPathSolid)) {
        node = at;
        return true;
    }
    grid::PathFindingRay up;
    // The ray starts at the node's own position and not at the requested point: a node at y 200 is
    // searched up to y 168.
    up.x0 = grid::NodeX(at);
    up.y0 = grid::NodeY(at);
    up.x1 = up.x0;
    up.y1 = up.y0 - kGotoClimbPixels;
    up.test_solid = true;
    up.mode = 1;
    const grid::PathFindingRayResult result = searches->GetGrid().FindPath(up);
    // Running the full length means the ray found nothing to stop at, so there is no goal; only a
    // ray that stopped early supplies its stop node.
    if (result.reached_end || !result.stop_node) {
        return false;
    }
    node = result.stop_node;
    return true;
}

bool PathFindingLogic_MoveNearTarget::IsAcceptableGoal(const PathFindingNode* node,
                                                       const PathFindingJob& job) const
{
    if (!IsWithinAnchor(node, job)) {
        return false;
    }
    // The accepted area is a tall, narrow strip around the target: an offset of (7, 200) passes,
    // (8, 0) does not.
    return std::fabs(static_cast<float>(grid::NodeX(node)) - job.input.target_x) < kNearTargetX &&
           std::fabs(static_cast<float>(grid::NodeY(node)) - job.input.target_y) < kNearTargetY;
}

bool PathFindingLogic_RandomMove::IsAcceptableGoal(const PathFindingNode* node,
                                                   const PathFindingJob& job) const
{
    if (!IsWithinAnchor(node, job)) {
        return false;
    }
    const int32_t manhattan =
        std::abs(grid::NodeX(node) - job.input.start_x) + std::abs(grid::NodeY(node) - job.input.start_y);
    // The distance is summed along both axes and must exceed the minimum: with 50, an offset of
    // (30, 20) fails and (30, 21) passes. Nodes with liquid are refused as destinations, though
    // this test does not stop a route from crossing them.
    return manhattan > job.input.random_move_min_distance && !node->HasTerrain(grid::kPathLiquid);
}

namespace impl {
// Uses the logic's own mHostilityThreshold in place of the request's. Neither the anchor nor a
// shared herd rules a node out here, so the relation alone decides.
bool PathFindingLogic_LimbBoss_Hunt::IsAcceptableGoal(const PathFindingNode* node,
                                                      const PathFindingJob& job) const
{
    return IsHostileMarker(node, job, mHostilityThreshold);
}
} // namespace impl
