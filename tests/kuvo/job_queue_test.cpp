/*
 * Checks the worker thread job queue: how many threads it gets, how its ring of job records is
 * reused, how counters track jobs and groups, and how waiting threads help with the work. Adding a
 * child raises its parent's counter and finishing lowers it; Wait returns once the counter is zero
 * and runs queued jobs meanwhile. The tests fix the order of events with latches, which tell that
 * a job has started, and with atomic gates, which let it end. A gate has to be opened before its
 * job is waited for, or the wait does not end. Later tests cover helper batches, jobs that throw,
 * and the two process-wide queues.
 */
#include "utils/jobs/job_queue.h"
#include "utils/logger/logger.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <mutex>
#include <sched.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Spins without a time limit, so another thread must be able to make the predicate true. It yields
// on each round to let that thread run even on a single processor.
template <typename Predicate> void YieldUntil(Predicate predicate)
{
    while (!predicate()) {
        std::this_thread::yield();
    }
}

// How long a test gives a batch before it calls the wait hung; only a hang ever reaches it.
constexpr auto kHangLimit = std::chrono::seconds(20);

// Waits for the result of work started on the queue. On a hang the test fails and the queue is
// leaked, so that its stuck worker is not joined.
bool FinishesOrLeak(std::future<void>& done, std::unique_ptr<JobQueue>& queue)
{
    if (done.wait_for(kHangLimit) == std::future_status::ready) {
        return true;
    }
    static_cast<void>(queue.release());
    return false;
}

} // namespace

TEST(JobQueue, WorkerCountIsClampedToOneThroughSixtyFour)
{
    struct Case
    {
        unsigned threads;
        unsigned expected;
    };
    // Zero is raised to 1 and 200 lowered to 64. The last case wraps to the largest unsigned
    // value, which is what subtracting one from a thread count of zero gives.
    const Case cases[] = {{0u, 1u}, {1u, 1u}, {3u, 3u}, {64u, 64u}, {200u, 64u}, {0u - 1u, 64u}};
    for (const Case& c : cases) {
        JobQueue queue(c.threads, 16);
        EXPECT_EQ(queue.GetThreadCount(), c.expected) << "threads " << c.threads;
    }
}

// The processors this thread may run on.
unsigned AffinityCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // Process id 0 means the calling thread. A failed call is reported as zero processors.
    return sched_getaffinity(0, sizeof(set), &set) == 0 ? static_cast<unsigned>(CPU_COUNT(&set)) : 0u;
}

TEST(JobQueue, TheEnvironmentStandsInForTheHardwareThreadCountOnlyWithAWholeNumberInRange)
{
    const unsigned machine = AffinityCount();
    struct Case
    {
        const char* value;
        unsigned expected;
    };
    // Values out of range are not clamped but ignored: 1025 gives the machine's own count, not
    // 1024. Digits with other characters before or after them are refused as a whole, so "3x" does
    // not count as 3.
    const Case cases[] = {{"3", 3u},         {"1", 1u},         {"1024", 1024u}, {"0", machine},
                          {"1025", machine}, {"-2", machine},   {"3x", machine}, {"", machine},
                          {"x3", machine},   {nullptr, machine}};
    for (const Case& c : cases) {
        if (c.value) {
            setenv("TOLVEK_HARDWARE_THREADS", c.value, 1);
        } else {
            unsetenv("TOLVEK_HARDWARE_THREADS");
        }
        EXPECT_EQ(HardwareThreadCount(), c.expected) << (c.value ? c.value : "(unset)");
    }
    // The environment belongs to the whole process, so the variable is cleared for the tests that
    // run after this one.
    unsetenv("TOLVEK_HARDWARE_THREADS");
}

