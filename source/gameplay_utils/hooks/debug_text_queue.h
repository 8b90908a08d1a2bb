#pragma once
// DebugTextQueue: debug texts (a marker with text at a world position) that systems write while their
// components update, possibly on several worker threads at once. Each thread appends to a list of its
// own, so writers never share a list or a lock; the main thread takes them all out after the pass, in
// an order that does not depend on which thread ran which entity, and hands them to the debug overlay.
//
// Nothing is queued while no overlay listens (IsListening false): the texts exist only to be drawn.

#include "utils/math/vector2.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct DebugText
{
    kuvo::math::CVector2<float> position;
    std::string text;
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    // Frames the marker stays; below 0 for ever.
    int32_t frames = 0;
    // The entity the text belongs to; orders the texts taken out.
    int32_t entity_id = 0;
};

// The debug overlay's side: receives every text taken out. Unset: nothing is queued.
void SetDebugTextSink(std::function<void(const DebugText&)> sink);
bool HasDebugTextSink();

class DebugTextQueue
{
public:
    DebugTextQueue();

    // Appends to the calling thread's own list.
    void Add(DebugText text);
    // Main thread, once no writer runs: every list emptied, ordered by entity id (stable within one
    // entity), and passed to the sink.
    void Flush();
    // The same, returned instead of passed on.
    std::vector<DebugText> TakeAll();

private:
    struct ThreadList
    {
        std::vector<DebugText> texts;
    };
    ThreadList& ListOfThisThread();

    // Distinguishes queues in the threads' own caches, also when one lives where an old one lived.
    uint64_t mId = 0;
    // Guards only the registration of a thread's list, once per thread and queue.
    std::mutex mListsMutex;
    std::vector<std::unique_ptr<ThreadList>> mLists;
};
