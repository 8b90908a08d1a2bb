/*
 * Picks the loaded chunk to give up next and has it saved, at most one per call of Step. Step
 * first checks its own clock, then runs the caller's callbacks, and only then compares the chunk
 * count with the target. FindChunkToStreamAway makes the choice from the map and the keep-alive
 * list that the world's streaming state owns. The interval and last step time kept between calls
 * set the pace.
 */
#include "grid/streaming/world_unloading.h"

#include "grid/streaming/world_streaming.h"
#include "grid/world/grid_world.h"
#include "utils/logger/logger.h"

namespace grid {

std::optional<ChunkCoord> FindChunkToStreamAway(const GridChunkMap& map, int32_t camera_chunk_x,
                                                int32_t camera_chunk_y, const KeepAliveList& keep_alive,
                                                int32_t frame)
{
    const ChunkBounds bounds = map.GetLoadedBounds();
    const int32_t size = map.GetChunkSize();
    const int32_t shift = map.GetStore()->shift;
    std::optional<ChunkCoord> farthest;
    int64_t farthest_distance = 0;
    // The bounds are in cells with an exclusive end: with shift 9, -512 to 1024 scans chunks -1, 0
    // and 1. Places without a chunk inside them are skipped below.
    for (int32_t y = bounds.min_y >> shift; y < (bounds.max_y >> shift); ++y) {
        for (int32_t x = bounds.min_x >> shift; x < (bounds.max_x >> shift); ++x) {
            if (!map.FindChunk(x * size, y * size)) {
                continue;
            }
            const int64_t dx = int64_t{x} - camera_chunk_x;
            const int64_t dy = int64_t{y} - camera_chunk_y;
            const int64_t distance = dy * dy + dx * dx;
            const ChunkCoord key(x, y);
            // Starting from 0 with a strict comparison rules out the camera's own chunk and lets
            // the first of several equally far chunks win.
            if (distance > farthest_distance && !keep_alive.IsKeptAlive(key, frame)) {
                farthest = key;
                farthest_distance = distance;
            }
        }
    }
    return farthest;
}

bool WorldUnloading::Step(GridWorld& world, const WorldUnloadingSettings& settings,
                          const WorldUnloadingContext& context)
{
    if (!settings.enabled) {
        return false;
    }
    // The first step finds 0 here and takes the frequency from the settings.
    if (mInterval <= 0.0) {
        mInterval = settings.frequency;
    }
    if (mInterval > context.now - mLastStepTime) {
        return false;
    }
    GridChunkMap& map = *world.GetChunkMap();
    const int32_t loaded = static_cast<int32_t>(map.GetStore()->chunks.size());
    // The time is taken before the early returns below, so a step that unloads nothing still waits
    // a full interval before the next.
    mLastStepTime = context.now;
    if (context.place_backgrounds) {
        context.place_backgrounds();
    }
    if (!context.saving_allowed) {
        return false;
    }
    if (context.before_unload) {
        context.before_unload();
    }
    if (loaded <= settings.chunk_target) {
        mInterval = settings.frequency;
        return false;
    }
    // With a target of 25 and 50 chunks loaded, an interval of 1.0 goes to 0.5, then 0.25 on the
    // next such step.
    if (loaded >= 2 * settings.chunk_target) {
        mInterval *= 0.5;
    }
    KeepAliveList& keep_alive = world.GetThreadImpl()->GetChunkStreaming().keep_alive;
    keep_alive.DropExpired(context.frame);
    const int32_t shift = map.GetStore()->shift;
    const int32_t camera_chunk_x = static_cast<int32_t>(context.camera_x) >> shift;
    const int32_t camera_chunk_y = static_cast<int32_t>(context.camera_y) >> shift;
    const std::optional<ChunkCoord> chunk =
        FindChunkToStreamAway(map, camera_chunk_x, camera_chunk_y, keep_alive, context.frame);
    if (!chunk) {
        logger_warning << "Warning - streaming didn't find any chunks it could stream away...\n";
        return false;
    }
    world.GetThreadImpl()->IMPL_SaveWorldChunk(&world, chunk->x, chunk->y, true);
    return true;
}

} // namespace grid
