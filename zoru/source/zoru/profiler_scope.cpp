/*
 * Measures the time from Begin to End and reports it twice: as statistics by name, and as a
 * timeline entry on a thread that has a record.
 */
#include "zoru/profiler_scope.h"

#include "zoru/frame_profiler.h"
#include "zoru/iplatform.h"

#include <string_view>

void SimpleProfilerScope::Begin()
{
    mStartTime = zoru::IPlatform::Instance()->GetTime();
    if (ProfilerThreadRecord* record = GetFrameProfiler().GetThreadRecord()) {
        ++record->depth;
    }
}

void SimpleProfilerScope::End()
{
    // Read before any profiler work, so that work is not counted in the scope's time.
    const double now = zoru::IPlatform::Instance()->GetTime();
    FrameProfiler& profiler = GetFrameProfiler();
    if (profiler.IsMainThread() && mName) {
        profiler.AddToStatistics(std::string_view(mName), (now - mStartTime) * 1000.0, mColor);
    }
    ProfilerThreadRecord* record = profiler.GetThreadRecord();
    if (!record) {
        return;
    }
    // A scope that was never named has no text for the timeline to show.
    if (mName) {
        const double frame_start = profiler.GetFrameStart();
        record->entries.push_back({mStartTime - frame_start, now - frame_start, mName, record->depth});
    }
    // Lowered after the entry is stored, so the entry carries its own level.
    --record->depth;
}
