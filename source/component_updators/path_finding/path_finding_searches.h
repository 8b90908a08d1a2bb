#pragma once
// PathFindingSearches: the route searches over the path-finding grid. Requests are queued on the main
// thread during a frame; Update moves them to the run queue and starts one worker job that runs them
// one after another within 1000 expansion steps per frame (a search that needs more resumes in the next
// frame with its open nodes); WaitForJobs, early in the next frame, waits for the worker. Each finished
// search posts its route to the requester's mailbox receiver.
//
// Threads: QueueJob, Update and WaitForJobs on the main thread. Between Update and WaitForJobs only the
// worker touches the run queue, the node search fields, the grid's lookup cache and its debug pixels
// (blanked at the end of the run while they are on). No random numbers.

#include "components/path_finding/path_finding_records.h"
#include "grid/path_finding/path_finding_grid.h"

#include <cstdint>
#include <deque>
#include <vector>

class JobQueue;

struct PathFindingHeapEntry
{
    grid::PathFindingNode* node = nullptr;
    int32_t depth = 0;
    float f = 0.0f;
};

// One search: the request's own copy, then the search state.
struct PathFindingJob
{
    PathFindingInput input;
    bool need_init = true;
    bool found = false;
    int32_t state = 0; // 0 queued, 1 running, 2 finished (posted)
    int32_t deepest = 0;
    int32_t phase = 0; // 0 set-up, 1 ground, 2-3 flying, 4-5 jumping, 6 done
    int32_t runs = 0;
    grid::PathFindingNode* start_node = nullptr;
    grid::PathFindingNode* goal_node = nullptr;
    grid::PathFindingNode* current = nullptr;
    std::vector<PathFindingHeapEntry> open_heap;
    std::vector<grid::PathFindingNode*> visited;
    // The world's herd relation modifier when the job was queued (herd relations read no entity on the
    // worker).
    bool has_herd_modifier = false;
    float herd_modifier = 0.0f;
};

constexpr int32_t kPathSearchBudget = 1000;  // expansion steps per frame, all jobs together
constexpr int32_t kPathSearchNoNewJob = 900; // once a job finished, no further one starts past this

class PathFindingSearches
{
public:
    // Without a pool the worker's run happens inside Update.
    PathFindingSearches(grid::PathFindingGrid& grid, JobQueue* pool);
    ~PathFindingSearches();
    PathFindingSearches(const PathFindingSearches&) = delete;
    PathFindingSearches& operator=(const PathFindingSearches&) = delete;

    // Copies the request into a new job for the next Update.
    void QueueJob(const PathFindingInput& input);
    // Frees the released chunks when no job waits, moves the queued jobs to the run queue and starts
    // the worker. frame: the game frame; camera: where the distance field works.
    void Update(int32_t frame, int32_t camera_x, int32_t camera_y);
    void WaitForJobs();

    grid::PathFindingGrid& GetGrid() { return mGrid; }
    size_t GetRunQueueSize() const { return mRunQueue.size(); }

    // [SECTION] The search (worker; public for tests and benchmarks)
    void RunJobs();
    // Runs the job until it finishes or the budget reaches 1000.
    void RunJob(PathFindingJob& job, int32_t& budget);
    float NodeCost(const grid::PathFindingNode* node, const PathFindingJob& job) const;
    float StepCost(const grid::PathFindingNode* node, const grid::PathFindingNode* parent,
                   const PathFindingJob& job) const;
    bool CanStandAt(const grid::PathFindingNode* node, bool side_checks) const;
    struct JumpResult
    {
        grid::PathFindingNode* landing = nullptr;
        float velocity_x = 0.0f;
        float velocity_y = 0.0f;
        int32_t sampled = 0;
    };
    JumpResult SimulateJump(const grid::PathFindingNode* from, float x, float y, float lob,
                            const PathFindingJob& job);

private:
    void SetUpJob(PathFindingJob& job);
    void Search(PathFindingJob& job, int32_t& budget);
    bool TryJumps(PathFindingJob& job, const PathFindingHeapEntry& entry, bool& first_jumps, int32_t& steps);
    bool TryJump(PathFindingJob& job, const PathFindingHeapEntry& entry, float x, float y, float lob,
                 int32_t& steps);
    // True only when a route without goal ends at the neighbour.
    bool VisitNeighbour(PathFindingJob& job, const PathFindingHeapEntry& entry,
                        grid::PathFindingNode* neighbour, bool jump, float velocity_x, float velocity_y,
                        float extra);
    bool IsOpenAirMoveRefused(PathFindingJob& job, const grid::PathFindingNode* neighbour) const;
    void ResetVisited(PathFindingJob& job);
    std::vector<PathFindingResultNode> BuildRoute(PathFindingJob& job);
    void Finish(PathFindingJob& job);
    grid::PathFindingNode* CachedNode(int32_t x, int32_t y);

    grid::PathFindingGrid& mGrid;
    JobQueue* mPool = nullptr;
    std::deque<PathFindingJob> mRunQueue;
    std::vector<PathFindingJob> mPendingJobs;
    int32_t mFrame = 0;
    int32_t mCameraX = 0;
    int32_t mCameraY = 0;
    std::vector<kuvo::math::CVector2<float>> mJumpPoints;
};

// The searches of the running game's grid; null without a world.
PathFindingSearches* GetPathFindingSearches();
void SetPathFindingSearches(PathFindingSearches* searches);
