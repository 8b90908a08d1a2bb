// The frame profiler: statistics of main-thread scopes, per-thread entries of the current frame and the
// snapshot on request.
//
// The profiler is one per process and keeps its records, so the tests read what they added: fresh
// names, and the entries of the calling thread's record.

#include "zoru/frame_profiler.h"
#include "zoru/iplatform.h"
#include "zoru/profiler_scope.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

// A platform whose clock the test sets; installed for the life of the object.
class ClockPlatform final : public zoru::IPlatform
{
public:
    // Puts this clock in as the process-wide platform and keeps what SetInstance returned; the
    // destructor hands it back, so objects of this type must end in reverse order of their
    // creation.
    ClockPlatform() : mPrevious(zoru::IPlatform::SetInstance(this)) {}
    ~ClockPlatform() override { zoru::IPlatform::SetInstance(mPrevious); }
    void StartMainLoop() override {}
    zoru::IGraphics* GetGraphics() override { return nullptr; }
    void* GetAuxiliaryDevice() override { return nullptr; }
    zoru::FileSystem* GetFileSystem() override { return nullptr; }
    zoru::Mouse* GetMouse() override { return nullptr; }
    std::string GetKeyName(int /*keycode*/) override { return ""; }
    double GetTime() override { return mTime.load(); }

    // In seconds: a scope of 0.25 here shows as 250.0 in the statistics. Atomic, so a test may set
    // it while another thread calls GetTime.
    std::atomic<double> mTime{0.0};

private:
    zoru::IPlatform* mPrevious;
};

class FrameProfilerTest : public ::testing::Test
{
protected:
    // Runs after the members below are built, so the test clock is already installed. Without the
    // mark, scopes on this thread would add entries but no statistics.
    FrameProfilerTest() { MarkMainThread(); }

    // A scope from t0 to t1 on the platform clock.
    void RunScope(SimpleProfilerScope& scope, double t0, double t1)
    {
        // The clock has to be set before each call, since the duration comes from its value at
        // Begin and at End: 10.75 and 11.0 give 250 ms.
        mPlatform.mTime = t0;
        scope.Begin();
        mPlatform.mTime = t1;
        scope.End();
    }

    // Declared ahead of mProfiler so that the test clock is in place before GetFrameProfiler is
    // called.
    ClockPlatform mPlatform;
    FrameProfiler& mProfiler = GetFrameProfiler();
};

} // namespace

namespace {

// What the profiler keeps before the first frame of the process: statistics only. The failures it
// finds, on standard error.
int FailuresBeforeTheFirstFrame()
{
    // Counted and returned as the exit code of the process, where 0 means that every check held.
    int failures = 0;
    const auto check = [&failures](bool holds, const char* what) {
        if (!holds) {
            std::fprintf(stderr, "failed: %s\n", what);
            ++failures;
        }
    };
    MarkMainThread();
    ClockPlatform platform;
    FrameProfiler& profiler = GetFrameProfiler();
    check(!profiler.IsRecording(), "not recording before the first frame");
    SimpleProfilerScope scope{"before first frame"};
    platform.mTime = 1.0;
    scope.Begin();
    platform.mTime = 1.004;
    scope.End();
    // Uses the same name as the main thread's scope, so a value added by the worker would raise
    // the count below to 2.
    std::thread worker([] {
        SimpleProfilerScope on_worker{"before first frame"};
        on_worker.Begin();
        on_worker.End();
    });
    worker.join();
    check(profiler.GetThreadRecord() == nullptr, "no thread record");
    check(profiler.GetThreadCount() == 0u, "no thread counted");
    const SimpleProfilerGlobal::TProfilerData& data = SimpleProfilerGlobal::GetData("before first frame");
    check(data.GetCount() == 1u, "one value, the main thread's");
    // The clock difference 1.004 - 1.0 isn't exact in binary, hence the tolerance.
    check(std::abs(data.GetLast() - 4.0) < 1e-9, "the main thread's 4 ms");
    return failures;
}

} // namespace

// Recording starts with the first frame and lasts for the process, so this runs in a process of its
// own: the thread-safe death-test style starts the test program anew for the statement.
TEST(FrameProfilerDeathTest, BeforeTheFirstFrameOnlyStatisticsAreKept)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(FailuresBeforeTheFirstFrame()), ::testing::ExitedWithCode(0), "");
}

