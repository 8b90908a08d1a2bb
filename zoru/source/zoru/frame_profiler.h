#pragma once
// The frame profiler: where every SimpleProfilerScope reports when it ends. It keeps two stores:
//
// - statistics per scope name in milliseconds (SimpleProfilerGlobal::TProfilerData), fed only by scopes
//   that end on a thread that counts as main: the main thread (MarkMainThread) and a thread that does
//   the main thread's work for a while (SetMainThreadFlag); read by the report writers and viewers on
//   the main thread;
// - per thread, the scopes that ended in the current frame (ProfilerEntry: start and end in seconds
//   from the frame start, the name pointer, the nesting depth). BeginFrame empties them; when a capture
//   was requested it first copies them into the snapshot, which then holds the whole previous frame.
//
// Nothing is recorded per thread before the first BeginFrame; statistics are kept from the start.
//
// Threads: two threads may count as main at once, so the statistics are written and read under their
// own lock (LockStatistics for a reader that walks them). The capture flag and the snapshot belong to
// the main thread. A thread record is written by its own thread without a lock, and BeginFrame empties
// every record on the main thread without one: a scope opened on a worker has to end before the next
// frame starts. Only a thread's first record is made under the registration lock.

#include "utils/math/statistics_helper.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct SimpleProfilerGlobal
{
    // The running statistics of one scope name, in milliseconds. Minimum and maximum start as the base
    // statistics do, so a record that only saw 0 has both at 0.
    class TProfilerData : public kuvo::math::CStatisticsHelper<double>
    {
    public:
        static constexpr int kHistorySize = 30;

        // Writes the value into the ring of the last 30 values, then the statistics step; returns the
        // average so far.
        double Add(const double& value) override;
        double GetAverage() const { return mCount == 0 ? 0.0 : mTotal / static_cast<double>(mCount); }
        const std::array<double, kHistorySize>& GetHistory() const { return mHistory; }
        // The ring slot the next value goes to.
        int32_t GetHistoryPosition() const { return mHistoryPosition; }

        // 0xRRGGBB of the last scope that gave one; 0: none.
        int32_t mColor = 0;

    private:
        std::array<double, kHistorySize> mHistory{};
        int32_t mHistoryPosition = 0;
    };

    // The record of the name in the frame profiler's statistics, made on first use (main thread).
    static TProfilerData& GetData(const std::string& name);
};

// One scope that ended in the current frame.
struct ProfilerEntry
{
    // Seconds from the frame start to the scope's begin and end.
    double start = 0.0;
    double end = 0.0;
    // The scope's name, not copied: scope names live as long as the program.
    const char* name = nullptr;
    // 1 for an outermost scope, 2 inside it, and so on.
    uint8_t depth = 0;
};

// The scopes of one thread. Written by its thread; never freed while the program runs.
struct ProfilerThreadRecord
{
    // Scopes open on the thread now.
    uint8_t depth = 0;
    // In the order the scopes ended: an inner scope before the scope around it.
    std::vector<ProfilerEntry> entries;
};

class FrameProfiler
{
public:
    FrameProfiler(const FrameProfiler&) = delete;
    FrameProfiler& operator=(const FrameProfiler&) = delete;

    // Once per frame on the main thread, before the systems update: snapshot when requested, empty
    // every thread record, note the frame start, start recording.
    void BeginFrame();
    // The calling thread's record, made and numbered on its first call; null before the first frame.
    ProfilerThreadRecord* GetThreadRecord();
    // The statistics of the name, made empty on first use (main thread).
    SimpleProfilerGlobal::TProfilerData& GetProfilerData(std::string_view name);
    // One value of a scope that ended on a thread counting as main; a colour of 0 keeps the last one.
    void AddToStatistics(std::string_view name, double milliseconds, int32_t color);
    // Held by a reader while it walks the statistics: a marked thread may add to them meanwhile.
    std::unique_lock<std::mutex> LockStatistics() { return std::unique_lock<std::mutex>(mStatisticsLock); }

    void SetMainThread(std::thread::id id) { mMainThread.store(id, std::memory_order_relaxed); }
    // The main thread, or a thread whose main-thread flag is set.
    bool IsMainThread() const;
    double GetFrameStart() const { return mFrameStart.load(std::memory_order_relaxed); }
    bool IsRecording() const { return mRecording.load(std::memory_order_acquire); }

    // Every name's statistics in byte-wise name order (main thread).
    const std::map<std::string, std::unique_ptr<SimpleProfilerGlobal::TProfilerData>, std::less<>>&
    GetStatistics() const
    {
        return mStatistics;
    }
    // The entries of the frame before the BeginFrame that followed the last request, by thread number.
    const std::vector<std::vector<ProfilerEntry>>& GetSnapshot() const { return mSnapshot; }
    // Threads that hold a record, by thread number.
    size_t GetThreadCount();

    // Set by a viewer; the next BeginFrame takes the snapshot and clears it.
    bool mCaptureRequested = false;

private:
    // Only GetFrameProfiler makes one: the threads' record slots belong to that one.
    FrameProfiler() = default;
    friend FrameProfiler& GetFrameProfiler();
    // Under the statistics lock.
    SimpleProfilerGlobal::TProfilerData& FindOrMakeData(std::string_view name);

    std::map<std::string, std::unique_ptr<SimpleProfilerGlobal::TProfilerData>, std::less<>> mStatistics;
    std::mutex mStatisticsLock;
    std::atomic<std::thread::id> mMainThread{};
    std::atomic<double> mFrameStart{0.0};
    // Guards the making of a thread's record and its number.
    std::mutex mRegistration;
    std::vector<ProfilerThreadRecord*> mThreadRecords;
    std::vector<std::vector<ProfilerEntry>> mSnapshot;
    std::atomic<bool> mRecording{false};
};

// The one profiler of the process, made on first use and kept for the whole run.
FrameProfiler& GetFrameProfiler();
// The program entry calls this once on the main thread: its scopes feed the statistics.
void MarkMainThread();
// Whether the calling thread counts as main besides the main thread itself: a thread that does the main
// thread's work for a while sets it, so that its scopes feed the statistics as the main thread's do.
void SetMainThreadFlag(bool is_main);