// Narrowed to one processor and then to two (as taskset narrows a process), the count follows the mask,
// not the machine.
TEST(JobQueue, HardwareThreadCountIsTheProcessorsTheAffinityMaskAllows)
{
    unsetenv("TOLVEK_HARDWARE_THREADS");
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    std::vector<int> processors;
    // Collects the processor numbers the mask allows, since they need not start at 0 or be
    // consecutive. The narrowed masks below may pick only from these.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            processors.push_back(cpu);
        }
    }
    EXPECT_EQ(HardwareThreadCount(), processors.size());
    // The mask is narrowed on a thread of its own, because sched_setaffinity with id 0 changes
    // only the calling thread. The narrowed mask ends with that thread and the test thread keeps
    // its full one.
    std::thread([&] {
        // The minimum keeps the loop to a single round where only one processor is allowed.
        for (std::size_t narrowed = 1; narrowed <= std::min<std::size_t>(2, processors.size()); ++narrowed) {
            cpu_set_t set;
            CPU_ZERO(&set);
            for (std::size_t i = 0; i < narrowed; ++i) {
                CPU_SET(processors[i], &set);
            }
            ASSERT_EQ(sched_setaffinity(0, sizeof(set), &set), 0);
            EXPECT_EQ(HardwareThreadCount(), narrowed);
            // 6 differs from both narrowed counts, so a match can only come from the variable.
            setenv("TOLVEK_HARDWARE_THREADS", "6", 1);
            EXPECT_EQ(HardwareThreadCount(), 6u) << "the environment still overrides";
            unsetenv("TOLVEK_HARDWARE_THREADS");
        }
    }).join();
}

// Run by CTest under "taskset -c 0" with TOLVEK_TEST_PINNED_PROCESSORS=1: the whole process is pinned.
TEST(JobQueue, UnderTasksetTheQueuesAreSizedByThePinnedProcessors)
{
    const char* pinned = std::getenv("TOLVEK_TEST_PINNED_PROCESSORS");
    if (pinned == nullptr) {
        GTEST_SKIP() << "runs under taskset only";
    }
    // A value left in the environment would override the mask this test is about.
    unsetenv("TOLVEK_HARDWARE_THREADS");
    EXPECT_EQ(HardwareThreadCount(), static_cast<unsigned>(std::atoi(pinned)));
    // Needs a machine that reports more processors than the pinned number; with a single one the
    // two counts would be equal.
    EXPECT_LT(HardwareThreadCount(), std::thread::hardware_concurrency());
}

TEST(JobQueue, RingHandsOutTheFirstRecordAgainAfterCapacityAllocations)
{
    JobQueue queue(1, 4096);
    jobs::Job* first = queue.AllocateJob();
    // The first call took one record and these 4095 calls take the others, so the next one, number
    // 4097, comes round to the first again. A record pointer is therefore good only until the ring
    // has gone once around.
    for (int i = 1; i < 4096; ++i) {
        EXPECT_NE(queue.AllocateJob(), first);
    }
    EXPECT_EQ(queue.AllocateJob(), first);
}

TEST(JobQueue, EmptyGroupHasCountZeroAndWaitReturnsAtOnce)
{
    JobQueue queue(1, 16);
    jobs::Job* group = queue.CreateGroup();
    // A group has no work of its own, so it starts at zero, while a job starts at one.
    EXPECT_EQ(group->mCount.load(), 0);
    EXPECT_EQ(group->mParent, nullptr);
    EXPECT_EQ(group->mOwner, &queue);
    // Neither wait has anything to finish: a group without children is already at zero, and null
    // is accepted as nothing to wait for.
    queue.Wait(group);
    queue.Wait(nullptr);
}

TEST(JobQueue, GroupWaitSeesEveryChildFinished)
{
    JobQueue queue(4, 256);
    std::atomic<int> ran{0};
    jobs::Job* group = queue.CreateGroup();
    for (int i = 0; i < 100; ++i) {
        // The jobs hold a reference to the local counter, so they must be finished before it goes
        // out of scope; the wait below sees to that.
        queue.AddChildJob(group, [&] { ++ran; });
    }
    queue.Wait(group);
    EXPECT_EQ(ran, 100);
    EXPECT_EQ(group->mCount.load(), 0);
}

TEST(JobQueue, SingleJobCountsOneUntilItHasRun)
{
    JobQueue queue(1, 16);
    std::atomic<bool> gate{false};
    // A plain bool on purpose: the worker writes it and this thread reads it only after Wait, so
    // the test also leans on Wait making the job's writes visible.
    bool ran = false;
    jobs::Job* job = queue.AddJob([&] {
        YieldUntil([&] { return gate.load(); });
        ran = true;
    });
    // The closed gate keeps the job from finishing, so the count is still one whether or not the
    // worker has picked it up.
    EXPECT_EQ(job->mCount.load(), 1);
    EXPECT_EQ(job->mParent, nullptr);
    gate = true;
    queue.Wait(job);
    EXPECT_TRUE(ran);
    EXPECT_EQ(job->mCount.load(), 0);
}