TEST(ProfilerData, StatisticsAndTheRingOfTheLastThirtyValues)
{
    // Zero is a value like others: after it alone, both extremes are 0.
    SimpleProfilerGlobal::TProfilerData zero_only;
    zero_only.Add(0.0);
    EXPECT_EQ(zero_only.GetMinimum(), 0.0);
    EXPECT_EQ(zero_only.GetMaximum(), 0.0);

    SimpleProfilerGlobal::TProfilerData data;
    EXPECT_EQ(data.GetAverage(), 0.0);
    double average = 0.0;
    // One value more than the ring holds. The 31st wraps round to slot 0 and replaces the 1, the
    // next position becomes 1, and slots 1 to 29 still hold 2 to 30.
    for (int v = 1; v <= 31; ++v) {
        average = data.Add(v);
    }
    EXPECT_EQ(data.GetHistoryPosition(), 1);
    EXPECT_EQ(data.GetHistory()[0], 31.0);
    for (int i = 1; i < SimpleProfilerGlobal::TProfilerData::kHistorySize; ++i) {
        EXPECT_EQ(data.GetHistory()[i], i + 1.0) << i;
    }
    // The average covers all values, not just the ring: 496 / 31 = 16, while the last thirty would
    // give 495 / 30 = 16.5. The minimum likewise stays 1 although that value has left the ring.
    EXPECT_EQ(average, 16.0);
    EXPECT_EQ(data.GetAverage(), 16.0);
    EXPECT_EQ(data.GetMinimum(), 1.0);
    EXPECT_EQ(data.GetMaximum(), 31.0);
}

TEST_F(FrameProfilerTest, NestedScopesRecordTheInnerEntryFirstAtDepthTwo)
{
    static const char* kOuter = "nested outer";
    static const char* kInner = "nested inner";
    SimpleProfilerScope outer{kOuter, 0.0, 0x102030};
    SimpleProfilerScope inner{kInner};
    // BeginFrame takes this time as the frame's zero, and entries are stored in seconds from it:
    // 10.75 becomes 0.75.
    mPlatform.mTime = 10.0;
    mProfiler.BeginFrame();
    mPlatform.mTime = 10.5;
    outer.Begin();
    RunScope(inner, 10.75, 11.0);
    mPlatform.mTime = 11.5;
    outer.End();

    ProfilerThreadRecord* record = mProfiler.GetThreadRecord();
    ASSERT_NE(record, nullptr);
    // An entry is added when its scope ends, so the inner one comes first. Its depth counts the
    // open scopes including itself.
    ASSERT_EQ(record->entries.size(), 2u);
    EXPECT_EQ(record->entries[0].name, kInner);
    EXPECT_EQ(record->entries[0].depth, 2);
    EXPECT_DOUBLE_EQ(record->entries[0].start, 0.75);
    EXPECT_DOUBLE_EQ(record->entries[0].end, 1.0);
    EXPECT_EQ(record->entries[1].name, kOuter);
    EXPECT_EQ(record->entries[1].depth, 1);
    EXPECT_DOUBLE_EQ(record->entries[1].start, 0.5);
    EXPECT_DOUBLE_EQ(record->entries[1].end, 1.5);
    EXPECT_EQ(record->depth, 0);
    // Statistics are in milliseconds, and the outer scope's 1000 include the inner scope's 250.
    EXPECT_DOUBLE_EQ(SimpleProfilerGlobal::GetData(kOuter).GetLast(), 1000.0);
    EXPECT_EQ(SimpleProfilerGlobal::GetData(kOuter).mColor, 0x102030);
    EXPECT_DOUBLE_EQ(SimpleProfilerGlobal::GetData(kInner).GetLast(), 250.0);

    // The next frame starts empty.
    mProfiler.BeginFrame();
    EXPECT_TRUE(record->entries.empty());
}

TEST_F(FrameProfilerTest, WorkerScopesAddEntriesButNoStatistics)
{
    static const char* kName = "worker only";
    mProfiler.BeginFrame();
    // Taken as a base because earlier tests in the same process may have added thread records.
    const size_t threads_before = mProfiler.GetThreadCount();
    std::vector<ProfilerEntry> seen;
    std::thread worker([&seen] {
        SimpleProfilerScope scope{kName};
        scope.Begin();
        scope.End();
        // GetThreadRecord gives the calling thread's record, so the entries must be copied out on
        // the worker itself.
        seen = GetFrameProfiler().GetThreadRecord()->entries;
    });
    worker.join();

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, kName);
    EXPECT_EQ(seen[0].depth, 1);
    EXPECT_EQ(mProfiler.GetThreadCount(), threads_before + 1);
    EXPECT_EQ(mProfiler.GetStatistics().count(kName), 0u);

    // A capture has one entry per thread number, the worker's included.
    mProfiler.mCaptureRequested = true;
    mProfiler.BeginFrame();
    ASSERT_EQ(mProfiler.GetSnapshot().size(), threads_before + 1);
    ASSERT_EQ(mProfiler.GetSnapshot().back().size(), 1u);
    EXPECT_EQ(mProfiler.GetSnapshot().back()[0].name, kName);
}

