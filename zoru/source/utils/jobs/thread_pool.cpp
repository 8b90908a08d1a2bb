/*
 * Callables queued by Push or PushCopies are taken in order by WorkerLoop threads, or by a waiting
 * thread through RunOnePending. The queue has its own mutex, while poolMutex and one condition
 * variable handle sleeping and waking. Adding work or raising a stop flag comes first and the
 * notification under poolMutex second, so a worker about to sleep can't miss it. mThreads and
 * mStopFlags are guarded by neither mutex, so calls to Resize, Stop and GetSize must not overlap.
 */
#include "utils/jobs/thread_pool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

struct ThreadPool::Shared
{
    // Takes the front callable; false when the queue is empty.
    bool Pop(Task& task)
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        if (queue.empty()) {
            return false;
        }
        task = std::move(queue.front());
        queue.pop_front();
        return true;
    }

    void WakeAll()
    {
        // Taking the mutex places this call either before a worker's check of the flags or after
        // it has gone to sleep. Without it, a worker could read the old flags, miss the wake-up
        // and sleep on, and Stop would hang in join.
        std::lock_guard<std::mutex> lock(poolMutex);
        wake.notify_all();
    }

    std::mutex queueMutex;
    std::deque<Task> queue;
    // Lock order: poolMutex before queueMutex (a sleeping worker pops inside its wait predicate).
    std::mutex poolMutex;
    std::condition_variable wake;
    std::atomic<int> waitingCount{0};
    std::atomic<bool> done{false};
    std::atomic<bool> stop{false};
};

namespace {

// The shared state of the pool whose worker this thread is; null on every other thread.
thread_local const void* tWorkerOf = nullptr;

} // namespace

// The body of worker `index`. It runs queued callables while there are any, and sleeps when the
// queue is empty until work arrives, the pool is done or its own stop flag is set.
void ThreadPool::WorkerLoop(const std::shared_ptr<Shared>& shared, int index,
                            const std::shared_ptr<std::atomic<bool>>& stopFlag)
{
    tWorkerOf = shared.get();
    Task task;
    bool popped = shared->Pop(task);
    while (true) {
        while (popped) {
            task(index);
            // Destroys the callable and its captures here, not during the next Pop, whose move
            // assignment would destroy them with queueMutex held.
            task = nullptr;
            if (*stopFlag) {
                return;
            }
            popped = shared->Pop(task);
        }
        std::unique_lock<std::mutex> lock(shared->poolMutex);
        ++shared->waitingCount;
        shared->wake.wait(lock, [&] {
            popped = shared->Pop(task);
            return popped || shared->done || *stopFlag;
        });
        --shared->waitingCount;
        // Waking with nothing popped means a flag is set and the queue was empty. As the predicate
        // pops before it looks at done, Stop(true) drains the queue first.
        if (!popped) {
            return;
        }
    }
}

ThreadPool::ThreadPool(int threadCount) : mShared(std::make_shared<Shared>())
{
    Resize(threadCount);
}

ThreadPool::~ThreadPool()
{
    Stop(true);
}

void ThreadPool::Resize(int threadCount)
{
    if (mShared->done || mShared->stop) {
        return;
    }
    const int newCount = std::max(threadCount, 0);
    const int oldCount = GetSize();
    if (newCount >= oldCount) {
        mThreads.resize(newCount);
        mStopFlags.resize(newCount);
        for (int i = oldCount; i < newCount; ++i) {
            mStopFlags[i] = std::make_shared<std::atomic<bool>>(false);
            SetThread(i);
        }
        return;
    }
    // Going from 4 workers to 2 flags and detaches indexes 3 and 2. Detaching is needed because
    // destroying a joinable std::thread ends the process.
    for (int i = oldCount - 1; i >= newCount; --i) {
        *mStopFlags[i] = true;
        mThreads[i]->detach();
    }
    mShared->WakeAll();
    mThreads.resize(newCount);
    mStopFlags.resize(newCount);
}

void ThreadPool::SetThread(int index)
{
    // The lambda copies both shared pointers and doesn't capture the pool itself, which a detached
    // worker may outlive.
    mThreads[index] = std::make_unique<std::thread>(
        [shared = mShared, index, stopFlag = mStopFlags[index]] { WorkerLoop(shared, index, stopFlag); });
}

std::future<void> ThreadPool::Push(Task task)
{
    // std::function needs a copyable target and a packaged_task can only be moved, hence the
    // shared pointer around it.
    auto packaged = std::make_shared<std::packaged_task<void(int)>>(std::move(task));
    std::future<void> handle = packaged->get_future();
    {
        std::lock_guard<std::mutex> lock(mShared->queueMutex);
        mShared->queue.emplace_back([packaged](int index) { (*packaged)(index); });
    }
    std::lock_guard<std::mutex> lock(mShared->poolMutex);
    mShared->wake.notify_one();
    return handle;
}

void ThreadPool::PushCopies(const Task& task, int count)
{
    if (count <= 0) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mShared->queueMutex);
        for (int i = 0; i < count; ++i) {
            mShared->queue.push_back(task);
        }
    }
    std::lock_guard<std::mutex> lock(mShared->poolMutex);
    if (count == 1) {
        mShared->wake.notify_one();
    } else {
        mShared->wake.notify_all();
    }
}

void ThreadPool::Stop(bool wait)
{
    if (wait) {
        if (mShared->done || mShared->stop) {
            return;
        }
        mShared->done = true;
    } else {
        if (mShared->stop) {
            return;
        }
        mShared->stop = true;
        // Flags go up before the queue is cleared, so busy workers leave after their current
        // callable.
        for (const auto& flag : mStopFlags) {
            *flag = true;
        }
        ClearQueue();
    }
    mShared->WakeAll();
    for (const auto& thread : mThreads) {
        if (thread->joinable()) {
            thread->join();
        }
    }
    // Work queued while no worker was left to take it is dropped unrun.
    ClearQueue();
    mThreads.clear();
    mStopFlags.clear();
}

void ThreadPool::ClearQueue()
{
    Task task;
    while (mShared->Pop(task)) {
        task = nullptr;
    }
}

bool ThreadPool::RunOnePending()
{
    Task task;
    if (!mShared->Pop(task)) {
        return false;
    }
    // Runs after Pop has released queueMutex, so the callable may itself queue more work.
    task(-1);
    return true;
}

bool ThreadPool::IsWorkerThread() const
{
    return tWorkerOf == mShared.get();
}

int ThreadPool::GetSize() const
{
    return static_cast<int>(mThreads.size());
}

int ThreadPool::GetWaitingCount() const
{
    return mShared->waitingCount;
}
