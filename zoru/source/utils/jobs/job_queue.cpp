#include "utils/jobs/job_queue.h"

#include "utils/kuvo_assert.h"
#include "utils/logger/logger.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <sched.h>
#include <string>
#include <thread>

namespace {

constexpr unsigned kMaxThreads = 64;
constexpr int kGameJobCapacity = 4096;

JobQueue* gJobPool = nullptr;
JobQueue* gSecondaryJobPool = nullptr;

// Each report is one piece: jobs on other threads may log at the same moment.
void RunLoggingThrows(const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& error) {
        logger_error << std::string("Error! job threw: ") + error.what() + "\n";
    } catch (...) {
        logger_error << std::string("Error! job threw an unknown exception\n");
    }
}

} // namespace

namespace jobs {

void RunJob(Job* job)
{
    RunLoggingThrows(job->mFunction);
    FinishJob(job);
}

void SpinPause(int spins)
{
    if (spins < 64) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    } else {
        std::this_thread::yield();
    }
}

void FinishJob(Job* job)
{
    while (job != nullptr) {
        // Read before the decrement: once the count is 0 the record may be handed out again.
        Job* parent = job->mParent;
        if (job->mCount.fetch_sub(1) != 1) {
            return;
        }
        job = parent;
    }
}

} // namespace jobs

JobQueue::JobQueue(unsigned threads, int capacity)
    : mThreadCount(threads == 0 ? 1 : std::min(threads, kMaxThreads)), mCapacity(capacity),
      mJobs(std::make_unique<jobs::Job[]>(capacity))
{
    KUVO_ASSERT(capacity > 0 && (capacity & (capacity - 1)) == 0);
    mPool = std::make_unique<ThreadPool>(static_cast<int>(mThreadCount));
}

JobQueue::~JobQueue()
{
    StopAndWait();
}

jobs::Job* JobQueue::AllocateJob()
{
    const uint32_t taken = mAllocated.fetch_add(1);
    jobs::Job* job = &mJobs[taken & static_cast<uint32_t>(mCapacity - 1)];
    // A count above 0 means the record's earlier job is queued, running or has unfinished
    // children: handing it out again would corrupt both.
    KUVO_ASSERT(job->mCount.load() <= 0);
    return job;
}

jobs::Job* JobQueue::CreateGroup()
{
    jobs::Job* group = AllocateJob();
    group->mFunction = nullptr;
    group->mParent = nullptr;
    group->mOwner = this;
    group->mCount.store(0);
    return group;
}

jobs::Job* JobQueue::AddJob(std::function<void()> function)
{
    return QueueJob(nullptr, std::move(function));
}

jobs::Job* JobQueue::AddChildJob(jobs::Job* parent, std::function<void()> function)
{
    KUVO_ASSERT(parent != nullptr);
    // Raised before the child exists, so a waiter never sees 0 between two children.
    parent->mCount.fetch_add(1);
    return QueueJob(parent, std::move(function));
}

jobs::Job* JobQueue::QueueJob(jobs::Job* parent, std::function<void()> function)
{
    jobs::Job* job = AllocateJob();
    job->mFunction = std::move(function);
    job->mParent = parent;
    job->mOwner = this;
    job->mCount.store(1);
    mJobsQueued.fetch_add(1, std::memory_order_relaxed);
    // Nothing reads the pool's completion handle: the record's count is the job's state. Counted as run
    // before the count falls, so that whoever saw the job end sees it counted.
    mPool->Push([this, job](int /*worker*/) {
        RunLoggingThrows(job->mFunction);
        mJobsFinished.fetch_add(1, std::memory_order_relaxed);
        jobs::FinishJob(job);
    });
    return job;
}

void JobQueue::Wait(jobs::Job* job)
{
    if (job == nullptr) {
        return;
    }
    while (job->mCount.load() > 0) {
        if (!mPool->RunOnePending()) {
            std::this_thread::yield();
        }
    }
}

void JobQueue::WaitForWorkers(jobs::Job* job)
{
    if (job == nullptr) {
        return;
    }
    while (job->mCount.load() > 0) {
        std::this_thread::yield();
    }
}