// The statistics panel's figures: the jobs queued since the start, and those not yet run to the end
// (waiting or running). Groups and helper batches are not jobs.
TEST(JobQueue, CountsTheJobsQueuedAndThoseNotYetRunToTheEnd)
{
    JobQueue queue(1, 16);
    std::atomic<bool> gate{false};
    std::latch started(1);
    jobs::Job* held = queue.AddJob([&] {
        started.count_down();
        YieldUntil([&] { return gate.load(); });
    });
    // The worker must hold the gated job before this thread waits on the group. Otherwise that
    // wait could pick up the gated job itself and spin on a gate that only this thread opens.
    started.wait();
    jobs::Job* group = queue.CreateGroup();
    queue.AddChildJob(group, [] {});
    queue.AddChildJob(group, [] {});
    // The only worker is held, so this thread does the batch alone. Neither figure below may move
    // because of it.
    queue.RunWithHelpers(1, [] {});
    // Three is the held job plus the two children; the group and the helper batch add nothing.
    EXPECT_EQ(queue.GetJobsQueued(), 3);
    EXPECT_EQ(queue.GetJobsPending(), 3);
    queue.Wait(group); // this thread runs the children: the worker is held
    // Only the held job is left: a job that is running still counts as pending.
    EXPECT_EQ(queue.GetJobsPending(), 1);
    gate = true;
    queue.Wait(held);
    EXPECT_EQ(queue.GetJobsQueued(), 3);
    EXPECT_EQ(queue.GetJobsPending(), 0);
}

TEST(JobQueue, ChildAddedAfterEarlierChildrenFinishedRaisesTheGroupAgain)
{
    JobQueue queue(1, 16);
    jobs::Job* group = queue.CreateGroup();
    queue.AddChildJob(group, [] {});
    queue.Wait(group);
    EXPECT_EQ(group->mCount.load(), 0);

    std::atomic<bool> gate{false};
    std::latch started(1);
    // The group is back at zero but can still be used: a new child raises it to one, and a later
    // Wait on the same record waits for that child.
    queue.AddChildJob(group, [&] {
        started.count_down();
        YieldUntil([&] { return gate.load(); });
    });
    started.wait();
    EXPECT_EQ(group->mCount.load(), 1);
    gate = true;
    queue.Wait(group);
    EXPECT_EQ(group->mCount.load(), 0);
}

TEST(JobQueue, NestedJobFinishesItsParentOnlyAfterBothHaveFinished)
{
    JobQueue queue(2, 16);
    jobs::Job* group = queue.CreateGroup();
    // The outer job may start before AddChildJob has returned its record here, so it first waits
    // for this pointer before adding a child to itself.
    std::atomic<jobs::Job*> parent{nullptr};
    // Both jobs must be running at the same time, which takes the two workers: this thread only
    // blocks on the latch and runs nothing.
    std::latch bothRunning(2);
    std::atomic<bool> releaseChild{false};
    std::atomic<bool> releaseParent{false};
    parent = queue.AddChildJob(group, [&] {
        YieldUntil([&] { return parent.load() != nullptr; });
        queue.AddChildJob(parent, [&] {
            bothRunning.count_down();
            YieldUntil([&] { return releaseChild.load(); });
        });
        bothRunning.count_down();
        YieldUntil([&] { return releaseParent.load(); });
    });
    bothRunning.wait();
    // The parent counts two, itself and its nested child. The group counts one, because only the
    // parent was added to it directly.
    EXPECT_EQ(parent.load()->mCount.load(), 2);
    EXPECT_EQ(group->mCount.load(), 1);

    // Letting the child end first takes the parent from 2 to 1, and the group must stay at 1. Only
    // when the parent's own work ends does its count reach zero and lower the group.
    releaseChild = true;
    YieldUntil([&] { return parent.load()->mCount.load() == 1; });
    EXPECT_EQ(group->mCount.load(), 1);

    releaseParent = true;
    queue.Wait(group);
    EXPECT_EQ(parent.load()->mCount.load(), 0);
}

