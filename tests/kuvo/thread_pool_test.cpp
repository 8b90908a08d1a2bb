/*
 * Exercises ThreadPool through its public calls: pushing work, stopping, resizing, clearing the
 * queue and running a callable on the calling thread. Tests that need busy workers hold them in a
 * callable that spins on an atomic gate, often confirm through a latch that it has started, change
 * the pool, and then open the gate. Callables write their results to atomics or under a mutex, and
 * the test reads them once a future, a latch or a joining stop shows that the work has ended.
 */
#include "utils/jobs/thread_pool.h"

#include <atomic>
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Counts, through its destructor, how many queued callables were destroyed (run or dropped).
struct DropCounter
{
    explicit DropCounter(std::atomic<int>& destroyed) : destroyed(destroyed) {}
    ~DropCounter() { ++destroyed; }
    // A reference, so the count lives on in the test after the last counter is gone; the atomic
    // must outlive every callable that owns a counter.
    std::atomic<int>& destroyed;
};

// Spins with yields until the predicate holds; the outcome never depends on timing.
template <typename Predicate> void YieldUntil(Predicate predicate)
{
    while (!predicate()) {
        std::this_thread::yield();
    }
}

} // namespace

TEST(ThreadPool, RunsEveryPushedCallableWithItsWorkerIndex)
{
    ThreadPool pool(3);
    EXPECT_EQ(pool.GetSize(), 3);
    // A multiset keeps duplicates, so its size counts runs: 60 callables on three workers give 60
    // entries, where a set would hold at most 3.
    std::mutex mutex;
    std::multiset<int> indices;
    std::vector<std::future<void>> handles;
    for (int i = 0; i < 60; ++i) {
        handles.push_back(pool.Push([&](int index) {
            std::lock_guard<std::mutex> lock(mutex);
            indices.insert(index);
        }));
    }
    // Once every get() has returned, no callable touches the indices any more, so they are read
    // below without the lock.
    for (auto& handle : handles) {
        handle.get();
    }
    EXPECT_EQ(indices.size(), 60u);
    // Only the range is checked, since one fast worker may take all the work and leave the other
    // indices out.
    EXPECT_GE(*indices.begin(), 0);
    EXPECT_LE(*indices.rbegin(), 2);
}

TEST(ThreadPool, PushCopiesRunsEachCopyOnceAcrossTheWorkers)
{
    ThreadPool pool(3);
    std::atomic<int> ran{0};
    std::latch done(40);
    pool.PushCopies(
        [&](int index) {
            EXPECT_GE(index, 0);
            ++ran;
            done.count_down();
        },
        40);
    // Queued before the wait and the joining stop, so a copy run by mistake would still report its
    // failure inside this test.
    pool.PushCopies([](int) { ADD_FAILURE() << "no copy of an empty batch runs"; }, 0);
    done.wait();
    // The latch opens at the fortieth run; joining the workers afterwards lets a surplus run show
    // up in the count as well.
    pool.Stop(true);
    EXPECT_EQ(ran, 40);
}

TEST(ThreadPool, HandleCarriesTheExceptionOfItsCallable)
{
    // With a single worker, the second callable can only run if the thread that met the exception
    // is still serving the queue.
    ThreadPool pool(1);
    std::future<void> handle = pool.Push([](int) { throw std::runtime_error("boom"); });
    EXPECT_THROW(handle.get(), std::runtime_error);
    // The worker survives and goes on taking work.
    std::future<void> next = pool.Push([](int) {});
    next.get();
}

TEST(ThreadPool, StopWithWaitRunsEverythingQueuedBeforeTheJoinReturns)
{
    ThreadPool pool(1);
    std::atomic<bool> gate{false};
    std::atomic<int> ran{0};
    // Keeps the only worker busy, so the 100 callables below pile up in the queue before the stop
    // is requested.
    pool.Push([&](int) { YieldUntil([&] { return gate.load(); }); });
    for (int i = 0; i < 100; ++i) {
        pool.Push([&](int) { ++ran; });
    }
    // Must come before the stop: Stop(true) joins the worker, which cannot leave its callable
    // while the gate is shut.
    gate = true;
    pool.Stop(true);
    EXPECT_EQ(ran, 100);
    EXPECT_EQ(pool.GetSize(), 0);
}

TEST(ThreadPool, StopWithoutWaitFinishesOnlyTheRunningCallable)
{
    ThreadPool pool(1);
    std::latch started(1);
    std::atomic<bool> gate{false};
    std::atomic<bool> blockerFinished{false};
    std::atomic<int> ran{0};
    std::atomic<int> destroyed{0};
    pool.Push([&](int) {
        started.count_down();
        YieldUntil([&] { return gate.load(); });
        blockerFinished = true;
    });
    // The blocker has to be running, not queued, when the stop clears the queue; otherwise it
    // could be dropped too and never set its flag.
    started.wait();
    for (int i = 0; i < 100; ++i) {
        // Copies of the callable share one counter, so moving or copying it inside the pool counts
        // nothing. The local pointer ends with each iteration, which leaves the queued callable as
        // the last owner.
        auto counter = std::make_shared<DropCounter>(destroyed);
        pool.Push([&ran, counter](int) { ++ran; });
    }
    // Stopping from this thread would deadlock: the stop waits for the running callable, and that
    // waits for the gate this thread opens.
    std::thread stopper([&] { pool.Stop(false); });
    // Every queued callable is destroyed unrun once the queue is cleared; only then let the
    // running one end, so the worker meets its stop flag.
    YieldUntil([&] { return destroyed.load() == 100; });
    gate = true;
    stopper.join();
    EXPECT_TRUE(blockerFinished);
    EXPECT_EQ(ran, 0);
}

