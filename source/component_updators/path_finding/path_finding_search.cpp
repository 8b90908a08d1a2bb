// The best-first search of one pass: expansion, neighbour visits, jumps, costs and standing places.

#include "component_updators/path_finding/path_finding_logic.h"
#include "component_updators/path_finding/path_finding_searches.h"
#include "gameplay_utils/services/path_services.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using grid::PathFindingNode;

namespace {

constexpr float kNodeStepCost = 10.0f;
constexpr float kSolidNodeCost = 5000.0f;
constexpr float kGroundNodeCost = 1000.0f;
// A danger in the node below only makes a node dear, so a route may still cross it when every
// other way costs more. A danger in the node itself is a refusal, made in VisitNeighbour.
constexpr float kDangerBelowCost = 50000.0f;
constexpr float kSolidBesideCost = 1000.0f;
constexpr float kSurfaceSwimCost = 10000.0f;
constexpr float kDiveCost = 13000.0f;
constexpr float kJumpStepCost = 10000.0f;          // per sampled node of the jump
constexpr float kJumpGridStep = 4.0f;              // pixels between tried jump targets
constexpr int32_t kJumpDepthInterval = 5;          // a standing node tries jumps at every fifth depth
constexpr float kGravityPerFrame = 0.00027777778f; // 1 / 60²
constexpr uint8_t kStartColour = 255;
constexpr uint8_t kTriedColour = 128;
constexpr uint8_t kJumpColour = 96;

// Compares the f copied into the entry, not the node's own, so VisitNeighbour can lower the f of a
// queued node without breaking the heap order.
bool HeapLess(const PathFindingHeapEntry& a, const PathFindingHeapEntry& b)
{
    return a.f > b.f; // std heap keeps the largest on top: the smallest f comes out first
}

void PushEntry(PathFindingJob& job, const PathFindingHeapEntry& entry)
{
    job.open_heap.push_back(entry);
    std::push_heap(job.open_heap.begin(), job.open_heap.end(), HeapLess);
}

// The heap must not be empty. pop_heap moves the entry with the smallest f to the back, and only
// then can it be read and removed.
PathFindingHeapEntry PopEntry(PathFindingJob& job)
{
    std::pop_heap(job.open_heap.begin(), job.open_heap.end(), HeapLess);
    const PathFindingHeapEntry entry = job.open_heap.back();
    job.open_heap.pop_back();
    return entry;
}

// A request without a logic gets one shared base object, so callers need no null check: its moves
// follow the base rules and it accepts the first node that is tested as a goal.
const PathFindingLogic& LogicOf(const PathFindingJob& job)
{
    static const PathFindingLogic base;
    return job.input.logic ? *job.input.logic : base;
}

// Without a fixed goal the estimate is the same for every node, so the heap is ordered by g alone.
// With one it is the Manhattan distance times the step cost: a goal 30 to the right and 20 below
// gives 500.
float Heuristic(const PathFindingJob& job, const PathFindingNode* node)
{
    if (!job.input.has_goal || !job.goal_node) {
        return 1.0f;
    }
    const int32_t dx = std::abs(grid::NodeX(job.goal_node) - grid::NodeX(node));
    const int32_t dy = std::abs(grid::NodeY(job.goal_node) - grid::NodeY(node));
    return static_cast<float>(dx + dy) * kNodeStepCost;
}

bool IsSolid(const PathFindingNode* node)
{
    return node && node->IsSolid();
}

// The search gives up on a goal walled in on all four sides, or farther than the request allows.
bool IsGoalOutOfReach(const grid::PathFindingGrid& grid, const PathFindingJob& job)
{
    const PathFindingNode* goal = job.goal_node;
    const PathFindingNode* sides[4] = {grid.Above(goal), grid.Below(goal), grid.Left(goal), grid.Right(goal)};
    // A null neighbour counts as open, so a goal at the edge of the available nodes is not taken
    // for walled in.
    const bool walled = std::all_of(std::begin(sides), std::end(sides), [](const PathFindingNode* n) {
        return n && n->HasTerrain(grid::kPathFull);
    });
    const float dx = static_cast<float>(grid::NodeX(job.start_node) - grid::NodeX(goal));
    const float dy = static_cast<float>(grid::NodeY(job.start_node) - grid::NodeY(goal));
    // The distance is a straight line and the limit itself still passes: 300 across and 400 down
    // is 500, refused for a maximum of 499 but not for 500.
    return walled || std::sqrt(dx * dx + dy * dy) > static_cast<float>(job.input.search_distance_max);
}

} // namespace