TEST(JobQueue, JobWaitingOnBatchOfItsOwnOneWorkerQueueRunsTheBatchItself)
{
    // Kept on the heap so that it can be leaked if the batch hangs; 64 records are ample for the
    // 22 used: the first job, one outer group, four jobs, four inner groups and twelve inner jobs.
    auto queue = std::make_unique<JobQueue>(1, 64);
    std::atomic<int> ran{0};
    std::promise<void> finished;
    std::future<void> done = finished.get_future();
    // The jobs use this plain pointer, because releasing the unique_ptr after a hang sets it to
    // null while they may still be running.
    JobQueue* pool = queue.get();
    // Two levels: the outer job waits on a batch whose jobs wait on batches of their own.
    pool->AddJob([&] {
        jobs::Job* outer = pool->CreateGroup();
        for (int i = 0; i < 4; ++i) {
            pool->AddChildJob(outer, [&] {
                jobs::Job* inner = pool->CreateGroup();
                for (int k = 0; k < 3; ++k) {
                    pool->AddChildJob(inner, [&] { ++ran; });
                }
                // This wait happens on the only worker, so it has to run the inner jobs itself,
                // deeper on the same stack. Merely blocking would leave nobody to run them.
                pool->Wait(inner);
            });
        }
        pool->Wait(outer);
        finished.set_value();
    });
    // The main thread does not help here: only the one worker can finish the batches.
    ASSERT_TRUE(FinishesOrLeak(done, queue));
    // Four outer jobs with three inner ones each.
    EXPECT_EQ(ran, 12);
}

TEST(JobQueue, MainThreadWaitRunsQueuedJobsWhileTheWorkerIsBusy)
{
    JobQueue queue(1, 64);
    std::latch workerBusy(1);
    std::atomic<bool> gate{false};
    queue.AddJob([&] {
        workerBusy.count_down();
        YieldUntil([&] { return gate.load(); });
    });
    // Once the worker is inside the gated job, this thread can no longer pick that job up by
    // mistake in the wait below.
    workerBusy.wait();

    std::mutex mutex;
    std::vector<std::thread::id> ranOn;
    jobs::Job* group = queue.CreateGroup();
    for (int i = 0; i < 5; ++i) {
        queue.AddChildJob(group, [&] {
            std::lock_guard<std::mutex> lock(mutex);
            ranOn.push_back(std::this_thread::get_id());
        });
    }
    // The gate is still closed here, so the worker cannot take a child, and the wait can end only
    // if this thread runs all five.
    queue.Wait(group);
    gate = true;
    ASSERT_EQ(ranOn.size(), 5u);
    EXPECT_TRUE(std::all_of(ranOn.begin(), ranOn.end(),
                            [](std::thread::id id) { return id == std::this_thread::get_id(); }));
}

TEST(JobQueue, HelpersShareTheItemsOfABatchEachTakenOnce)
{
    JobQueue queue(4, 64);
    constexpr int kItems = 1000;
    std::vector<std::atomic<int>> taken(kItems);
    std::atomic<int> next{0};
    std::mutex mutex;
    std::vector<std::thread::id> callers;
    queue.RunWithHelpers(4, [&] {
        {
            std::lock_guard<std::mutex> lock(mutex);
            callers.push_back(std::this_thread::get_id());
        }
        // Each fetch_add claims one index for one caller, so no item is taken twice. A caller
        // stops at its first index past the end.
        for (int i = next.fetch_add(1); i < kItems; i = next.fetch_add(1)) {
            ++taken[static_cast<size_t>(i)];
        }
    });
    EXPECT_TRUE(std::all_of(taken.begin(), taken.end(), [](const std::atomic<int>& n) { return n == 1; }));
    // The calling thread's own call, and no more calls than helpers asked for besides.
    EXPECT_NE(std::find(callers.begin(), callers.end(), std::this_thread::get_id()), callers.end());
    // Four helpers and the calling thread make five at most. There may be fewer, since a helper
    // can come too late to find work.
    EXPECT_LE(callers.size(), 5u);
}