TEST(ThreadPool, SecondStopWithWaitDoesNothingAndStopWithoutWaitStillClearsTheQueue)
{
    ThreadPool pool(2);
    pool.Stop(true);
    pool.Stop(true);
    std::atomic<int> destroyed{0};
    std::atomic<int> ran{0};
    auto counter = std::make_shared<DropCounter>(destroyed);
    pool.Push([&ran, counter](int) { ++ran; }); // no worker is left to take it
    // Gives up the test's own share, so the queued callable is the last owner: the count stays 0
    // while it is queued and becomes 1 when the queue is cleared.
    counter.reset();
    EXPECT_EQ(destroyed, 0);
    pool.Stop(false);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(ran, 0);
}

TEST(ThreadPool, ResizeAfterEitherStopDoesNothing)
{
    ThreadPool waited(2);
    waited.Stop(true);
    waited.Resize(3);
    EXPECT_EQ(waited.GetSize(), 0);

    ThreadPool dropped(2);
    dropped.Stop(false);
    dropped.Resize(3);
    EXPECT_EQ(dropped.GetSize(), 0);
}

TEST(ThreadPool, GrowingAddsWorkersWithTheNextIndices)
{
    ThreadPool pool(1);
    pool.Resize(3);
    EXPECT_EQ(pool.GetSize(), 3);
    // Three callables that each wait for the other two can only finish on three workers.
    std::latch together(3);
    std::mutex mutex;
    std::set<int> indices;
    std::vector<std::future<void>> handles;
    for (int i = 0; i < 3; ++i) {
        handles.push_back(pool.Push([&](int index) {
            {
                // The inner scope frees the mutex before the latch wait. Holding it there would
                // keep the other two callables from inserting, and all three would wait forever.
                std::lock_guard<std::mutex> lock(mutex);
                indices.insert(index);
            }
            together.arrive_and_wait();
        }));
    }
    for (auto& handle : handles) {
        handle.get();
    }
    EXPECT_EQ(indices, (std::set<int>{0, 1, 2}));
}

TEST(ThreadPool, ShrinkingLetsRemovedWorkersFinishTheirCallableAndLeave)
{
    ThreadPool pool(4);
    std::latch allBusy(4);
    std::atomic<bool> gate{false};
    std::atomic<int> finished{0};
    for (int i = 0; i < 4; ++i) {
        pool.Push([&](int) {
            allBusy.count_down();
            YieldUntil([&] { return gate.load(); });
            ++finished;
        });
    }
    // All four workers hold a callable from here on, so the two that Resize removes are certain to
    // be busy.
    allBusy.wait();
    pool.Resize(2);
    // The size drops at once, although the removed workers are still spinning in their callables.
    EXPECT_EQ(pool.GetSize(), 2);
    gate = true;
    // Later work runs on workers 0 and 1 only.
    std::mutex mutex;
    std::set<int> indices;
    std::vector<std::future<void>> handles;
    for (int i = 0; i < 40; ++i) {
        handles.push_back(pool.Push([&](int index) {
            std::lock_guard<std::mutex> lock(mutex);
            indices.insert(index);
        }));
    }
    for (auto& handle : handles) {
        handle.get();
    }
    // The handles above cover only the later work; this waits for the four blockers, including
    // those on the removed workers.
    YieldUntil([&] { return finished.load() == 4; });
    EXPECT_FALSE(indices.empty());
    EXPECT_TRUE(indices.count(2) == 0 && indices.count(3) == 0);
}

TEST(ThreadPool, IdleWorkersWaitAndRunOnePendingTakesWorkOnTheCallingThread)
{
    ThreadPool pool(2);
    YieldUntil([&] { return pool.GetWaitingCount() == 2; });
    EXPECT_FALSE(pool.RunOnePending());

    // Occupy both workers, then queue one more: the caller can run it itself.
    std::latch bothBusy(2);
    std::atomic<bool> gate{false};
    for (int i = 0; i < 2; ++i) {
        pool.Push([&](int) {
            bothBusy.count_down();
            YieldUntil([&] { return gate.load(); });
        });
    }
    // An idle worker could take the next callable first and leave RunOnePending with an empty
    // queue.
    bothBusy.wait();
    // Starts at 0, a real worker index, so the -1 below can only come from the callable having run
    // with the caller's index.
    int seenIndex = 0;
    pool.Push([&](int index) { seenIndex = index; });
    EXPECT_TRUE(pool.RunOnePending());
    EXPECT_EQ(seenIndex, -1);
    gate = true;
}

TEST(ThreadPool, ClearQueueDropsQueuedCallablesUnrun)
{
    ThreadPool pool(1);
    std::latch started(1);
    std::atomic<bool> gate{false};
    std::atomic<int> ran{0};
    pool.Push([&](int) {
        started.count_down();
        YieldUntil([&] { return gate.load(); });
    });
    // With the worker inside the blocker, none of the ten callables below can start before the
    // queue is cleared.
    started.wait();
    for (int i = 0; i < 10; ++i) {
        pool.Push([&](int) { ++ran; });
    }
    pool.ClearQueue();
    gate = true;
    // Joins the worker before the check, so a callable that survived the clearing would have run
    // and been counted.
    pool.Stop(true);
    EXPECT_EQ(ran, 0);
}