TEST_F(FrameProfilerTest, SnapshotHoldsTheFrameOfTheRequestUntilTheNextRequest)
{
    static const char* kName = "captured";
    SimpleProfilerScope scope{kName};
    mProfiler.BeginFrame();
    RunScope(scope, 20.0, 20.25);
    ProfilerThreadRecord* record = mProfiler.GetThreadRecord();
    // Finds this thread's place in the snapshot by its single entry. If there is none, the result
    // is the snapshot's size, which the assertion below rejects before it is used as an index.
    const size_t mine = [&] {
        mProfiler.mCaptureRequested = true;
        mProfiler.BeginFrame();
        for (size_t i = 0; i < mProfiler.GetSnapshot().size(); ++i) {
            const auto& entries = mProfiler.GetSnapshot()[i];
            if (entries.size() == 1 && entries[0].name == kName) {
                return i;
            }
        }
        return mProfiler.GetSnapshot().size();
    }();
    ASSERT_LT(mine, mProfiler.GetSnapshot().size());
    EXPECT_FALSE(mProfiler.mCaptureRequested);
    EXPECT_TRUE(record->entries.empty());

    // Without a new request the snapshot keeps the old frame.
    RunScope(scope, 21.0, 21.5);
    RunScope(scope, 21.5, 22.0);
    mProfiler.BeginFrame();
    EXPECT_EQ(mProfiler.GetSnapshot()[mine].size(), 1u);
}

TEST_F(FrameProfilerTest, AScopeThatGoesAwayAddsNothingMore)
{
    static const char* kName = "goes away";
    mProfiler.BeginFrame();
    {
        // The inner block runs the scope's destructor before the checks; after End it must add
        // neither a value nor an entry.
        SimpleProfilerScope scope{kName};
        RunScope(scope, 40.0, 40.5);
    }
    EXPECT_EQ(SimpleProfilerGlobal::GetData(kName).GetCount(), 1u);
    EXPECT_EQ(mProfiler.GetThreadRecord()->entries.size(), 1u);
}

TEST_F(FrameProfilerTest, AThreadMarkedMainFeedsTheStatisticsBesideTheMainThreadUntilItsMarkIsCleared)
{
    static const char* kShared = "marked thread and main thread";
    static const char* kAfter = "marked thread after its mark";
    constexpr int kScopes = 100000;
    constexpr int kNamesEach = kScopes / 10;
    // Names new to the table on both threads at once, so that it grows while the other thread adds.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> made;
        for (int i = 0; i < 2 * kNamesEach; ++i) {
            made.push_back("marked thread name " + std::to_string(i));
        }
        return made;
    }();
    mProfiler.BeginFrame();
    std::atomic<bool> go{false};
    const auto run = [&go](int first_name) {
        // Both threads wait here, so that their loops overlap.
        while (!go.load()) {
        }
        for (int i = 0; i < kScopes; ++i) {
            SimpleProfilerScope scope{kShared};
            scope.Begin();
            scope.End();
            if (i % 10 == 0) {
                SimpleProfilerScope fresh{names[first_name + i / 10].c_str()};
                fresh.Begin();
                fresh.End();
            }
        }
    };
    std::thread marked([&run] {
        SetMainThreadFlag(true);
        run(0);
        // The scope that follows runs on the same thread without the mark, so its name must never
        // reach the table.
        SetMainThreadFlag(false);
        SimpleProfilerScope after{kAfter};
        after.Begin();
        after.End();
    });
    // Must come before the main thread's own call of run, which would otherwise spin forever.
    go = true;
    run(kNamesEach);
    marked.join();

    // Both threads add to this one name, so a lost update would leave the count below 200000.
    EXPECT_EQ(SimpleProfilerGlobal::GetData(kShared).GetCount(), 2u * kScopes);
    const std::unique_lock<std::mutex> lock = mProfiler.LockStatistics();
    size_t missing = 0;
    for (const std::string& name : names) {
        const auto found = mProfiler.GetStatistics().find(name);
        // The end test comes first, so a missing name is never dereferenced. A name counts as
        // missing too if its value was added twice.
        missing += found == mProfiler.GetStatistics().end() || found->second->GetCount() != 1u ? 1 : 0;
    }
    EXPECT_EQ(missing, 0u);
    EXPECT_EQ(mProfiler.GetStatistics().count(kAfter), 0u);
}

