#pragma once
// SimpleProfilerScope: times one named stretch of work on the platform clock and reports it to the frame
// profiler (zoru/frame_profiler.h). Every system holds one named "class " + its component type's name
// and opens it in PreUpdate, closes it in PostUpdate. Scopes nest per thread.

#include <cstdint>

struct SimpleProfilerScope
{
    // Not owned; must live as long as the program, since recorded entries keep the pointer.
    const char* mName = nullptr;
    // Platform time in seconds at the last Begin; 0 before the first.
    double mStartTime = 0.0;
    // 0xRRGGBB given to the name's statistics when not 0.
    int32_t mColor = 0;

    // Notes the start and opens one more level on the thread's record.
    void Begin();
    // On the main thread adds the elapsed milliseconds to the name's statistics; while recording,
    // appends the entry to the thread's record and closes one level. mStartTime stays as it was.
    void End();
};