TEST(JobQueue, BatchDoesNotWaitForAHelperThatStartsAfterItsWorkIsDone)
{
    auto queue = std::make_unique<JobQueue>(1, 64);
    std::atomic<bool> gate{false};
    std::latch workerBusy(1);
    queue->AddJob([&] {
        workerBusy.count_down();
        YieldUntil([&] { return gate.load(); });
    });
    workerBusy.wait();
    std::promise<void> finished;
    std::future<void> done = finished.get_future();
    // Shared and captured by value, because a helper that starts late may still hold the work
    // after RunWithHelpers has returned.
    auto calls = std::make_shared<std::atomic<int>>(0);
    // The only worker is busy: the calling thread does the whole batch and returns without it.
    std::thread caller([&queue, calls, &finished] {
        queue->RunWithHelpers(1, [calls] { ++*calls; });
        finished.set_value();
    });
    const bool returned = done.wait_for(kHangLimit) == std::future_status::ready;
    // Opened before the join even when the time ran out: with the worker free again, a batch that
    // did wait for its helper can end, and the join does not hang as well.
    gate = true;
    caller.join();
    ASSERT_TRUE(returned);
    // The helper that runs now finds the batch closed and leaves its work uncalled.
    queue->StopAndWait();
    EXPECT_EQ(*calls, 1);
}

TEST(JobQueue, BatchWaitsForEveryHelperThatJoinedIt)
{
    JobQueue queue(3, 64);
    std::atomic<int> inside{0};
    std::atomic<int> finished{0};
    const std::thread::id caller = std::this_thread::get_id();
    queue.RunWithHelpers(3, [&] {
        // The calling thread's call returns as soon as a helper has joined; a helper's lasts a while.
        if (std::this_thread::get_id() == caller) {
            // Holding the calling thread back until a helper is inside rules out a run in which no
            // helper joined and there was nothing to wait for.
            YieldUntil([&] { return inside.load() > 0; });
            return;
        }
        ++inside;
        // Without this pause a batch that returned early might go unnoticed; with it, finished
        // would still be behind inside.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ++finished;
    });
    EXPECT_GE(inside.load(), 1);
    EXPECT_EQ(finished.load(), inside.load());
}

TEST(JobQueue, BatchWaitsForItsHelpersEvenWhenTheCallingThreadsCallThrows)
{
    JobQueue queue(2, 64);
    std::atomic<int> inside{0};
    std::atomic<int> finished{0};
    const std::thread::id caller = std::this_thread::get_id();
    // The helpers use locals of this test by reference, so the exception may leave RunWithHelpers
    // only after those that joined are done. Otherwise they would go on using variables whose
    // scope could have ended.
    EXPECT_THROW(queue.RunWithHelpers(2,
                                      [&] {
                                          if (std::this_thread::get_id() == caller) {
                                              YieldUntil([&] { return inside.load() > 0; });
                                              throw std::runtime_error("caller boom");
                                          }
                                          ++inside;
                                          std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                          ++finished;
                                      }),
                 std::runtime_error);
    // Equal counts show that no helper was still in its pause when the exception arrived here.
    EXPECT_EQ(finished.load(), inside.load());
}

// Sends the log to a temporary file for the length of a test. The process id in the name keeps
// test processes running side by side from sharing one file.
class JobQueueLog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mOld = Logger::GetFileName();
        mPath = std::filesystem::temp_directory_path() /
                ("tolvek_job_queue_" + std::to_string(::getpid()) + ".txt");
        Logger::SetFileName(mPath.string());
    }
    void TearDown() override
    {
        // The old name goes back first, so that the logger no longer points at the file when it is
        // removed.
        Logger::SetFileName(mOld);
        std::filesystem::remove(mPath);
    }

    std::filesystem::path mPath;
    std::string mOld;
};

TEST_F(JobQueueLog, ThrowingJobIsLoggedAndStillFinishesItsParent)
{
    JobQueue queue(1, 16);
    std::atomic<int> ran{0};
    testing::internal::CaptureStdout();
    // The error log drops a message equal to its last one; start from a message of our own.
    logger_error << std::string("JobQueueLog start\n");
    jobs::Job* group = queue.CreateGroup();
    queue.AddChildJob(group, [] { throw std::runtime_error("boom"); });
    // An int is not a std::exception and carries no message, so it has to end in the log line for
    // unknown exceptions.
    queue.AddChildJob(group, [] { throw 7; });
    // Calling an empty std::function throws std::bad_function_call, so this child fails like the
    // other two.
    queue.AddChildJob(group, std::function<void()>());
    queue.AddChildJob(group, [&] { ++ran; });
    // Returns only if the three failing children lower the group's count as well. The last child
    // also shows that jobs are still run after the failures.
    queue.Wait(group);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(group->mCount.load(), 0);
    EXPECT_EQ(ran, 1);
    EXPECT_NE(out.find("Error! job threw: boom\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Error! job threw an unknown exception\n"), std::string::npos) << out;
    EXPECT_NE(out.find("bad_function_call"), std::string::npos) << out;
}

