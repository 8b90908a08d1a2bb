#pragma once
// ThreadPool: a fixed set of worker threads taking callables from one shared first-in-first-out
// queue. A callable receives the index of the worker that runs it (-1 when a waiting thread runs
// it through RunOnePending). Workers can be added or removed while the pool runs, and the pool
// stops either after its queue has drained (Stop(true)) or at once, dropping the queue
// (Stop(false)). Worker threads are created nowhere else than in SetThread.

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

class ThreadPool
{
public:
    using Task = std::function<void(int)>;

    explicit ThreadPool(int threadCount);
    // Stops as Stop(true) does: queued work still runs.
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // Grows or shrinks to threadCount workers; nothing once the pool is stopping or stopped. A
    // removed worker finishes the callable it is running, then leaves on its own.
    void Resize(int threadCount);

    // Queues the callable and wakes one sleeping worker. The handle is ready once the callable
    // has run; an exception it throws is stored in the handle.
    std::future<void> Push(Task task);

    // Queues `count` copies of the callable and wakes the sleeping workers at once: one lock and one
    // wake-up call for a whole batch, and no completion handles. The callable must not throw.
    void PushCopies(const Task& task, int count);

    // wait true: workers run what is queued, then leave. wait false: every worker leaves after
    // the callable it is running and the queue is dropped unrun. Both join the workers.
    void Stop(bool wait);

    // Drops every queued callable unrun.
    void ClearQueue();

    // Takes the front callable and runs it on the calling thread with worker index -1; false when
    // the queue was empty. Lets a thread that waits on queued work do that work itself.
    bool RunOnePending();

    // True on a thread that is one of this pool's workers.
    bool IsWorkerThread() const;

    // The number of workers.
    int GetSize() const;
    // The number of workers sleeping for lack of work.
    int GetWaitingCount() const;

private:
    struct Shared;

    void SetThread(int index);
    static void WorkerLoop(const std::shared_ptr<Shared>& shared, int index,
                           const std::shared_ptr<std::atomic<bool>>& stopFlag);

    std::vector<std::unique_ptr<std::thread>> mThreads;
    std::vector<std::shared_ptr<std::atomic<bool>>> mStopFlags;
    // The queue, the flags and the wake-up signal. Every worker holds a share of it, so a worker
    // that Resize detached can still leave safely after the pool itself is gone.
    std::shared_ptr<Shared> mShared;
};
