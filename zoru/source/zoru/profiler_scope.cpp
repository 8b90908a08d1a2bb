#include "zoru/profiler_scope.h"

#include "zoru/frame_profiler.h"
#include "zoru/iplatform.h"

#include <string_view>

void SimpleProfilerScope::Begin()
{
    mStartTime = zoru::IPlatform::Instance()->GetTime();
    if (ProfilerThreadRecord* record = GetFrameProfiler().GetThreadRecord()) {
        std::lock_guard<std::mutex> guard(record->lock);
        ++record->depth;
    }
}

void SimpleProfilerScope::End()
{
    const double now = zoru::IPlatform::Instance()->GetTime();
    FrameProfiler& profiler = GetFrameProfiler();
    if (profiler.IsMainThread() && mName) {
        SimpleProfilerGlobal::TProfilerData& data = profiler.GetProfilerData(std::string_view(mName));
        data.Add((now - mStartTime) * 1000.0);
        if (mColor != 0) {
            data.mColor = mColor;
        }
    }
    ProfilerThreadRecord* record = profiler.GetThreadRecord();
    if (!record) {
        return;
    }
    std::lock_guard<std::mutex> guard(record->lock);
    const double frame_start = record->frame_start;
    if (mName) {
        record->entries.push_back({mStartTime - frame_start, now - frame_start, mName, record->depth});
    }
    // A frame start in between (or an End without Begin, as at destruction) leaves no level to close.
    if (record->depth > 0) {
        --record->depth;
    }
}
