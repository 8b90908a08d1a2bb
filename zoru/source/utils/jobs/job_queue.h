#pragma once
// JobQueue: job records handed out from a preallocated ring and run on a ThreadPool. Each record
// counts its unfinished work (its own function plus its unfinished children), so a caller can
// start a batch under a group record and wait until the group's count is 0:
//
//   JobQueue* pool = GetJobPool();
//   jobs::Job* group = pool->CreateGroup();
//   for (Area& area : areas) {
//       pool->AddChildJob(group, [&area] { area.Update(); });
//   }
//   pool->Wait(group);
//
// Wait runs queued jobs on the waiting thread while the count is above 0, so a job may wait on
// a batch of its own queue even when the queue has a single worker.

#include "utils/jobs/thread_pool.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class JobQueue;

namespace jobs {

// One record of a JobQueue's ring.
struct Job
{
    // The work; a group's function is empty and never runs.
    std::function<void()> mFunction;
    // The record whose count this one's completion lowers; null for groups and top-level jobs.
    Job* mParent = nullptr;
    // Unfinished work under this record: 1 for its own function until it has returned, plus 1
    // for each child whose count has not yet reached 0. A record is free again at 0.
    std::atomic<int32_t> mCount{0};
    JobQueue* mOwner = nullptr;
};

// What a worker does with a queued record: run its function, then FinishJob. A function that
// throws is logged to logger_error and still counts as finished, so no waiter hangs on it.
void RunJob(Job* job);

// Takes 1 off the record's count; when that brings it to 0, does the same to its parent, and so
// on up the chain of parents.
void FinishJob(Job* job);

// One step of a wait for work that is running now on other threads: a pause for the first 64 spins,
// then the time slice given up.
void SpinPause(int spins);

} // namespace jobs

class JobQueue
{
public:
    // threads: 0 gives 1 worker, more than 64 gives 64. capacity: the number of job records, a
    // power of two; callers keep fewer than that many in use at once.
    JobQueue(unsigned threads, int capacity);
    // Stops the pool as StopAndWait does.
    ~JobQueue();
    JobQueue(const JobQueue&) = delete;
    JobQueue& operator=(const JobQueue&) = delete;

    // The next record of the ring. Asserts that the record is not still in use (count above 0):
    // more than capacity records were in use at once.
    jobs::Job* AllocateJob();

    // A record with an empty function, no parent and count 0, to queue children under. It is
    // never queued itself.
    jobs::Job* CreateGroup();

    // Queues a top-level job; its count is 1 until it has run.
    jobs::Job* AddJob(std::function<void()> function);

    // Queues a job under parent (a group or any other record): the parent's count rises by 1 now
    // and falls by 1 once this job's own count has reached 0.
    jobs::Job* AddChildJob(jobs::Job* parent, std::function<void()> function);

    // Returns once the record's count is 0. Meanwhile the calling thread runs jobs queued on this
    // pool itself, and yields its time slice when there are none.
    void Wait(jobs::Job* job);
    // Returns once the record's count is 0, yielding the calling thread's time slice on every turn: the
    // jobs run on the workers only. For a thread outside the pool; a worker of the pool uses Wait, or a
    // pool of one worker would never get to the jobs.
    void WaitForWorkers(jobs::Job* job);
    // True on one of this queue's worker threads.
    bool IsWorkerThread() const;

    // Calls work() on the calling thread and on up to `helpers` workers side by side, and returns once
    // every call that began has returned. Each call takes the batch's items from a shared counter (or
    // the like) until none are left, so that a call begun late returns at once. A worker that only
    // starts after the calling thread's own call has returned skips the work without touching it:
    // the batch never waits for a worker to wake up or to finish other jobs. What a helper's call
    // throws is logged to logger_error, as for a queued job.
    void RunWithHelpers(int helpers, const std::function<void()>& work);

    // The number of worker threads; callers split parallel loops by it.
    unsigned GetThreadCount() const;

    // Jobs queued (AddJob, AddChildJob) since the queue was made, and those of them not yet run to the
    // end: the statistics panel's figures. Groups and RunWithHelpers batches are not jobs here.
    int64_t GetJobsQueued() const { return mJobsQueued.load(std::memory_order_relaxed); }
    int64_t GetJobsPending() const
    {
        // The finished first: a job is counted queued before it can be counted finished.
        const int64_t finished = mJobsFinished.load(std::memory_order_relaxed);
        return std::max<int64_t>(GetJobsQueued() - finished, 0);
    }

    // Runs what is queued, then stops the workers. Nothing may be added afterwards.
    void StopAndWait();

private:
    // Fills the next record with the function and parent, count 1, and hands it to the workers.
    jobs::Job* QueueJob(jobs::Job* parent, std::function<void()> function);

    unsigned mThreadCount;
    int mCapacity;
    std::unique_ptr<jobs::Job[]> mJobs;
    std::atomic<uint32_t> mAllocated{0};
    std::atomic<int64_t> mJobsQueued{0};
    std::atomic<int64_t> mJobsFinished{0};
    // Declared last, so the workers are gone before the records they touch.
    std::unique_ptr<ThreadPool> mPool;
};

// The hardware thread count the job queues are sized from: the processors in the process's affinity
// mask (those it may run on: all of the machine's unless taskset or a container narrowed them; the
// machine's count when the mask cannot be read), unless the environment's TOLVEK_HARDWARE_THREADS
// holds a whole number from 1 to 1024, which stands in for it (test runs that play many games side by
// side give each game a few threads; results do not depend on the count). 0 when the count is unknown.
unsigned HardwareThreadCount();

// Creates the game's two job queues, each with one worker per hardware thread less one (the
// subtraction unsigned, so an unknown count of 0 gives 64 workers) and 4096 records. Called once
// at start-up, before any job is added; the queues live until the process ends.
void CreateJobQueues();

// The first queue: batches of the frame update and a few single jobs. Null before
// CreateJobQueues.
JobQueue* GetJobPool();

// The second queue: background jobs (world loading, chunk saving, the rigid-body step). Null
// before CreateJobQueues.
JobQueue* GetSecondaryJobPool();
