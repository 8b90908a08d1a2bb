#pragma once
// grid::GridWorldThreadImpl: picks, every frame, the 64 x 64 update areas that are simulated and runs
// them on the job pool in four checkerboard passes, so that no two neighbouring areas update at the
// same time and no cell needs a lock. It owns the areas, turns dirty marks into active areas, keeps
// to the per-frame area budget, wakes quiet parts of the world in turn, and after the passes replays
// what the areas queued. Called once per frame from the world's frame step, on the main thread.

#include "grid/core/igrid_world.h"
#include "grid/update/grid_area_map.h"

#include <cstdint>
#include <memory>
#include <vector>

class b2World;
class GridChunkMap;
class JobQueue;

// The tunables of the threaded update (read from the game's file), read every frame:
// GRID_MAX_UPDATES_PER_FRAME areas at most per frame; with GRID_FLEXIBLE_MAX_UPDATES that budget follows
// the platform's measured frame rate, down to GRID_MIN_UPDATES_PER_FRAME; USE_CUSTOM_THREADPOOL runs the
// areas as jobs; PHYSICS_FIX_SHELF_BUG runs the shelf waves before the passes.
extern int GRID_MAX_UPDATES_PER_FRAME;
extern int GRID_MIN_UPDATES_PER_FRAME;
extern bool GRID_FLEXIBLE_MAX_UPDATES;
extern bool USE_CUSTOM_THREADPOOL;
extern bool PHYSICS_FIX_SHELF_BUG;

namespace grid {

class GridWorld;
class GridWorldThreaded;

// A list whose count is kept apart from its vector; the vector grows by the rule below and never
// shrinks, so steady frames allocate nothing.
template <typename T> class CountedList
{
public:
    explicit CountedList(size_t capacity = 0) : items(capacity) {}

    void Append(const T& value)
    {
        if (count >= static_cast<int32_t>(items.size())) {
            Grow();
        }
        items[count++] = value;
    }
    // Whether the value is among the first `count` entries.
    bool Contains(const T& value) const
    {
        for (int32_t i = 0; i < count; ++i) {
            if (items[i] == value) {
                return true;
            }
        }
        return false;
    }
    void AppendUnique(const T& value)
    {
        if (!Contains(value)) {
            Append(value);
        }
    }
    // The last entry moves into the place of the removed one.
    void RemoveAt(int32_t index)
    {
        items[index] = items[count - 1];
        --count;
    }
    void Remove(const T& value)
    {
        for (int32_t i = 0; i < count; ++i) {
            if (items[i] == value) {
                RemoveAt(i);
                return;
            }
        }
    }
    T* begin() { return items.data(); }
    T* end() { return items.data() + count; }
    T& operator[](int32_t index) { return items[index]; }

    int32_t count = 0;
    std::vector<T> items;

private:
    void Grow()
    {
        size_t size = items.size() < 4 ? 4 : items.size() * 4 / 3;
        if (static_cast<size_t>(count) > size) {
            size = static_cast<size_t>(count) + 8;
        }
        if (size <= items.size()) {
            size = items.size() + 1;
        }
        items.resize(size);
    }
};

// The job pools a world runs on, handed in where the world is made (the application passes
// GetJobPool() and GetSecondaryJobPool()). A null pool means that work runs on the calling thread.
struct GridJobPools
{
    JobQueue* update = nullptr; // the area passes and the grid particles' motion
    JobQueue* chunks = nullptr; // chunk generation, loading and writing
};

struct UpdateRecord
{
    int32_t min_x = 0;
    int32_t min_y = 0;
    int32_t max_x = 0;
    int32_t max_y = 0;
    uint8_t mark = 0;
    uint8_t force = 0;
    IGridWorld* excluded = nullptr;
};

class GridWorldThreadImpl
{
public:
    explicit GridWorldThreadImpl(const GridJobPools& pools);
    ~GridWorldThreadImpl();

    GridWorldThreadImpl(const GridWorldThreadImpl&) = delete;
    GridWorldThreadImpl& operator=(const GridWorldThreadImpl&) = delete;

    // [SECTION] Areas and dirty marks
    GridWorldThreaded* GetOrCreateArea(int32_t ax, int32_t ay);
    GridWorldThreaded* FindArea(int32_t ax, int32_t ay);
    // The existing area holding the cell (x, y), or null; nothing is made.
    GridWorldThreaded* GetAreaAt(int32_t x, int32_t y);
    // Between these the areas of the active list carry a stamp, so that each mark that wakes an area
    // tells without a walk through the list whether the area is in it (the write-back of a thousand
    // bodies marks thousands). Nothing leaves the list meanwhile; an inner pair changes nothing.
    void BeginListing();
    void EndListing();
    // The area of the cell point (created) gets a full update and joins the active list.
    void ActivateAreaAt(const IntPoint& point);
    // Marks the areas under the box dirty; see the source for the outer world and the flags.
    void IMPL_AddUpdateAABB(const IntPoint& min, const IntPoint& max, int32_t mark, IGridWorld* excluded,
                            IGridWorld* outer, bool force, bool terrain);
    void AddUpdateAABB(float min_x, float min_y, float max_x, float max_y);
    void MarkChangedRect(const IntPoint& min, const IntPoint& max);
    void MarkTerrainDirty(const IntPoint& min, const IntPoint& max, bool drop_terrain, b2World* box2d_world);
    // What a body written back marks over its box, in one walk over the areas under it: with `wake`,
    // IMPL_AddUpdateAABB (mark 1) and MarkTerrainDirty (terrain kept); with `changed`, MarkChangedRect.
    void MarkBodyBox(const IntPoint& min, const IntPoint& max, bool wake, bool changed);
    // The chunk writer drops the areas of the box it unloads (min inclusive, max exclusive).
    void RemoveUpdateAreas(const IntBox& box);

