// Job throughput of JobQueue: empty jobs through a group (AddChildJob, then Wait) and single
// AddJob calls, on one worker and on one worker per hardware thread less one.

#include "utils/jobs/job_queue.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <thread>
#include <vector>

namespace {

constexpr int kBatch = 1000;
constexpr int kCapacity = 4096;

unsigned ManyWorkers()
{
    return std::max(1u, std::thread::hardware_concurrency() - 1u);
}

void BatchThroughGroup(benchmark::State& state, unsigned workers)
{
    JobQueue queue(workers, kCapacity);
    for (auto _ : state) {
        jobs::Job* group = queue.CreateGroup();
        for (int i = 0; i < kBatch; ++i) {
            queue.AddChildJob(group, [] {});
        }
        queue.Wait(group);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["workers"] = static_cast<double>(queue.GetThreadCount());
}

void SingleJobs(benchmark::State& state, unsigned workers)
{
    JobQueue queue(workers, kCapacity);
    std::vector<jobs::Job*> started(kBatch);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            started[i] = queue.AddJob([] {});
        }
        // Waiting on each keeps fewer than the ring's capacity in use.
        for (jobs::Job* job : started) {
            queue.Wait(job);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["workers"] = static_cast<double>(queue.GetThreadCount());
}

void BM_JobQueueGroupOneWorker(benchmark::State& state)
{
    BatchThroughGroup(state, 1);
}

void BM_JobQueueGroupManyWorkers(benchmark::State& state)
{
    BatchThroughGroup(state, ManyWorkers());
}

void BM_JobQueueAddJobOneWorker(benchmark::State& state)
{
    SingleJobs(state, 1);
}

void BM_JobQueueAddJobManyWorkers(benchmark::State& state)
{
    SingleJobs(state, ManyWorkers());
}

} // namespace

BENCHMARK(BM_JobQueueGroupOneWorker)->UseRealTime();
BENCHMARK(BM_JobQueueGroupManyWorkers)->UseRealTime();
BENCHMARK(BM_JobQueueAddJobOneWorker)->UseRealTime();
BENCHMARK(BM_JobQueueAddJobManyWorkers)->UseRealTime();
