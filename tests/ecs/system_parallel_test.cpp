// Parallel batches: every item exactly once on pools of one and of many workers, and a parallel system pass
// that gives the same result as a serial one.

#include "component_framework/parallel_for.h"
#include "component_framework/update_loop.h"
#include "system_probe_types.h"
#include "utils/jobs/job_queue.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

using ZEF::Entity;

namespace {

// Runs ParallelForAndWait over n items (every third null) and counts the calls per index.
std::vector<int> CallsPerIndex(JobQueue& pool, int n, uint32_t chunk_size)
{
    std::vector<int> storage(n);
    std::vector<int*> items(n);
    for (int i = 0; i < n; ++i) {
        // For n = 10 the items at 2, 5 and 8 are null. They still count: the tests expect 1 at
        // each index, so the batch has to hand null items to the body instead of skipping them.
        items[i] = i % 3 == 2 ? nullptr : &storage[i];
    }
    // Atomic so that an index run twice at the same moment by two workers shows up as 2; with
    // plain ints one of the calls could be lost.
    std::vector<std::atomic<int>> calls(n);
    std::atomic<bool> index_matches_item{true};
    ZEF::ParallelForAndWait<int>(
        pool, items,
        [&](int* item, uint32_t index) {
            calls[index].fetch_add(1);
            if (item != items[index]) {
                index_matches_item = false;
            }
        },
        "test batch", chunk_size);
    EXPECT_TRUE(index_matches_item.load());
    std::vector<int> result;
    for (std::atomic<int>& count : calls) {
        result.push_back(count.load());
    }
    return result;
}

} // namespace

TEST(SystemParallelFor, EveryItemOnceOnOneAndManyWorkers)
{
    for (unsigned workers : {1u, 7u}) {
        JobQueue pool(workers, 256);
        for (int n : {0, 1, 3, 10, 11, 1000}) {
            for (uint32_t chunk_size : {0u, 1u, 3u, 5u, 20u}) {
                SCOPED_TRACE(testing::Message()
                             << workers << " workers, " << n << " items, chunk " << chunk_size);
                // The zero test also guards the division. Of the 30 combinations this drops two,
                // 1000 items in chunks of 1 (1000 chunks) and of 3 (333); 1000 in chunks of 5
                // gives exactly 200 and still runs.
                if (chunk_size > 0 && n / static_cast<int>(chunk_size) > 200) {
                    continue; // more chunks than the pool's ring holds
                }
                EXPECT_EQ(CallsPerIndex(pool, n, chunk_size), std::vector<int>(n, 1));
            }
        }
    }
}

// The batch is started by a job that occupies the only worker, so nobody else can run its chunks.
// The wait inside ParallelForAndWait has to run them itself; if it merely blocked, this test would
// hang rather than fail.
TEST(SystemParallelFor, WaitsFromInsideAJobOfItsOwnOneWorkerPool)
{
    JobQueue pool(1, 256);
    std::atomic<int> done{0};
    jobs::Job* outer = pool.AddJob([&pool, &done] {
        EXPECT_EQ(CallsPerIndex(pool, 50, 0), std::vector<int>(50, 1));
        done = 1;
    });
    pool.Wait(outer);
    EXPECT_EQ(done.load(), 1);
}

// From outside the pool the caller only waits: with the one worker held by another job, the chunk
// stays queued for it instead of running on the calling thread.
TEST(SystemParallelFor, ACallerOutsideThePoolLeavesTheChunksToTheWorkers)
{
    JobQueue pool(1, 256);
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};
    jobs::Job* blocker = pool.AddJob([&started, &release] {
        started = true;
        while (!release.load()) {
            std::this_thread::yield();
        }
    });
    // The worker must be inside the blocker before the batch starts. Otherwise the blocker could
    // still be waiting in the queue, and the batch would not meet a busy worker.
    while (!started.load()) {
        std::this_thread::yield();
    }
    // Lets the worker go once the batch's chunk is queued behind the blocker (and a little after, so
    // that a caller that took queued jobs itself would have taken it).
    std::thread releaser([&pool, &release] {
        // The count of 2 is the blocker, still counted while it runs, plus the chunk. This has to
        // happen on a thread of its own because the test thread is stuck in ParallelForAndWait
        // until the blocker lets go.
        while (pool.GetJobsQueued() < 2) {
            std::this_thread::yield();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release = true;
    });
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<int> storage(4);
    std::vector<int*> items{&storage[0], &storage[1], &storage[2], &storage[3]};
    std::atomic<int> on_caller{0};
    std::atomic<int> calls{0};
    ZEF::ParallelForAndWait<int>(
        pool, items,
        [&](int*, uint32_t) {
            calls.fetch_add(1);
            if (std::this_thread::get_id() == caller) {
                on_caller.fetch_add(1);
            }
        },
        "test batch", 0);
    releaser.join();
    pool.Wait(blocker);
    // Shows that the zero below comes from the workers doing the job, not from a body that never
    // ran.
    EXPECT_EQ(calls.load(), 4);
    EXPECT_EQ(on_caller.load(), 0);
}

