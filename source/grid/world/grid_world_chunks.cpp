// The grid world's side of chunk streaming: requests, finishing on the main thread, keep-alive and
// saving everything.

#include "grid/streaming/world_chunk_job.h"
#include "grid/streaming/world_streaming.h"
#include "grid/update/grid_area_map.h"
#include "grid/world/grid_world.h"

#include "utils/logger/logger.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace grid {

namespace {

// The update areas pick the new chunk up: the dirty entry of the area of its top-left cell holds it.
void MarkChunkDirty(GridAreaMap& areas, const IntRect& rect)
{
    // The rect's far edges are exclusive while the box takes the last cell inside: x 512 with w
    // 512 gives max_x 1023, so the box stops short of the next chunk's first column.
    areas.MarkWorldDirtyBox(IntBox{rect.x, rect.y, rect.x + rect.w - 1, rect.y + rect.h - 1});
}

} // namespace

void GridWorld::RequestChunks(GridChunkMap* map, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!mProceduralTerrain) {
        return;
    }
    const ChunkBounds range = ChunkRangeOf(x, y, x + width, y + height, map->GetStore()->shift);
    for (int32_t cy = range.min_y; cy <= range.max_y; ++cy) {
        for (int32_t cx = range.min_x; cx <= range.max_x; ++cx) {
            RequestChunk(map, cx, cy);
        }
    }
}

// Takes chunk indices, not cells. A chunk that is already loaded or pending is left alone, so
// callers may ask for the same area again and again and still have one job per key.
void GridWorld::RequestChunk(GridChunkMap* map, int32_t chunk_x, int32_t chunk_y)
{
    GridWorldThreadImpl::ChunkStreaming& streaming = mThreadImpl->GetChunkStreaming();
    const int32_t size = map->GetChunkSize();
    if (!ChunkCoord::HasOwnKey(chunk_x, chunk_y)) {
        // Whatever carried the camera there, a chunk under another's key would be written over it.
        static std::atomic<bool> said{false};
        // The exchange lets one caller through for the whole run of the program, so a camera stuck
        // out there doesn't fill the log each time its rect changes.
        if (!said.exchange(true)) {
            logger_error << "Error - GridWorld: chunk (" << chunk_x << ", " << chunk_y
                         << ") lies beyond the world's reach; it and any others there are not made\n";
        }
        return;
    }
    const ChunkCoord key(chunk_x, chunk_y);
    // HasChunk works in cells, hence the multiplication; the pending list works in chunk keys.
    if (map->HasChunk(chunk_x * size, chunk_y * size) || streaming.pending.Contains(key)) {
        return;
    }
    auto job = std::make_unique<WorldChunkJob>();
    job->start_time = ChunkJobClock();
    job->game_world = mGameWorld;
    job->terrain = mProceduralTerrain;
    job->world = this;
    job->fill_existing = true;
    job->key = key;
    WorldChunkJob* added = streaming.pending.Add(std::move(job));
    // A job that could not be started is taken out again. Left in the list, it would make the
    // check above turn away later requests for this chunk.
    if (!mThreadImpl->IMPL_CreateNewChunk(map, added)) {
        streaming.pending.Remove(key);
    }
}

// Runs at the end of the frame step. mFinishedChunks holds the chunks finished by the latest call,
// as it is emptied on entry.
void GridWorld::ProcessFinishedChunks()
{
    // Read before the list is cleared: the tree retry below is told of chunks finished in the
    // previous call as well as in this one.
    const bool had_finished = !mFinishedChunks.empty();
    mFinishedChunks.clear();
    GridWorldThreadImpl::ChunkStreaming& streaming = mThreadImpl->GetChunkStreaming();
    streaming.ForgetEndedSaves();
    // A chunk whose save failed comes back from the image the save kept.
    for (const ChunkCoord& key : streaming.saves->TakeFailedSaves()) {
        // Asked for before the loop over the jobs, so the new job is already pending when that
        // loop runs.
        RequestChunk(&mChunkMap, key.x, key.y);
    }
    // The keys are gathered first and removed after the loop, because removing a job inside it
    // would pull the entry out from under the iteration.
    std::vector<ChunkCoord> finished;
    const bool wait = streaming.hooks->WaitsForChunks();
    for (auto& [packed, job] : streaming.pending.Jobs()) {
        if (wait) {
            WaitForChunkJob(*job);
        }
        // Jobs that are not done stay pending and are looked at again in the next call.
        if (job->done.load() != 1) {
            continue;
        }
        const double start = ChunkJobClock();
        job->wait_time = start - job->start_time;
        finished.push_back(job->key);
        mThreadImpl->IMPL_FinishChunk(&mChunkMap, job.get());
        job->finish_time = ChunkJobClock() - start;
        const IntRect rect{job->x, job->y, job->width, job->height};
        MarkChunkDirty(GetAreaMap(), rect);
        // The flag compares the chunk's middle row, not its top, with the surface: y 512 with h
        // 512 is judged by row 768.
        mFinishedChunks.push_back({rect, rect.y + rect.h / 2 > kTerrainSurfaceY});
    }
    for (const ChunkCoord& key : finished) {
        streaming.pending.Remove(key);
    }
    if (mProceduralTerrain) {
        mProceduralTerrain->RetryPendingTrees(this, had_finished || !finished.empty());
    }
}

