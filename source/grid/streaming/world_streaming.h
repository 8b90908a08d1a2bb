#pragma once
// World streaming: which chunks are requested around the camera and other points of interest, which
// are kept alive for a while, and the state the chunk saving and loading shares (pending jobs, saved
// chunks, the hooks of the layers above the cell world).

#include "grid/core/grid_chunk_map.h"
#include "grid/core/igrid_world.h"
#include "grid/streaming/world_chunk_job.h"
#include "grid/update/grid_world_thread_impl.h"

#include <cstdint>
#include <memory>
#include <vector>

class JobQueue;

namespace grid {

// [SECTION] Tunables
// More loaded chunks than this is reported when a chunk is created; the unloading keeps to it.
constexpr int32_t STREAMING_CHUNK_TARGET = 25;
// Chunk saves run as jobs on the secondary pool (when the caller asks for asynchronous saving).
constexpr bool DEBUG_THREADED_WORLD_CREATION = true;
// Nothing is saved and nothing unloaded by saving.
constexpr bool DEBUG_STREAMING_DISABLE_SAVING = false;

// Camera rectangles are aligned to this many cells and grown by one step on each side.
constexpr int32_t kStreamingAlignment = 64;
// The look-ahead request moves the rectangle this many times the camera step, at most one chunk.
constexpr int32_t kStreamingLookAheadFactor = 4;
constexpr int32_t kStreamingLookAheadLimit = 512;
// The distant-body conversion runs when the streaming centre moved this far (cells) since the last run.
constexpr float kFarBodyDistance = 512.0f;
// The terrain's fixed surface level: a finished chunk whose centre lies below it is underground.
constexpr int32_t kTerrainSurfaceY = 225;
// Generated and loaded cells start this old (frames), so that they do not count as fresh.
constexpr int32_t kSettledCellAge = 10000;
// Width of the border band of a generated chunk that is decorated once its neighbours are known.
constexpr int32_t kEdgeBandWidth = 8;

// [SECTION] Hooks of the layers above
// Installed by the entity, rigid-body and game layers so that the cell world calls them without
// knowing their types. Every default does nothing.
class IChunkStreamingHooks
{
public:
    virtual ~IChunkStreamingHooks() = default;
    // The game's no-saving flag: while it is set no chunk is saved (and so none is unloaded).
    virtual bool IsSavingDisabled() { return false; }
    // A run that must come out the same every time (a playback) finishes every requested chunk at the
    // next frame instead of whenever its job happens to be done.
    virtual bool WaitsForChunks() { return false; }
    // The entities standing on an unloaded chunk leave with it and come back with it.
    virtual void SaveAreaEntities(const IntRect& /*rect*/) {}
    virtual void LoadAreaEntities(const IntRect& /*rect*/) {}
    // The entities standing on a chunk written while it stays loaded: their file, the entities kept.
    // False when it could not be written.
    virtual bool WriteAreaEntities(const IntRect& /*rect*/) { return true; }
    // The streaming centre moved far: bodies far from it may be turned into cells.
    virtual void ConvertDistantBodies(float /*value*/) {}
    // A finished chunk's tiled background image (generated or loaded), rows top to bottom at the chunk's
    // columns.
    virtual void AddBackgroundRect(const IntRect& /*chunk*/, float /*top*/, float /*bottom*/,
                                   const std::string& /*image*/)
    {
    }
};

// [SECTION] Keep-alive list
struct KeepAliveEntry
{
    int32_t expiry_frame = 0;
    ChunkCoord key;
};

// Chunks that may not be unloaded before their expiry frame, latest expiry first.
class KeepAliveList
{
public:
    // Extends (never shortens) the chunk's entry to the expiry frame, or adds one.
    void Keep(const ChunkCoord& key, int32_t expiry_frame);
    bool IsKeptAlive(const ChunkCoord& key, int32_t frame) const;
    // Drops the entries whose expiry frame has been reached.
    void DropExpired(int32_t frame);
    const std::vector<KeepAliveEntry>& Entries() const { return mEntries; }

private:
    std::vector<KeepAliveEntry> mEntries;
};

// [SECTION] Streaming rectangles
// The camera rectangle aligned to the streaming grid (toward zero) and grown by one step on each side.
IntRect AlignStreamingRect(const IntRect& camera);
// The look-ahead shift for a move from one aligned rectangle to the next: the step times 4, clamped.
IntPoint LookAheadShift(const IntRect& from, const IntRect& to);
// The chunks a box of world cells touches, both ends included (arithmetic shifts).
ChunkBounds ChunkRangeOf(int32_t min_x, int32_t min_y, int32_t max_x, int32_t max_y, int32_t shift);

} // namespace grid

// The chunk streaming state of one world, owned by its threaded update manager.
struct grid::GridWorldThreadImpl::ChunkStreaming
{
    ChunkStreaming();
    // Waits for the jobs and the writes that are still running.
    ~ChunkStreaming();

    // Returns once every asynchronous save started so far has ended.
    void WaitForSaves();
    // Removes the records of saves that have ended.
    void ForgetEndedSaves();

    struct SaveJob
    {
        jobs::Job* queued = nullptr;
        std::shared_ptr<std::atomic<bool>> ended;
    };

    PendingChunkJobs pending;
    std::shared_ptr<ChunkSaveRecord> saves;
    std::vector<SaveJob> save_jobs;
    KeepAliveList keep_alive;
    IChunkStreamingHooks default_hooks;
    IChunkStreamingHooks* hooks = &default_hooks;
    // The pool the chunk jobs and writes run on (the world's chunk pool); null: they run at once, here.
    JobQueue* pool = nullptr;
};