// [SECTION] Costs and standing places

float PathFindingSearches::NodeCost(const PathFindingNode* node, const PathFindingJob& job) const
{
    const PathFindingNode* below = mGrid.Below(node);
    float cost = 0.0f;
    if (node->IsSolid()) {
        cost = kSolidNodeCost;
    } else if (!below || below->IsSolid()) {
        cost = kGroundNodeCost;
    } else {
        // Flying gets dearer with the square of the clearance lost below the node. At
        // kOpenClearance room is 1 and the cost is cost_of_flying; with a clearance 2 lower room
        // is 3 and the cost is nine times that.
        const float room = static_cast<float>(grid::kOpenClearance + 1 - grid::ExtrasOf(below).Clearance());
        cost = room * room * job.input.cost_of_flying;
    }
    if (below && (below->Dangers() & job.input.danger_mask) != 0) {
        cost += kDangerBelowCost;
    }
    for (const PathFindingNode* side : {mGrid.Above(node), mGrid.Left(node), mGrid.Right(node)}) {
        if (IsSolid(side)) {
            cost += kSolidBesideCost;
        }
    }
    return cost;
}

// Gives the g of the node when reached from the parent. A plain ground node with one solid side
// and a parent g of 2000 comes to 1000 + 1000 + 2000 + 10 = 4010. The start has no parent and pays
// only its own cost and the step.
float PathFindingSearches::StepCost(const PathFindingNode* node, const PathFindingNode* parent,
                                    const PathFindingJob& job) const
{
    return NodeCost(node, job) + (parent ? parent->g : 0.0f) + kNodeStepCost;
}

// Standing needs a free node on solid ground with two nodes of headroom; missing nodes above count
// as free. With side_checks the ground must also go on to the left and right.
bool PathFindingSearches::CanStandAt(const PathFindingNode* node, bool side_checks) const
{
    if (node->IsSolid() || !IsSolid(mGrid.Below(node))) {
        return false;
    }
    const PathFindingNode* up1 = mGrid.Above(node);
    const PathFindingNode* up2 = up1 ? mGrid.Above(up1) : nullptr;
    const bool headroom = !IsSolid(up1) && !IsSolid(up2);
    if (!headroom || !side_checks) {
        return headroom;
    }
    // A side passes when it is a wall, level ground or a drop of one node; a drop of two or more
    // fails, as does a missing side. The inner calls pass false, which ends the recursion after
    // one level.
    const auto side_fine = [this](const PathFindingNode* side) {
        if (!side) {
            return false;
        }
        if (side->IsSolid() || CanStandAt(side, false)) {
            return true;
        }
        const PathFindingNode* under = mGrid.Below(side);
        return under && (under->IsSolid() || CanStandAt(under, false));
    };
    return side_fine(mGrid.Left(node)) && side_fine(mGrid.Right(node));
}

// [SECTION] Jumps

PathFindingNode* PathFindingSearches::CachedNode(int32_t x, int32_t y)
{
    // A one-entry cache held in the grid, useful when successive jump samples truncate to the same
    // coordinates. A null result is not trusted as a hit and is looked up again.
    if (mGrid.mLastLookupNode && x == mGrid.mLastLookupX && y == mGrid.mLastLookupY) {
        return mGrid.mLastLookupNode;
    }
    mGrid.mLastLookupX = x;
    mGrid.mLastLookupY = y;
    mGrid.mLastLookupNode = mGrid.GetNodeAndTouchChunk(x, y);
    return mGrid.mLastLookupNode;
}

