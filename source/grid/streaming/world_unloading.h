#pragma once
// Unloading the streamed world: at a set interval, while more chunks are loaded than the target, the
// loaded chunk farthest from the camera that nothing keeps alive is saved and freed, one per step. The
// interval halves while at least twice the target is loaded and returns to the frequency once no more
// than the target is.

#include "grid/core/grid_chunk_map.h"

#include <functional>
#include <optional>

namespace grid {

class GridWorld;
class KeepAliveList;

// The first chunk, scanning the map's chunk bounds row by row, with the largest squared distance to
// the camera's chunk that the list does not keep alive at the frame; the camera's own never qualifies.
std::optional<ChunkCoord> FindChunkToStreamAway(const GridChunkMap& map, int32_t camera_chunk_x,
                                                int32_t camera_chunk_y, const KeepAliveList& keep_alive,
                                                int32_t frame);

struct WorldUnloadingSettings
{
    bool enabled = true;
    double frequency = 1.0; // seconds between steps
    int32_t chunk_target = 25;
};

// What one step needs from the game around the world.
struct WorldUnloadingContext
{
    double now = 0.0; // platform time, seconds
    float camera_x = 0.0f;
    float camera_y = 0.0f;
    int32_t frame = 0;
    bool saving_allowed = true;
    // Runs on every step that passes the interval (the queued special backgrounds); may be empty.
    std::function<void()> place_backgrounds;
    // Runs before a chunk is freed (work that reads chunks must end first); may be empty.
    std::function<void()> before_unload;
};

class WorldUnloading
{
public:
    // One step; true when a chunk was saved and freed.
    bool Step(GridWorld& world, const WorldUnloadingSettings& settings, const WorldUnloadingContext& context);

    double mLastStepTime = 0.0;
    double mInterval = 0.0;
};

} // namespace grid