    // [SECTION] The frame's update
    void Update(GridWorld* world);

    GridAreaMap* GetAreaMap() { return mAreaMap.get(); }
    int32_t GetBudget() const { return mBudget; }
    CountedList<GridWorldThreaded*>& GetActiveList() { return mActive; }
    CountedList<GridWorldThreaded*>& GetPostponedList() { return mPostponed; }
    // Of the last frame: the place in the active list of the area given the full update (-1: none ran),
    // and the order of the passes' parities.
    int32_t GetFullUpdatePick() const { return mFullUpdatePick; }
    const std::vector<IntPoint>& GetParities() const { return mParities; }

    // [SECTION] Chunk saving and loading
    // Streaming state (world_streaming.h): pending chunk jobs, saved chunks, keep-alive list, hooks.
    struct ChunkStreaming;
    ChunkStreaming& GetChunkStreaming();
    // Saves the world's chunk at chunk coordinates (chunk_x, chunk_y) and removes it from the world;
    // the chunk stays when it cannot be saved. Main thread.
    void IMPL_SaveWorldChunk(GridWorld* world, int32_t chunk_x, int32_t chunk_y, bool async);
    // Writes the chunk's file, its bodies' and its entities' now, and leaves all of them in the world.
    // False when a file could not be written. Main thread.
    bool IMPL_WriteWorldChunkKeepingIt(GridWorld* world, int32_t chunk_x, int32_t chunk_y);
    // Queues the job that produces the job's chunk; false (nothing queued) when the chunk exists.
    bool IMPL_CreateNewChunk(GridChunkMap* map, struct WorldChunkJob* job);
    // The job body: reads the chunk's saved image or file, or generates it. Worker thread.
    void IMPL_LoadWorldChunk(struct WorldChunkJob* job);
    // Registers a produced chunk and runs what a new chunk needs from the main thread.
    void IMPL_FinishChunk(GridChunkMap* map, struct WorldChunkJob* job);
    void IMPL_FinishChunkBodies(struct WorldChunkJob* job);
    std::shared_ptr<ChunkStreaming> mChunkStreaming;

private:
    // The area joins the active list unless it is in it; while a listing runs, the stamps tell that
    // without a walk through the list (every record asks for up to nine areas).
    void AppendActive(GridWorldThreaded* area);
    void ListRecords();
    void CollectRecords(GridWorld* world);
    void WakeUpNextArea(GridWorld* world);
    void FilterActiveAreas();
    void ApplyBudget(GridWorld* world);
    void DropAreas(GridWorld* world);
    void FreeStrayAreas(GridWorld* world);
    void RunShelfWaves(std::vector<GridWorldThreaded*>& shelf_areas);
    void RunPass(int32_t parity_x, int32_t parity_y, const std::vector<GridWorldThreaded*>& areas);
    // Explosions the frame's areas have queued so far (read between passes).
    int32_t CountQueuedExplosions();
    void PostPass(GridWorld* world);
    void RefreshPathFinding(GridWorld* world);

    CountedList<GridWorldThreaded*> mActive{128};
    CountedList<UpdateRecord> mRecords{128};
    CountedList<GridWorldThreaded*> mNext{128};
    CountedList<GridWorldThreaded*> mPostponed{128};
    std::unique_ptr<GridAreaMap> mAreaMap;
    int32_t mWakeUpIndex = 0;
    // Non-zero while a listing runs: the stamp that the areas of the active list carry then.
    uint32_t mListingStamp = 0;
    int32_t mListingDepth = 0;
    uint32_t mLastListingStamp = 0;

    // Kept between frames. They belong to this manager rather than to the process, so two worlds
    // (a test's and a benchmark's) never share a rotation or a budget.
    std::vector<IntPoint> mWakeUpOffsets;
    std::vector<IntPoint> mParities{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    int32_t mFullUpdatePick = -1;
    // The areas the passes run over, kept to spare an allocation per frame.
    std::vector<GridWorldThreaded*> mPassAreas;
    // The shelf waves' grids over the box of the active areas' keys (the area, blocked, running), which
    // only grow, and their list of entries.
    struct ShelfGrids
    {
        int32_t x0 = 0;
        int32_t y0 = 0;
        int32_t w = 0;
        int32_t h = 0;
        std::vector<GridWorldThreaded*> areas;
        std::vector<uint8_t> blocked;
        std::vector<uint8_t> running;
        std::vector<GridWorldThreaded*> entries;

        void Reset(CountedList<GridWorldThreaded*>& active);
        // The place of the key in the grids, -1 outside the box.
        int32_t Index(int32_t ax, int32_t ay) const;
    };
    ShelfGrids mShelf;
    // The areas the shelf waves ran, by address.
    std::vector<GridWorldThreaded*> mShelfAreas;
    int32_t mBudget = 128;
    double mLastBudgetTime = 0.0;
    GridJobPools mPools;
};

} // namespace grid
