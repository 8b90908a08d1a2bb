/*
 * Collects the timings of profiler scopes in two stores with separate locks: statistics by name,
 * and per-thread records that BeginFrame empties. A thread finds its record through a thread-local
 * pointer, so the registration lock is taken only when the record is made. Both the records and
 * the profiler are allocated once and never freed, which keeps these pointers valid during
 * shutdown.
 */
#include "zoru/frame_profiler.h"

#include "zoru/iplatform.h"

namespace {

// The calling thread's record; set on its first request while recording.
thread_local ProfilerThreadRecord* tThreadRecord = nullptr;
// Set by SetMainThreadFlag: the calling thread counts as main.
thread_local bool tCountsAsMain = false;

} // namespace

double SimpleProfilerGlobal::TProfilerData::Add(const double& value)
{
    mHistory[mHistoryPosition] = value;
    // Slots run from 0 to 29: after slot 29, (29 + 1) % 30 gives 0 and the oldest value is
    // overwritten next.
    mHistoryPosition = (mHistoryPosition + 1) % kHistorySize;
    return CStatisticsHelper<double>::Add(value);
}

SimpleProfilerGlobal::TProfilerData& SimpleProfilerGlobal::GetData(const std::string& name)
{
    return GetFrameProfiler().GetProfilerData(name);
}

SimpleProfilerGlobal::TProfilerData& FrameProfiler::FindOrMakeData(std::string_view name)
{
    // Looked up by view: scope names are longer than a short string, and a copy would allocate.
    auto found = mStatistics.find(name);
    if (found == mStatistics.end()) {
        found =
            mStatistics.emplace(std::string(name), std::make_unique<SimpleProfilerGlobal::TProfilerData>())
                .first;
    }
    // The map holds pointers, so this reference stays good when other names are added later.
    return *found->second;
}

SimpleProfilerGlobal::TProfilerData& FrameProfiler::GetProfilerData(std::string_view name)
{
    std::lock_guard<std::mutex> guard(mStatisticsLock);
    return FindOrMakeData(name);
}

void FrameProfiler::AddToStatistics(std::string_view name, double milliseconds, int32_t color)
{
    std::lock_guard<std::mutex> guard(mStatisticsLock);
    // Calls FindOrMakeData and not GetProfilerData, which would lock the same non-recursive mutex
    // a second time. For the same reason, a thread holding LockStatistics must not call either
    // public method.
    SimpleProfilerGlobal::TProfilerData& data = FindOrMakeData(name);
    data.Add(milliseconds);
    if (color != 0) {
        data.mColor = color;
    }
}

bool FrameProfiler::IsMainThread() const
{
    return tCountsAsMain || mMainThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

ProfilerThreadRecord* FrameProfiler::GetThreadRecord()
{
    if (!IsRecording()) {
        return nullptr;
    }
    if (tThreadRecord) {
        return tThreadRecord;
    }
    tThreadRecord = new ProfilerThreadRecord();
    std::lock_guard<std::mutex> guard(mRegistration);
    mThreadRecords.push_back(tThreadRecord);
    return tThreadRecord;
}

size_t FrameProfiler::GetThreadCount()
{
    std::lock_guard<std::mutex> guard(mRegistration);
    return mThreadRecords.size();
}

void FrameProfiler::BeginFrame()
{
    // The copy has to come before the loop below, which clears the entries it takes.
    if (mCaptureRequested) {
        mSnapshot.resize(mThreadRecords.size());
        for (size_t i = 0; i < mThreadRecords.size(); ++i) {
            mSnapshot[i] = mThreadRecords[i]->entries;
        }
        mCaptureRequested = false;
    }
    for (ProfilerThreadRecord* record : mThreadRecords) {
        record->entries.clear();
        record->depth = 0;
    }
    mFrameStart.store(zoru::IPlatform::Instance()->GetTime(), std::memory_order_relaxed);
    // Stored after the frame start, with release order: a thread that sees recording as true
    // through IsRecording also sees a frame start that has been set, not the initial 0.
    mRecording.store(true, std::memory_order_release);
}

FrameProfiler& GetFrameProfiler()
{
    // Never destroyed: worker threads may end scopes while the program shuts down.
    static FrameProfiler* profiler = new FrameProfiler();
    return *profiler;
}

void MarkMainThread()
{
    GetFrameProfiler().SetMainThread(std::this_thread::get_id());
}

void SetMainThreadFlag(bool is_main)
{
    tCountsAsMain = is_main;
}