// The size passed on is max minus min, so RequestChunks rebuilds the same corners and both loops
// cover the same chunks. With zero or fewer frames the area is requested but not kept alive.
void GridWorld::StreamArea(const IntBox& aabb, int32_t keep_alive_frames)
{
    RequestChunks(&mChunkMap, aabb.min_x, aabb.min_y, aabb.max_x - aabb.min_x, aabb.max_y - aabb.min_y);
    if (keep_alive_frames <= 0) {
        return;
    }
    const ChunkBounds range =
        ChunkRangeOf(aabb.min_x, aabb.min_y, aabb.max_x, aabb.max_y, mChunkMap.GetStore()->shift);
    for (int32_t cy = range.min_y; cy <= range.max_y; ++cy) {
        for (int32_t cx = range.min_x; cx <= range.max_x; ++cx) {
            KeepChunkAlive(cx, cy, keep_alive_frames);
        }
    }
}

// Works on the aligned rect, so camera moves that leave it unchanged request nothing and skip the
// far body check too.
void GridWorld::StreamAroundCamera(const IntRect& camera, bool run_far_body_check, float far_body_value)
{
    const IntRect rect = AlignStreamingRect(camera);
    const IntRect& old = mStreamingRect;
    if (rect.x == old.x && rect.y == old.y && rect.w == old.w && rect.h == old.h) {
        return;
    }
    RequestChunks(&mChunkMap, rect.x, rect.y, rect.w, rect.h);
    // old is a reference to mStreamingRect, so the shift has to be worked out before that member
    // is overwritten; afterwards both rects would be equal.
    const IntPoint shift = LookAheadShift(old, rect);
    RequestChunks(&mChunkMap, rect.x + shift.x, rect.y + shift.y, rect.w, rect.h);
    mStreamingRect = rect;
    if (!run_far_body_check) {
        return;
    }
    const float center_x = static_cast<float>(rect.x) + static_cast<float>(rect.w) * 0.5f;
    const float center_y = static_cast<float>(rect.y) + static_cast<float>(rect.h) * 0.5f;
    const float dx = center_x - mFarBodyCenterX;
    const float dy = center_y - mFarBodyCenterY;
    // Squared distances spare the root. The stored centre moves only when the conversion runs, so
    // many small camera steps add up until they pass the limit.
    if (dx * dx + dy * dy > kFarBodyDistance * kFarBodyDistance) {
        mFarBodyCenterX = center_x;
        mFarBodyCenterY = center_y;
        mThreadImpl->GetChunkStreaming().hooks->ConvertDistantBodies(far_body_value);
        mBodyHooks->ConvertFarBodies(rect);
    }
}

// The deadline is an absolute frame number: 60 frames asked for at frame 1000 give 1060.
void GridWorld::KeepChunkAlive(int32_t chunk_x, int32_t chunk_y, int32_t frames)
{
    mThreadImpl->GetChunkStreaming().keep_alive.Keep(ChunkCoord(chunk_x, chunk_y), GetFrameNum() + frames);
}

// One missing chunk makes the answer false, and a chunk that is merely pending counts as missing.
bool GridWorld::AreChunksLoaded(const IntBox& aabb) const
{
    const int32_t size = mChunkMap.GetChunkSize();
    const ChunkBounds range =
        ChunkRangeOf(aabb.min_x, aabb.min_y, aabb.max_x, aabb.max_y, mChunkMap.GetStore()->shift);
    for (int32_t cy = range.min_y; cy <= range.max_y; ++cy) {
        for (int32_t cx = range.min_x; cx <= range.max_x; ++cx) {
            if (!mChunkMap.HasChunk(cx * size, cy * size)) {
                return false;
            }
        }
    }
    return true;
}

void GridWorld::SaveAllChunks()
{
    // These bounds are in cells with an exclusive maximum, unlike the chunk indices that
    // ChunkRangeOf gives, so the loops step by the chunk size.
    const ChunkBounds bounds = mChunkMap.GetLoadedBounds();
    const int32_t size = mChunkMap.GetChunkSize();
    const int32_t shift = mChunkMap.GetStore()->shift;
    for (int32_t y = bounds.min_y; y < bounds.max_y; y += size) {
        for (int32_t x = bounds.min_x; x < bounds.max_x; x += size) {
            // The bounds form a rectangle around the loaded chunks, which may have gaps inside it.
            if (mChunkMap.HasChunk(x, y)) {
                // The shift turns cells into a chunk index: with a shift of 9, x 1024 becomes 2.
                mThreadImpl->IMPL_SaveWorldChunk(this, x >> shift, y >> shift, true);
            }
        }
    }
}

bool GridWorld::WriteAllChunksKeepingThem()
{
    const ChunkBounds bounds = mChunkMap.GetLoadedBounds();
    const int32_t size = mChunkMap.GetChunkSize();
    const int32_t shift = mChunkMap.GetStore()->shift;
    bool written = true;
    for (int32_t y = bounds.min_y; y < bounds.max_y; y += size) {
        for (int32_t x = bounds.min_x; x < bounds.max_x; x += size) {
            if (mChunkMap.HasChunk(x, y)) {
                // The call stands left of the && so that it runs even after an earlier failure;
                // the other way round, the first failed chunk would keep the rest from being
                // written.
                written = mThreadImpl->IMPL_WriteWorldChunkKeepingIt(this, x >> shift, y >> shift) && written;
            }
        }
    }
    return written;
}

} // namespace grid
