/*
 * Measures a scope's seconds on the platform clock and passes them to one replaceable sink.
 */
#include "component_framework/profiler_scope.h"

#include "zoru/iplatform.h"

#include <atomic>

namespace {

std::atomic<ProfilerScopeSink> gProfilerScopeSink{nullptr};

double PlatformSeconds()
{
    return zoru::IPlatform::Instance()->GetTime();
}

} // namespace

void SimpleProfilerScope::Begin()
{
    mStartTime = PlatformSeconds();
}

void SimpleProfilerScope::End()
{
    // Taken before the sink is called, so the sink's own work is not counted.
    const double now = PlatformSeconds();
    ProfilerScopeSink sink = gProfilerScopeSink.load(std::memory_order_acquire);
    if (sink) {
        sink(*this, now - mStartTime);
    }
}

ProfilerScopeSink SetProfilerScopeSink(ProfilerScopeSink sink)
{
    // Returns the previous sink, so a caller can restore it.
    return gProfilerScopeSink.exchange(sink, std::memory_order_acq_rel);
}