// Finds the launch velocity that covers the offset (x, y) under gravity, then samples the arc
// until it hits something or can land. No landing in the result means the jump failed, though
// sampled still tells how many nodes were examined.
PathFindingSearches::JumpResult PathFindingSearches::SimulateJump(const PathFindingNode* from, float x,
                                                                  float y, float lob,
                                                                  const PathFindingJob& job)
{
    JumpResult result;
    const kuvo::math::CVector2<float> start(static_cast<float>(grid::NodeX(from)),
                                            static_cast<float>(grid::NodeY(from)));
    const kuvo::math::CVector2<float> end(start.x + x, start.y + y);
    const float gravity = job.input.gravity;
    const float distance = std::sqrt(x * x + y * y);
    if (job.input.jump_speed != 0.0f && distance >= 1.1920929e-7f) {
        // Solves the flight in frames, then converts to units per second. With x 60, y 0, lob 1,
        // jump_speed 120 and gravity 360, frames is 30 and ay 0.1, so the velocity is (120, -90):
        // upwards, since gravity adds to y. A larger lob means a longer, higher flight.
        const float frames = lob * 60.0f * distance / job.input.jump_speed;
        const float ay = gravity * kGravityPerFrame;
        result.velocity_x = x * 60.0f / frames;
        result.velocity_y = (y - 0.5f * ay * frames * frames) * 60.0f / frames;
    }
    const float t = result.velocity_x != 0.0f ? x / result.velocity_x : 0.0f;
    // An upper estimate of the arc's length, used to pick about one sample per node. The example
    // above lasts 0.5 seconds and gives 60 + 45 + 45 = 150.
    const float length = std::fabs(x) + std::fabs(result.velocity_y * t) + std::fabs(0.5f * gravity * t * t);
    const int32_t count = static_cast<int32_t>(length / grid::kPathNodeSize);
    // Also drops a purely vertical jump: its horizontal velocity is 0, so t and the length are 0
    // and nothing is sampled.
    if (count < 1) {
        return result;
    }
    // The buffer is reused between jumps; resizing it to exactly count keeps points of an earlier,
    // longer arc out of the loop below.
    mJumpPoints.resize(static_cast<size_t>(count));
    InterpolateLinePoints({result.velocity_x, result.velocity_y}, gravity, start, end, count,
                          mJumpPoints.data());
    int32_t previous_y = grid::NodeY(from);
    for (const kuvo::math::CVector2<float>& p : mJumpPoints) {
        PathFindingNode* node = CachedNode(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
        if (!node) {
            continue;
        }
        result.sampled += 1;
        if (node->IsSolid() || (node->Dangers() & job.input.danger_mask) != 0) {
            return result;
        }
        grid::ExtrasOf(node).SetDebugColour(kJumpColour);
        // Only a downward move between samples can land. Otherwise the takeoff node, or ground
        // brushed while rising, would end the jump at once.
        if (CanStandAt(node, true) && grid::NodeY(node) > previous_y) {
            result.landing = node;
            return result;
        }
        previous_y = grid::NodeY(node);
    }
    return result;
}

bool PathFindingSearches::TryJump(PathFindingJob& job, const PathFindingHeapEntry& entry, float x, float y,
                                  float lob, int32_t& steps)
{
    const JumpResult jump = SimulateJump(entry.node, x, y, lob, job);
    steps = jump.sampled;
    if (!jump.landing) {
        return false;
    }
    // The samples make jumps a last resort: 6 of them add 60000, about the price of walking 59
    // plain ground nodes at 1010 each.
    return VisitNeighbour(job, entry, jump.landing, true, jump.velocity_x, jump.velocity_y,
                          static_cast<float>(steps) * kJumpStepCost);
}

// Returns true only when a landing ends a search without a fixed goal. Other landings are queued
// by VisitNeighbour like walked nodes, and the remaining jumps are still tried.
bool PathFindingSearches::TryJumps(PathFindingJob& job, const PathFindingHeapEntry& entry, bool& first_jumps,
                                   int32_t& steps)
{
    const PathFindingInput& in = job.input;
    PathFindingNode* current = entry.node;
    const PathFindingNode* below = mGrid.Below(current);
    const bool standing = IsSolid(below);
    const auto off_ledge_towards = [&](const PathFindingNode* side) {
        if (!side || side != current->parent) {
            return false;
        }
        const PathFindingNode* under = mGrid.Below(side);
        return !under || under->IsSolid();
    };
    // The node hangs in air and was entered sideways from a node with ground, or nothing, below
    // it: the walker has just stepped off an edge. Jumps are tried here whatever the depth.
    const bool off_ledge =
        below && !below->IsSolid() &&
        (off_ledge_towards(mGrid.Left(current)) || off_ledge_towards(mGrid.Right(current)));
    if (!((entry.depth % kJumpDepthInterval == 0 && standing) || off_ledge)) {
        return false;
    }
    if (first_jumps) {
        first_jumps = false;
        // Tries a whole grid of targets around the node instead of the fixed trajectories. Limits
        // of 8 across and 4 down give 5 by 3 offsets, less the zero one: 14 jumps.
        for (float vx = -in.initial_jump_max_distance_x; vx <= in.initial_jump_max_distance_x;
             vx += kJumpGridStep) {
            for (float vy = -in.initial_jump_max_distance_y; vy <= in.initial_jump_max_distance_y;
                 vy += kJumpGridStep) {
                if ((vx != 0.0f || vy != 0.0f) && TryJump(job, entry, vx, vy, in.initial_jump_lob, steps)) {
                    return true;
                }
            }
        }
        return false;
    }
    for (const PathFindingJumpParams& j : in.jump_trajectories) {
        if (TryJump(job, entry, j.x, j.y, j.lob, steps) || TryJump(job, entry, -j.x, j.y, j.lob, steps)) {
            return true;
        }
    }
    return false;
}

// [SECTION] Expansion

void PathFindingSearches::Search(PathFindingJob& job, int32_t& budget)
{
    PathFindingNode* start = job.start_node;
    // Done once per job. A later call finds need_init false and goes on with the heap the previous
    // one left.
    if (job.need_init) {
        job.need_init = false;
        start->parent = nullptr;
        start->SetSearch(grid::kPathOpen);
        start->g = StepCost(start, nullptr, job);
        start->f = start->g + Heuristic(job, start);
        PushEntry(job, {start, 0, start->f});
    }
    grid::ExtrasOf(start).SetDebugColour(kStartColour);
    if (job.input.has_goal && IsGoalOutOfReach(mGrid, job)) {
        start->ClearSearch(grid::kPathOpen | grid::kPathClosed);
        start->f = 0.0f;
        start->g = 0.0f;
        return;
    }
    bool first_jumps = true;
    while (!job.open_heap.empty()) {
        const PathFindingHeapEntry entry = PopEntry(job);
        PathFindingNode* current = entry.node;
        // VisitNeighbour reads job.current as the parent of what it visits, so it must be set
        // before any jump or neighbour is tried.
        job.current = current;
        int32_t steps = 1;
        // The goal is tested when taken from the heap, not when first seen, so a cheaper way to it
        // can still replace its parent while it is queued.
        if (job.input.has_goal && current == job.goal_node) {
            job.found = true;
            return;
        }
        current->ClearSearch(grid::kPathOpen);
        // A node that is too deep loses its open mark but is not closed, so a route with fewer
        // steps may still queue it again.
        if (entry.depth > job.input.search_depth_max) {
            continue;
        }
        job.deepest = std::max(job.deepest, entry.depth + 1);
        job.visited.push_back(current);
        current->SetSearch(grid::kPathClosed);
        if (job.input.can_jump && TryJumps(job, entry, first_jumps, steps)) {
            return;
        }
        for (PathFindingNode* n :
             {mGrid.Left(current), mGrid.Below(current), mGrid.Above(current), mGrid.Right(current)}) {
            if (VisitNeighbour(job, entry, n, false, 0.0f, 0.0f, 0.0f)) {
                return;
            }
        }
        budget += steps;
        // Checked after a node is fully expanded, so stopping here loses no neighbour and the heap
        // can be continued later.
        if (budget > kPathSearchBudget) {
            return;
        }
    }
}

bool PathFindingSearches::IsOpenAirMoveRefused(PathFindingJob& job, const PathFindingNode* neighbour) const
{
    const PathFindingNode* current = job.current;
    if (job.input.can_fly || current->IsSolid()) {
        return false;
    }
    const PathFindingNode* below_current = mGrid.Below(current);
    const PathFindingNode* below_neighbour = mGrid.Below(neighbour);
    // Both nodes must lack ground for the move to count as open air. Stepping off a ledge,
    // reaching ground from the air and landing a jump are therefore not refused.
    const bool in_air =
        below_current && !below_current->IsSolid() && below_neighbour && !below_neighbour->IsSolid();
    if (!in_air) {
        return false;
    }
    // Through air a walker only drops straight down.
    return neighbour != below_current || !LogicOf(job).AllowsFalling();
}

// Checks one candidate, reached by a step or a jump, and queues it or improves its route. True
// means the search is over with n as its end, which happens only without a fixed goal.
bool PathFindingSearches::VisitNeighbour(PathFindingJob& job, const PathFindingHeapEntry& entry,
                                         PathFindingNode* n, bool jump, float velocity_x, float velocity_y,
                                         float extra)
{
    PathFindingInput& in = job.input;
    // Full terrain is skipped only when there is a fixed goal; without one a logic may accept a
    // solid node as the end of the route.
    if (!n || (in.has_goal && n->HasTerrain(grid::kPathFull)) || n->HasSearch(grid::kPathClosed)) {
        return false;
    }
    // Recorded before any mark or cost is written, so each node changed below is in the list. A
    // node can appear in it more than once.
    job.visited.push_back(n);
    const PathFindingLogic& logic = LogicOf(job);
    const bool move_allowed = logic.CanMoveBetweenNodes(n, job.current, job);
    if (grid::ExtrasOf(n).Clearance() < in.space_required || (n->Dangers() & in.danger_mask) != 0 ||
        !move_allowed) {
        // Closing the node keeps it from being tried again. The liquid and open-air refusals below
        // leave it unmarked, so it can still be reached from another node.
        n->SetSearch(grid::kPathClosed);
        return false;
    }
    bool escapes = false;
    // A creature that starts in danger also accepts the first node free of those dangers: a flyer
    // needs the node below free of them too, a walker a place to stand.
    if (in.start_dangers != 0 && (n->Dangers() & in.start_dangers) == 0) {
        const PathFindingNode* below = mGrid.Below(n);
        escapes = in.can_fly ? below && (below->Dangers() & in.start_dangers) == 0 : CanStandAt(n, true);
    }
    const bool accepted = logic.IsAcceptableGoal(n, job) || escapes;
    // An accepted end of a search without a fixed goal skips these checks, so such a route may end
    // in liquid or in mid-air.
    if (in.has_goal || !accepted) {
        if (n->HasTerrain(grid::kPathLiquid)) {
            const PathFindingNode* above = mGrid.Above(n);
            const bool on_surface =
                in.can_swim_on_surface && above && !above->IsSolid() && !above->HasTerrain(grid::kPathLiquid);
            if (on_surface) {
                extra += kSurfaceSwimCost;
            } else if (in.can_dive) {
                extra += kDiveCost;
            } else {
                return false;
            }
        } else if (IsOpenAirMoveRefused(job, n)) {
            return false;
        }
    }
    if (!in.has_goal) {
        if (accepted) {
            n->parent = job.current;
            job.current = n;
            job.found = true;
            return true;
        }
        if (n->IsSolid()) {
            return false;
        }
    }
    grid::ExtrasOf(n).SetDebugColour(kTriedColour);
    const float h = Heuristic(job, n);
    const float cost = StepCost(n, job.current, job) + extra;
    const auto take = [&] {
        if (jump) {
            n->SetSearch(grid::kPathJumped);
            n->jump_velocity_x = velocity_x;
            n->jump_velocity_y = velocity_y;
        } else {
            // A walked way may replace a jump to the same node; the mark left by the jump would no
            // longer match the new parent.
            n->ClearSearch(grid::kPathJumped);
        }
        n->parent = job.current;
        n->g = cost;
        n->f = cost + h;
    };
    if (n->HasSearch(grid::kPathOpen)) {
        if (cost < n->g) {
            take(); // its heap entry keeps the old f
        }
        return false;
    }
    take();
    PushEntry(job, {n, entry.depth + 1, n->f});
    n->SetSearch(grid::kPathOpen);
    return false;
}
