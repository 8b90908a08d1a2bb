/*
 * Works out where chunk streaming should look and keeps the state that asynchronous chunk saves
 * share. The rectangle helpers turn a camera box into an aligned request, a look-ahead shift and a
 * range of chunks. The keep-alive list holds one entry per chunk, with the frame until which it
 * must stay. The save records must be waited for before the state goes away, which the destructor
 * does.
 */
#include "grid/streaming/world_streaming.h"

#include "utils/jobs/job_queue.h"

#include <algorithm>

namespace grid {

// [SECTION] Keep-alive list

void KeepAliveList::Keep(const ChunkCoord& key, int32_t expiry_frame)
{
    const auto same = [&](const KeepAliveEntry& entry) {
        return entry.key.x == key.x && entry.key.y == key.y;
    };
    const auto found = std::find_if(mEntries.begin(), mEntries.end(), same);
    if (found != mEntries.end()) {
        // Taking the later frame means a short request cannot cut a longer one: 900 followed by
        // 600 stays 900.
        found->expiry_frame = std::max(found->expiry_frame, expiry_frame);
    } else {
        mEntries.push_back({expiry_frame, key});
    }
    std::stable_sort(mEntries.begin(), mEntries.end(), [](const KeepAliveEntry& a, const KeepAliveEntry& b) {
        return a.expiry_frame > b.expiry_frame;
    });
}

bool KeepAliveList::IsKeptAlive(const ChunkCoord& key, int32_t frame) const
{
    return std::any_of(mEntries.begin(), mEntries.end(), [&](const KeepAliveEntry& entry) {
        return entry.key.x == key.x && entry.key.y == key.y && entry.expiry_frame > frame;
    });
}

void KeepAliveList::DropExpired(int32_t frame)
{
    std::erase_if(mEntries, [frame](const KeepAliveEntry& entry) { return entry.expiry_frame <= frame; });
}

// [SECTION] Streaming rectangles

IntRect AlignStreamingRect(const IntRect& camera)
{
    // Integer division truncates toward zero, which is the rounding asked for (-70 gives -64).
    const int32_t x = camera.x / kStreamingAlignment * kStreamingAlignment - kStreamingAlignment;
    const int32_t y = camera.y / kStreamingAlignment * kStreamingAlignment - kStreamingAlignment;
    // The extra two steps make up for the origin moved back by one: a camera at x 100, 320 wide,
    // gives x 0 and width 448, which covers 100 to 420.
    return {x, y, camera.w + 2 * kStreamingAlignment, camera.h + 2 * kStreamingAlignment};
}

IntPoint LookAheadShift(const IntRect& from, const IntRect& to)
{
    const auto shift = [](int32_t step) {
        // A step of 64 cells asks for 256 ahead; a step of 192 would ask for 768 and is held to
        // 512.
        return std::clamp(step * kStreamingLookAheadFactor, -kStreamingLookAheadLimit,
                          kStreamingLookAheadLimit);
    };
    return {shift(to.x - from.x), shift(to.y - from.y)};
}

ChunkBounds ChunkRangeOf(int32_t min_x, int32_t min_y, int32_t max_x, int32_t max_y, int32_t shift)
{
    // Shifting rounds down also below zero: with shift 9, cell -1 falls in chunk -1, where a
    // division would give 0.
    return {min_x >> shift, min_y >> shift, max_x >> shift, max_y >> shift};
}

} // namespace grid

// [SECTION] Streaming state

grid::GridWorldThreadImpl::ChunkStreaming::ChunkStreaming() : saves(std::make_shared<ChunkSaveRecord>()) {}

grid::GridWorldThreadImpl::ChunkStreaming::~ChunkStreaming()
{
    WaitForSaves();
}

void grid::GridWorldThreadImpl::ChunkStreaming::WaitForSaves()
{
    for (const SaveJob& job : save_jobs) {
        // While the flag reads false the job has not returned, so its pool record is still its own.
        if (!job.ended->load()) {
            job.queued->mOwner->Wait(job.queued);
        }
    }
    // Cleared after the loop, so a second call, such as the destructor's, finds nothing left to
    // wait for.
    save_jobs.clear();
}

void grid::GridWorldThreadImpl::ChunkStreaming::ForgetEndedSaves()
{
    std::erase_if(save_jobs, [](const SaveJob& job) { return job.ended->load(); });
}