TEST_F(JobQueueLog, HelperThatThrowsIsLoggedAndTheBatchStillReturns)
{
    JobQueue queue(2, 16);
    testing::internal::CaptureStdout();
    logger_error << std::string("JobQueueLog start\n");
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> helpers{0};
    queue.RunWithHelpers(2, [&] {
        if (std::this_thread::get_id() == caller) {
            // Waits for a helper, so that at least one joins and throws.
            YieldUntil([&] { return helpers.load() > 0; });
            return;
        }
        // Counted before the throw, since the calling thread is waiting for this number to rise.
        ++helpers;
        throw std::runtime_error("helper boom");
    });
    // Taken as soon as the batch has returned, so the helper's error has to be in the log by then.
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_GE(helpers.load(), 1);
    EXPECT_NE(out.find("Error! job threw: helper boom\n"), std::string::npos) << out;
}

TEST(JobQueue, HandingOutARecordStillInUseAsserts)
{
    // The threadsafe style starts the test program afresh for the dying part instead of only
    // forking a process that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // With two records, the group takes the first and its child the second, so the third
    // allocation comes back to the group while its count is one. The dup2 sends standard output to
    // standard error, where the death test looks for the message. If nothing asserts, the gate
    // opens, the block ends normally, and the test fails instead of hanging.
    EXPECT_DEATH(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            JobQueue queue(1, 2);
            std::atomic<bool> gate{false};
            jobs::Job* group = queue.CreateGroup();
            queue.AddChildJob(group, [&] { YieldUntil([&] { return gate.load(); }); });
            queue.AllocateJob(); // the group again, its child still running
            gate = true;
            queue.Wait(group);
        },
        "Assert failed: .* in .*job_queue.cpp at line [0-9]+");
}

TEST(JobQueue, StopAndWaitRunsEveryQueuedJobFirst)
{
    // The ring has room for 128 records, so the hundred jobs can all be queued without reusing
    // one.
    JobQueue queue(1, 128);
    std::atomic<int> ran{0};
    for (int i = 0; i < 100; ++i) {
        queue.AddJob([&] { ++ran; });
    }
    // No group or job is waited for here, so stopping has to finish the queue itself before the
    // count is read.
    queue.StopAndWait();
    EXPECT_EQ(ran, 100);
}

// The game's queues are process-wide and never destroyed: this test runs once per process.
TEST(JobQueue, GameQueuesExistOnlyAfterCreateJobQueues)
{
    EXPECT_EQ(GetJobPool(), nullptr);
    EXPECT_EQ(GetSecondaryJobPool(), nullptr);
    CreateJobQueues();
    ASSERT_NE(GetJobPool(), nullptr);
    ASSERT_NE(GetSecondaryJobPool(), nullptr);
    EXPECT_NE(GetJobPool(), GetSecondaryJobPool());
    // One thread fewer than the hardware count, kept within 1 and 64: a count of 8 gives 7, a
    // count of 1 still gives 1, and 1024 gives 64.
    const unsigned expected = std::clamp(HardwareThreadCount() - 1u, 1u, 64u);
    EXPECT_EQ(GetJobPool()->GetThreadCount(), expected);
    EXPECT_EQ(GetSecondaryJobPool()->GetThreadCount(), expected);

    std::atomic<int> ran{0};
    // Each queue is given work and waited on through its own pointer, once with a group and once
    // with a single job, to show that both really run jobs.
    jobs::Job* group = GetJobPool()->CreateGroup();
    GetJobPool()->AddChildJob(group, [&] { ++ran; });
    GetJobPool()->Wait(group);
    jobs::Job* single = GetSecondaryJobPool()->AddJob([&] { ++ran; });
    GetSecondaryJobPool()->Wait(single);
    EXPECT_EQ(ran, 2);
}