bool JobQueue::IsWorkerThread() const
{
    return mPool->IsWorkerThread();
}

namespace {

// Who may still join a batch of RunWithHelpers, shared with its queued helper jobs, which can outlive
// the batch. The calling thread closes it once its own share of the work has returned and then waits
// for the helpers inside; a helper that comes later sees it closed and leaves.
struct HelperGate
{
    bool Enter()
    {
        // Sequentially consistent with CloseAndWait: either the helper sees the gate closed, or the calling
        // thread sees the helper inside and waits for it.
        inside.fetch_add(1);
        if (closed.load()) {
            Leave();
            return false;
        }
        return true;
    }
    void Leave() { inside.fetch_sub(1, std::memory_order_release); }
    void CloseAndWait()
    {
        closed.store(true);
        for (int spins = 0; inside.load(std::memory_order_acquire) > 0; ++spins) {
            jobs::SpinPause(spins);
        }
    }

    std::atomic<int> inside{0};
    std::atomic<bool> closed{false};
};

// Closes the gate however the calling thread's own call ends: a helper inside may still be reading the
// caller's work and what it refers to.
struct CloseOnExit
{
    ~CloseOnExit() { gate.CloseAndWait(); }
    HelperGate& gate;
};

} // namespace

void JobQueue::RunWithHelpers(int helpers, const std::function<void()>& work)
{
    helpers = std::clamp(helpers, 0, static_cast<int>(mThreadCount));
    if (helpers == 0) {
        work();
        return;
    }
    auto gate = std::make_shared<HelperGate>();
    const std::function<void()>* shared_work = &work;
    mPool->PushCopies(
        [gate, shared_work](int /*worker*/) {
            if (!gate->Enter()) {
                return;
            }
            // Logged as a queued job's would be; the gate opens for the calling thread either way.
            RunLoggingThrows(*shared_work);
            gate->Leave();
        },
        helpers);
    const CloseOnExit close{*gate};
    work();
}

unsigned JobQueue::GetThreadCount() const
{
    return mThreadCount;
}

void JobQueue::StopAndWait()
{
    mPool->Stop(true);
}

namespace {

// The processors the process may run on (its affinity mask, as taskset or a container sets it); 0 when
// the mask cannot be read.
unsigned UsableProcessorCount()
{
    // Masks for machines of more processors than a cpu_set_t holds are read in a larger set.
    for (std::size_t processors = CPU_SETSIZE; processors <= 65536; processors *= 2) {
        cpu_set_t* set = CPU_ALLOC(processors);
        if (set == nullptr) {
            return 0;
        }
        const std::size_t size = CPU_ALLOC_SIZE(processors);
        CPU_ZERO_S(size, set);
        const bool read = sched_getaffinity(0, size, set) == 0;
        const int count = read ? CPU_COUNT_S(size, set) : 0;
        CPU_FREE(set);
        if (read) {
            return static_cast<unsigned>(count);
        }
        if (errno != EINVAL) {
            return 0;
        }
    }
    return 0;
}

} // namespace

unsigned HardwareThreadCount()
{
    const char* text = std::getenv("TOLVEK_HARDWARE_THREADS");
    if (text && *text) {
        char* end = nullptr;
        const long count = std::strtol(text, &end, 10);
        if (*end == '\0' && count >= 1 && count <= 1024) {
            return static_cast<unsigned>(count);
        }
    }
    const unsigned usable = UsableProcessorCount();
    return usable != 0 ? usable : std::thread::hardware_concurrency();
}

void CreateJobQueues()
{
    const unsigned threads = HardwareThreadCount() - 1u;
    if (gJobPool == nullptr) {
        gJobPool = new JobQueue(threads, kGameJobCapacity);
    }
    if (gSecondaryJobPool == nullptr) {
        gSecondaryJobPool = new JobQueue(threads, kGameJobCapacity);
    }
}

JobQueue* GetJobPool()
{
    return gJobPool;
}

JobQueue* GetSecondaryJobPool()
{
    return gSecondaryJobPool;
}
