// The route searches: the frame cycle, the phases of a job and the job's set-up and route.

#include "component_updators/path_finding/path_finding_searches.h"

#include "component_framework/thread_message_mailbox.h"
#include "component_updators/path_finding/herd_relation_hooks.h"
#include "gameplay_utils/services/path_services.h"

#include <algorithm>

using grid::PathFindingNode;

namespace {

// Held, not owned: the setter only stores the pointer, and the destructor does not clear it, so
// the owner must set null before it destroys the object.
PathFindingSearches* gSearches = nullptr;
constexpr int32_t kStartSnapDistance = 12; // pixels
constexpr int32_t kGoalSnapDistance = 32;  // pixels
constexpr uint8_t kRouteColour = 200;
// Room for the nodes of a large search, so that the worker does not grow the list as it goes.
constexpr size_t kPathVisitedReserve = 500000;

// Folds the four switches into one mask, so that a node's dangers can be tested with a single AND.
// A request that avoids fire and water gives kPathDangerFire | kPathDangerWater.
uint32_t DangerMaskOf(const PathFindingInput& input)
{
    return (input.avoid_fire ? grid::kPathDangerFire : 0u) |
           (input.avoid_poison ? grid::kPathDangerPoison : 0u) |
           (input.avoid_radioactive ? grid::kPathDangerRadioactive : 0u) |
           (input.avoid_water ? grid::kPathDangerWater : 0u);
}

} // namespace

PathFindingSearches* GetPathFindingSearches()
{
    return gSearches;
}

void SetPathFindingSearches(PathFindingSearches* searches)
{
    gSearches = searches;
    // The live grid changes together with the searches, and null clears both, so neither is left
    // pointing into a world that is gone.
    SetLivePathFindingGrid(searches ? &searches->GetGrid() : nullptr);
}

PathFindingSearches::PathFindingSearches(grid::PathFindingGrid& grid, JobQueue* pool)
    : mGrid(grid), mPool(pool)
{
}

PathFindingSearches::~PathFindingSearches()
{
    // The worker's lambda holds this object and works on mRunQueue, so it must have ended before
    // the members go.
    mGrid.WaitForJobs();
    // The nodes belong to the grid, which outlives this object. A half-done job leaves open and
    // closed marks in them that a later search would take for its own.
    for (PathFindingJob& job : mRunQueue) {
        ResetVisited(job);
    }
}

// [SECTION] The frame cycle

void PathFindingSearches::QueueJob(const PathFindingInput& input)
{
    PathFindingJob& job = mPendingJobs.emplace_back();
    job.input = input;
    job.visited.reserve(kPathVisitedReserve);
    // Must follow the copy of the whole input, which would overwrite the mask.
    job.input.danger_mask = DangerMaskOf(input);
    const HerdRelationHooks& herds = GetHerdRelationHooks();
    // The hook is tested before it is called. Without one, has_herd_modifier is false and the
    // modifier stays 0.
    job.has_herd_modifier = herds.world_modifier && herds.world_modifier(job.herd_modifier);
}

void PathFindingSearches::Update(int32_t frame, int32_t camera_x, int32_t camera_y)
{
    // From here until StartWorker the main thread may touch the run queue.
    mGrid.WaitForJobs();
    // Unfinished jobs keep raw node pointers in their start, goal, heap and visited lists, so
    // chunks may only be released when no job is left.
    if (mRunQueue.empty()) {
        mGrid.FlushChunkLists();
    }
    for (PathFindingJob& job : mPendingJobs) {
        mRunQueue.push_back(std::move(job));
    }
    mPendingJobs.clear();
    // The worker reads these three values, so they are set before it starts.
    mFrame = frame;
    mCameraX = camera_x;
    mCameraY = camera_y;
    mGrid.StartWorker(mPool, [this] { RunJobs(); });
}

void PathFindingSearches::WaitForJobs()
{
    mGrid.WaitForJobs();
    // Counted after the wait, because RunJobs shortens the queue.
    mGrid.mJobsPending = static_cast<int32_t>(mRunQueue.size());
}

