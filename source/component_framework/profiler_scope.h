#pragma once
// SimpleProfilerScope: times one named stretch of work on the platform clock. Every system holds one named
// after its component type and opens it in PreUpdate, closes it in PostUpdate. Ending a scope hands the
// elapsed time to the scope sink, where the frame profiler collects it; without a sink the time is dropped.

#include <cstdint>

struct SimpleProfilerScope
{
    // Not owned; must outlive every report of the scope.
    const char* mName = nullptr;
    // Platform time in seconds at the last Begin; 0 before the first.
    double mStartTime = 0.0;
    // Handed on with each report when not 0.
    int32_t mUserValue = 0;

    // Ending once more when the record goes away: a system adds one last sample when it is destroyed.
    ~SimpleProfilerScope() { End(); }

    void Begin();
    // Reads the clock first, then reports now - mStartTime; mStartTime stays as it was.
    void End();
};

// Receives every ended scope with its elapsed seconds, on the thread that ended it.
using ProfilerScopeSink = void (*)(const SimpleProfilerScope& scope, double elapsed_seconds);
// Installs the sink (null: none); returns the previous one.
ProfilerScopeSink SetProfilerScopeSink(ProfilerScopeSink sink);
