// The logics' answers to the search.

#include "component_updators/path_finding/path_finding_logic.h"

#include "component_updators/path_finding/path_finding_searches.h"
#include "gameplay_utils/path_services.h"

#include <cmath>
#include <cstdlib>

using grid::PathFindingNode;

namespace {

constexpr float kPeace = 100.0f;               // relation of friendly herds
constexpr int32_t kCharmedMinDistanceSq = 256; // a charmed creature looks beyond 16 pixels
constexpr float kGotoReachSq = 8.0f;
constexpr float kNearTargetX = 8.0f;
constexpr float kNearTargetY = 256.0f;
constexpr float kEscapeAnchorShare = 0.2f; // the escaping logic keeps within this share of r²

float DistanceSq(const PathFindingNode* node, float x, float y)
{
    const float dx = static_cast<float>(grid::NodeX(node)) - x;
    const float dy = static_cast<float>(grid::NodeY(node)) - y;
    return dx * dx + dy * dy;
}

bool HasMarker(const PathFindingNode* node)
{
    return node->herd_id.load(std::memory_order_relaxed) >= 0;
}

bool IsHostileMarker(const PathFindingNode* node, const PathFindingJob& job, float threshold)
{
    const int32_t herd = node->herd_id.load(std::memory_order_relaxed);
    return herd >= 0 && JobHerdRelation(job, job.input.herd_id, herd) < threshold;
}

bool IsFullOfLiquid(const PathFindingNode* node, uint32_t danger_mask)
{
    return node && node->HasTerrain(grid::kPathLiquid) && (node->Dangers() & danger_mask) == 0 &&
           grid::ExtrasOf(node).LiquidCount() == 16;
}

} // namespace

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

bool IsWithinAnchor(const PathFindingNode* node, const PathFindingJob& job)
{
    const PathFindingInput& in = job.input;
    return !(in.anchor_radius > 0.0f &&
             DistanceSq(node, in.anchor_x, in.anchor_y) > in.anchor_radius * in.anchor_radius);
}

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
    return !((bits & 1 && fx < tx) || (bits & 2 && tx < fx) || (bits & 4 && fy < ty) ||
             (bits & 8 && ty < fy));
}

bool PathFindingLogic_Unoccupied::CanMoveBetweenNodes(const PathFindingNode* to, const PathFindingNode* from,
                                                      const PathFindingJob& job) const
{
    return PathFindingLogic::CanMoveBetweenNodes(to, from, job) && !HasMarker(to);
}

bool PathFindingLogic_Attacking::IsAcceptableGoal(const PathFindingNode* node,
                                                  const PathFindingJob& job) const
{
    return IsWithinAnchor(node, job);
}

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
    return IsFullOfLiquid(node, mask) && IsFullOfLiquid(mChunks->Above(node), mask) &&
           IsFullOfLiquid(mChunks->Left(node), mask) && IsFullOfLiquid(mChunks->Right(node), mask);
}

bool PathFindingLogic_Charmed::IsAcceptableGoal(const PathFindingNode* node, const PathFindingJob& job) const
{
    const int32_t dx = grid::NodeX(node) - job.input.start_x;
    const int32_t dy = grid::NodeY(node) - job.input.start_y;
    return node->HasSearch(grid::kPathWork) && dx * dx + dy * dy > kCharmedMinDistanceSq;
}

bool PathFindingLogic_Default::IsAcceptableGoal(const PathFindingNode* node, const PathFindingJob& job) const
{
    if (!IsWithinAnchor(node, job)) {
        return false;
    }
    const int32_t herd = node->herd_id.load(std::memory_order_relaxed);
    if (herd >= 0 && herd != job.input.herd_id && IsHostileMarker(node, job, job.input.hostility_threshold)) {
        return true;
    }
    return job.input.consider_line_of_sight &&
           node->marked_frame.load(std::memory_order_relaxed) == job.input.start_frame;
}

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
        if (d2 > r * r || d2 > kEscapeAnchorShare * r * r) {
            return false;
        }
    }
    return FleesFromTarget(node, job);
}

bool PathFindingLogic_EscapingPrey::IsAcceptableGoal(const PathFindingNode* node,
                                                     const PathFindingJob& job) const
{
    return IsWithinAnchor(node, job) && FleesFromTarget(node, job);
}

bool PathFindingLogic_Goto::IsAcceptableGoal(const PathFindingNode* node, const PathFindingJob& job) const
{
    return DistanceSq(node, job.input.target_x, job.input.target_y) < kGotoReachSq;
}

bool PathFindingLogic_MoveNearTarget::IsAcceptableGoal(const PathFindingNode* node,
                                                       const PathFindingJob& job) const
{
    if (!IsWithinAnchor(node, job)) {
        return false;
    }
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
    return manhattan > job.input.random_move_min_distance && !node->HasTerrain(grid::kPathLiquid);
}

namespace impl {
bool PathFindingLogic_LimbBoss_Hunt::IsAcceptableGoal(const PathFindingNode* node,
                                                      const PathFindingJob& job) const
{
    return IsHostileMarker(node, job, mHostilityThreshold);
}
} // namespace impl