void PathFindingSearches::RunJobs()
{
    // Update may have released chunks since the last run, so the cached pointer may no longer lead
    // to a node.
    mGrid.mLastLookupNode = nullptr;
    if (mGrid.mDistanceFieldEnabled) {
        mGrid.AdvanceDistanceField(mCameraX, mCameraY);
    }
    int32_t budget = 0;
    int32_t finished = 0;
    while (budget < kPathSearchBudget) {
        // A finished job is removed on the next turn of the loop. RunJob only finishes a job while
        // the budget is below 1000, so that turn always comes and no finished job is left in the
        // queue.
        while (!mRunQueue.empty() && mRunQueue.front().state == 2) {
            mRunQueue.pop_front();
            finished += 1;
        }
        // With one job finished at step 850 the next one still starts; finished at step 930, the
        // rest wait for the next frame. A job carried over from the last frame is not held back,
        // as finished is still 0.
        if ((finished > 0 && budget >= kPathSearchNoNewJob) || mRunQueue.empty()) {
            break;
        }
        PathFindingJob& job = mRunQueue.front();
        job.state = 1;
        RunJob(job, budget);
    }
    // Last frame's marks go, so that the pixels hold only what is painted for the next overlay.
    if (mGrid.mDebugPixelsEnabled > 0) {
        std::fill(mGrid.GetDebugPixels().begin(), mGrid.GetDebugPixels().end(), 0u);
    }
}

// [SECTION] A job's phases

void PathFindingSearches::RunJob(PathFindingJob& job, int32_t& budget)
{
    job.runs += 1;
    PathFindingInput& in = job.input;
    // The phase survives between frames, so the set-up runs once and a resumed job goes straight
    // to the search it was in.
    if (job.phase == 0) {
        SetUpJob(job);
        job.phase = 1;
    }
    // Still posts a message, with an empty path, so that the requester stops waiting.
    if (!job.start_node || (in.has_goal && !job.goal_node)) {
        job.found = false;
        Finish(job);
        return;
    }
    in.start_frame = mFrame;
    // A creature too big for the place it stands in could not take a first step: a need of 5 with
    // a clearance of 3 becomes 3.
    in.space_required = std::min<int32_t>(in.space_required, grid::ExtrasOf(job.start_node).Clearance());
    const uint32_t start_dangers = job.start_node->Dangers();
    // The test protects the value on resumed runs. With a mask of fire and water and a start in
    // fire, the first run stores fire and leaves water in the mask; the next run finds no common
    // bit and must not overwrite fire with 0.
    if ((start_dangers & in.danger_mask) != 0) {
        in.start_dangers = start_dangers & in.danger_mask;
    }
    // The dangers around the start are not avoided: the creature must be able to leave them.
    in.danger_mask &= ~start_dangers;

    if (job.phase == 1) {
        // Ground routes come first, so flying and jumping are off for this search. When the budget
        // runs out the phase stays 1, and the next frame continues here.
        if (!job.found && (in.can_walk || in.can_dive || in.can_swim_on_surface)) {
            in.can_fly = false;
            in.can_jump = false;
            Search(job, budget);
            if (budget >= kPathSearchBudget) {
                return;
            }
        }
        in.can_fly = in.saved_can_fly;
        in.can_jump = in.saved_can_jump;
        job.phase = 2;
    }
    // Phase 2 enters the flying search and 3 resumes it. The reset and need_init belong to the
    // entry only; repeated on each frame, they would restart the search.
    if (job.phase == 2 || job.phase == 3) {
        if (!job.found && in.saved_can_fly) {
            if (job.phase == 2) {
                if (in.can_walk) {
                    ResetVisited(job);
                }
                job.need_init = true;
                job.phase = 3;
            }
            in.can_fly = true;
            Search(job, budget);
            if (budget >= kPathSearchBudget) {
                return;
            }
        }
        job.phase = 4;
    }
    // The same pattern as for flying, with 4 as the entry and 5 as the resumed search. Flying
    // stays as the request allowed it.
    if (job.phase == 4 || job.phase == 5) {
        if (!job.found && in.saved_can_jump) {
            if (job.phase == 4) {
                if (in.can_walk || in.can_fly) {
                    ResetVisited(job);
                }
                job.need_init = true;
                job.phase = 5;
            }
            in.can_jump = true;
            Search(job, budget);
            if (budget >= kPathSearchBudget) {
                return;
            }
        }
        job.phase = 6;
    }
    // May come before the route is built, because ResetVisited leaves the parent links, the jump
    // marks and the visited list itself, all of which BuildRoute reads.
    ResetVisited(job);
    Finish(job);
}

