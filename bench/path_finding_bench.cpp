// Route searches per second over a fixture of three node chunks (1536 x 512 pixels of floors, steps and
// ledges), run through the searches' frame cycle (Update, then WaitForJobs) on a pool of one worker and
// on one of every core; the chunks' clearance pass over the same three chunks is the baseline of the run.
// Each search is a walker's from the left end of a floor to a goal 1000 pixels on, over the steps.

#include "component_updators/path_finding/path_finding_logic.h"
#include "component_updators/path_finding/path_finding_searches.h"
#include "utils/jobs/job_queue.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <deque>
#include <memory>
#include <thread>

namespace {

constexpr uint8_t kWall = grid::kPathSolid | grid::kPathFull;
constexpr int32_t kSearchesPerIteration = 8;

int AllCores()
{
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void Paint(grid::PathFindingGrid& grid, int32_t x0, int32_t y0, int32_t w, int32_t h)
{
    for (int32_t y = y0; y < y0 + h; y += grid::kPathNodeSize) {
        for (int32_t x = x0; x < x0 + w; x += grid::kPathNodeSize) {
            if (grid::PathFindingNode* node = grid.GetNodeAt(x, y)) {
                node->terrain_flags.store(kWall);
            }
        }
    }
}

// Three floors one above the other, each with steps a node high every 96 pixels and a ledge halfway.
std::unique_ptr<grid::PathFindingGrid> MakeFixture()
{
    auto grid = std::make_unique<grid::PathFindingGrid>();
    for (int32_t x : {0, 512, 1024}) {
        grid->InsertChunk(std::make_unique<grid::PathFindingNodeChunk>(x, 0));
    }
    for (int32_t floor_y : {140, 300, 460}) {
        Paint(*grid, 0, floor_y, 1536, 16);
        for (int32_t x = 100; x < 1500; x += 96) {
            Paint(*grid, x, floor_y - 4, 8, 4);
        }
        Paint(*grid, 760, floor_y - 4, 40, 4);
    }
    for (int32_t x : {0, 512, 1024}) {
        grid->ComputeChunkClearance(*grid->FindChunk(x, 0));
    }
    return grid;
}

void BM_PathFindingClearancePass(benchmark::State& state)
{
    std::unique_ptr<grid::PathFindingGrid> grid = MakeFixture();
    for (auto _ : state) {
        for (int32_t x : {0, 512, 1024}) {
            grid->ComputeChunkClearance(*grid->FindChunk(x, 0));
        }
    }
    state.SetItemsProcessed(state.iterations() * 3);
    state.SetLabel("chunks");
}
BENCHMARK(BM_PathFindingClearancePass);

void BM_PathFindingSearches(benchmark::State& state)
{
    std::unique_ptr<grid::PathFindingGrid> grid = MakeFixture();
    JobQueue pool(static_cast<unsigned>(state.range(0)), 4096);
    PathFindingSearches searches(*grid, &pool);
    PathFindingLogic_Default logic;
    auto& mailbox = ThreadMessageMailbox<PathFindingResultMessage>::Get();
    const int32_t receiver = mailbox.RegisterReceiver();
    PathFindingInput request;
    request.receiver_id = receiver;
    request.has_goal = true;
    request.can_walk = true;
    request.cost_of_flying = 20.0f;
    request.search_depth_max = 2500;
    request.search_distance_max = 1500;
    request.logic = &logic;
    int64_t routes = 0;
    int32_t frame = 0;
    for (auto _ : state) {
        for (int32_t i = 0; i < kSearchesPerIteration; ++i) {
            request.start_x = 20;
            request.start_y = (i % 3) * 160 + 136; // standing on a floor
            request.goal_x = 1020;
            request.goal_y = request.start_y;
            searches.QueueJob(request);
        }
        int32_t received = 0;
        while (received < kSearchesPerIteration) {
            searches.Update(frame++, 768, 256);
            searches.WaitForJobs();
            std::deque<PathFindingResultMessage> messages;
            if (mailbox.TryReceive(receiver, messages) ==
                ThreadMessageMailbox<PathFindingResultMessage>::kReceived) {
                received += static_cast<int32_t>(messages.size());
                for (const PathFindingResultMessage& m : messages) {
                    routes += m.path.empty() ? 0 : 1;
                }
            }
        }
    }
    mailbox.RemoveReceiver(receiver);
    state.SetItemsProcessed(state.iterations() * kSearchesPerIteration);
    state.counters["routes_found"] = static_cast<double>(routes) / static_cast<double>(state.iterations());
    state.counters["frames_per_search"] =
        static_cast<double>(frame) / static_cast<double>(state.iterations() * kSearchesPerIteration);
}
BENCHMARK(BM_PathFindingSearches)->ArgName("workers")->Arg(1)->Arg(AllCores())->Unit(benchmark::kMillisecond);

} // namespace
