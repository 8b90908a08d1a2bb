#pragma once
// Splits a system's per-item work over a job pool: the item vector (one entry per buffer slot, null for a
// free slot) is cut into contiguous chunks, one job each, queued under a fresh group record.
//
// Chunk size 0 means one chunk per worker (at most one per item); an explicit size c gives n / c chunks (at
// least 1). Every chunk has n / k items but the last, which also takes the remainder. Each item is passed
// to the operation exactly once, with its index in the whole vector. The vector must not change while the
// batch runs; the operation must be safe to run for different items at once, must not throw and must
// not queue deferred calls.

#include "utils/jobs/job_queue.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace ZEF {

template <typename C> using ParallelItemOperation = std::function<void(C*, uint32_t)>;

// The work of one chunk: items [mBegin, mEnd) in ascending order.
template <typename C> struct ParallelForChunkJob
{
    int32_t mBegin;
    int32_t mEnd;
    const std::vector<C*>& mItems;
    const ParallelItemOperation<C>& mOperation;
    // Names the batch; nothing reads it.
    const char* mLabel;

    void operator()() const
    {
        for (int32_t index = mBegin; index < mEnd; ++index) {
            mOperation(mItems[index], static_cast<uint32_t>(index));
        }
    }
};

// Queues the chunk jobs and returns their group at once. The caller keeps items and operation alive and
// waits for the group.
template <typename C>
jobs::Job* ParallelForJobs(JobQueue& pool, const std::vector<C*>& items,
                           const ParallelItemOperation<C>& operation, const char* label, uint32_t chunk_size)
{
    jobs::Job* group = pool.CreateGroup();
    const int32_t n = static_cast<int32_t>(items.size());
    if (n <= 0) {
        return group;
    }
    const uint32_t count = static_cast<uint32_t>(n);
    uint32_t chunks = 0;
    if (chunk_size > 0) {
        chunks = count / chunk_size;
        if (chunks < 1) {
            chunks = 1;
        }
    } else {
        const uint32_t workers = pool.GetThreadCount();
        chunks = count < workers ? count : workers;
    }
    const int32_t length = static_cast<int32_t>(count / chunks);
    for (uint32_t i = 0; i < chunks; ++i) {
        const int32_t begin = static_cast<int32_t>(i) * length;
        const int32_t end = i + 1 == chunks ? n : begin + length;
        pool.AddChildJob(group, ParallelForChunkJob<C>{begin, end, items, operation, label});
    }
    return group;
}

// Runs the batch and returns once every item has been passed to the operation. A caller outside the pool
// (the main thread) only yields while the workers run the chunks; one of the pool's own workers runs
// queued jobs itself while it waits, so that the batch also completes on a pool of one worker.
template <typename C>
void ParallelForAndWait(JobQueue& pool, const std::vector<C*>& items, ParallelItemOperation<C> operation,
                        const char* label, uint32_t chunk_size)
{
    jobs::Job* group = ParallelForJobs<C>(pool, items, operation, label, chunk_size);
    if (pool.IsWorkerThread()) {
        pool.Wait(group);
    } else {
        pool.WaitForWorkers(group);
    }
}

} // namespace ZEF