void PathFindingSearches::SetUpJob(PathFindingJob& job)
{
    PathFindingInput& in = job.input;
    in.saved_can_fly = in.can_fly;
    in.saved_can_walk = in.can_walk;
    in.saved_can_jump = in.can_jump;
    job.start_node = mGrid.GetNodeAndTouchChunk(in.start_x, in.start_y);
    // Without a goal the start stands in, so goal_node is not null unless the start is.
    job.goal_node = in.has_goal ? mGrid.GetNodeAndTouchChunk(in.goal_x, in.goal_y) : job.start_node;

    PathFindingNode* start = job.start_node;
    if (start && (start->IsSolid() || !in.can_fly)) {
        const int32_t sx = grid::NodeX(start);
        const int32_t sy = grid::NodeY(start);
        if (start->IsSolid()) {
            // Out of the ground: the first free node to the left, the right or above.
            const int32_t walks[3][2] = {
                {-kStartSnapDistance, 0}, {kStartSnapDistance, 0}, {0, -kStartSnapDistance}};
            // The first ray that stops early wins. From (100, 200) they run to (88, 200), (112,
            // 200) and (100, 188); if none stops, the start remains in the ground.
            for (const auto& w : walks) {
                const grid::PathFindingRayResult r =
                    mGrid.FindPath({sx, sy, sx + w[0], sy + w[1], true, 1, false}, mFrame);
                if (!r.reached_end && r.stop_node) {
                    job.start_node = mGrid.GetNodeAndTouchChunk(r.stop_x, r.stop_y);
                    break;
                }
            }
        } else {
            // A walker in the air starts on the ground just below it.
            const grid::PathFindingRayResult r =
                mGrid.FindPath({sx, sy, sx, sy + kStartSnapDistance, true, 0, false}, mFrame);
            if (!r.reached_end && r.stop_node) {
                // The ray stops in the ground, so the start is one node higher.
                job.start_node = mGrid.GetNodeAndTouchChunk(r.stop_x, r.stop_y - grid::kPathNodeSize);
            }
        }
    }
    if (in.snap_goal_to_ground && job.goal_node) {
        const bool solid = job.goal_node->IsSolid();
        // y grows downwards: a goal in the ground looks up to 32 pixels up for air, a goal in the
        // air looks down for ground. If nothing is found, the goal stays where it is.
        const int32_t dy = solid ? -kGoalSnapDistance : kGoalSnapDistance;
        const grid::PathFindingRayResult r = mGrid.FindPath(
            {in.goal_x, in.goal_y, in.goal_x, in.goal_y + dy, true, solid ? 1 : 0, false}, mFrame);
        if (!r.reached_end && r.stop_node) {
            job.goal_node =
                mGrid.GetNodeAndTouchChunk(in.goal_x, solid ? r.stop_y : r.stop_y - grid::kPathNodeSize);
        }
    }
}

void PathFindingSearches::ResetVisited(PathFindingJob& job)
{
    for (PathFindingNode* node : job.visited) {
        node->ClearSearch(grid::kPathOpen | grid::kPathClosed);
        node->f = 0.0f;
        node->g = 0.0f;
    }
}

std::vector<PathFindingResultNode> PathFindingSearches::BuildRoute(PathFindingJob& job)
{
    std::vector<PathFindingResultNode> route;
    std::vector<PathFindingNode*> nodes;
    // A parent chain never holds more nodes than the job has seen; the bound guards against a stale loop.
    const size_t limit = job.visited.size() + 2;
    // Walks from the end back to the start, so the route is stored backwards: front is the
    // destination and back is the first node to walk to.
    for (PathFindingNode* node = job.current; node && nodes.size() < limit; node = node->parent) {
        nodes.push_back(node);
        if (node == job.start_node) {
            break;
        }
    }
    for (PathFindingNode* node : nodes) {
        grid::ExtrasOf(node).SetDebugColour(kRouteColour);
        PathFindingResultNode& entry = route.emplace_back();
        // The route keeps a handle instead of the pointer, since the node's chunk may be released
        // before the creature gets there.
        mGrid.GetNodeIndexAt(grid::NodeX(node), grid::NodeY(node), entry.node);
        entry.is_jump = node->HasSearch(grid::kPathJumped);
        entry.jump_velocity_x = node->jump_velocity_x;
        entry.jump_velocity_y = node->jump_velocity_y;
    }
    // Entry i - 1 is the node walked to after entry i. In a route C, B, A where B was reached by a
    // jump, the jump starts at A.
    for (size_t i = 1; i < route.size(); ++i) {
        route[i].jump_starts_here = route[i - 1].is_jump;
        route[i].next_is_below = mGrid.Below(nodes[i]) == nodes[i - 1];
    }
    return route;
}

void PathFindingSearches::Finish(PathFindingJob& job)
{
    PathFindingResultMessage message;
    if (job.found) {
        message.path = BuildRoute(job);
    }
    // Lets RunJobs take the job off the queue.
    job.state = 2;
    ThreadMessageMailbox<PathFindingResultMessage>::Get().Post(job.input.receiver_id, message);
}
