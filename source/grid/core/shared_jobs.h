#pragma once
// RunShared: runs body(i) for every i in [0, count) on a job pool, each i exactly once. The indices are
// handed out in order from one counter to the calling thread and to one job per worker, each taking
// the next index when it is done with the last. A batch thus costs one job per worker instead of one per
// item (every queued job wakes a sleeping worker), and a worker that is slow to wake or is preempted
// holds up one item at most: the others take the rest, and one that wakes after the last has been
// taken is not waited for. The body must be safe to run for different indices at once. Without a pool
// everything runs on the calling thread, in order.

#include "utils/jobs/job_queue.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace grid {

template <typename Body> void RunShared(JobQueue* pool, int32_t count, const Body& body)
{
    if (!pool || count <= 1) {
        for (int32_t i = 0; i < count; ++i) {
            body(i);
        }
        return;
    }
    std::atomic<int32_t> next{0};
    const auto take = [&next, count, &body] {
        for (int32_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            body(i);
        }
    };
    pool->RunWithHelpers(std::min(static_cast<int32_t>(pool->GetThreadCount()), count - 1), take);
}

} // namespace grid