using SystemParallelUpdate = SystemFixture;

TEST_F(SystemParallelUpdate, ParallelPassMatchesSerialPassOnOneAndSevenWorkers)
{
    for (unsigned workers : {1u, 7u}) {
        SCOPED_TRACE(workers);
        JobQueue pool(workers, 256);
        CallLog log;
        ProbeSystem serial(mEvents, mManager.get(), &log);
        serial.mUpdateJobPool = &pool;
        serial.InitSelf();
        std::vector<Entity*> entities = Populate<SystemProbeComponent>(serial, 200);
        // Free and disabled slots among the live ones.
        for (int i = 0; i < 200; i += 7) {
            mManager->RemoveComponent(
                entities[i], mManager->GetFirstComponentIncludingDisabled<SystemProbeComponent>(entities[i]));
        }
        for (int i = 3; i < 200; i += 11) {
            // Entities 14, 91 and 168 fall in both loops and have already lost their component,
            // hence the null check. That leaves 29 removed, 15 disabled and 156 to update.
            if (auto* c = mManager->GetFirstComponentIncludingDisabled<SystemProbeComponent>(entities[i])) {
                c->SetEnabledRaw(false);
            }
        }
        auto values = [&] {
            std::vector<int> result;
            for (Entity* entity : entities) {
                auto* c = mManager->GetFirstComponentIncludingDisabled<SystemProbeComponent>(entity);
                // Values start at 0 and only grow, so -1 can stand for an entity without a
                // component.
                result.push_back(c ? c->value : -1);
            }
            return result;
        };
        serial.Update(0.1f);
        const std::vector<int> after_serial = values();
        const int serial_calls = serial.mUpdateCalls.load();

        serial.mParallel = true;
        serial.mUpdateCalls = 0;
        serial.Update(0.1f);
        const std::vector<int> after_parallel = values();

        EXPECT_EQ(serial.mUpdateCalls.load(), serial_calls);
        for (size_t i = 0; i < entities.size(); ++i) {
            // Both passes run on the same components. An updated one goes from 1 to 2, a disabled
            // one stays at 0 and a removed one at -1; an item skipped by the parallel pass would
            // show 1, and one updated twice 3.
            const int expected = after_serial[i] < 0 ? -1 : after_serial[i] * 2;
            EXPECT_EQ(after_parallel[i], expected) << "entity " << i;
        }
        // The parallel walk calls no PreLoop.
        EXPECT_EQ(log.back(), "post");
        EXPECT_EQ(std::count(log.begin(), log.end(), "preloop"), 1);
        // Both rounds share the fixture's entity manager, so entities left here would be walked
        // again in the seven-worker round. The system and its log are still alive to take the
        // removal events.
        for (Entity* entity : entities) {
            mManager->DestroyEntity(entity);
        }
        ZEF::FlushDeferredComponentDeletes();
    }
}

TEST_F(SystemParallelUpdate, ParallelWalkLeavesKilledEntitiesForALaterSerialWalk)
{
    JobQueue pool(3, 256);
    ProbeSystem system(mEvents, mManager.get(), nullptr);
    system.mUpdateJobPool = &pool;
    system.InitSelf();
    std::vector<Entity*> entities = Populate<SystemProbeComponent>(system, 10);
    // Kept as a number because the last pass destroys the entity, after which its pointer can't be
    // read.
    const int victim_id = entities[4]->mId;
    system.mOnUpdate = [victim = entities[4]](Entity* entity, SystemProbeComponent*) {
        if (entity == victim) {
            entity->Kill();
        }
    };
    system.mParallel = true;
    // An arbitrary value other than -1, so the check below proves that the parallel pass itself
    // resets the variable.
    gUpdatedEntityID = 12345;

    system.Update(0.1f);
    EXPECT_EQ(gUpdatedEntityID, -1);
    ASSERT_NE(mManager->GetEntity(victim_id), nullptr);
    EXPECT_EQ(mManager->GetEntity(victim_id)->mKillState, 1);

    system.mParallel = false;
    // Without the hook nothing kills the entity again: the serial pass destroys it on the strength
    // of the kill state left by the parallel one.
    system.mOnUpdate = nullptr;
    system.Update(0.1f);
    EXPECT_EQ(mManager->GetEntity(victim_id), nullptr);
}
