#pragma once
// grid::PathFindingGrid: the coarse copy of the cell world that route searches and line-of-sight tests
// walk. Owned by the grid world; one per world.
//
// Chunks are found through a table of 65,536 pointers indexed by the chunk coordinates modulo 256. The
// table changes only on the main thread while no search worker runs (WaitForJobs first): chunks are
// inserted when the cell world finishes a load and freed at the flush after their release mark.
//
// The search worker itself is run by the game layer (the search jobs need the creatures' logics); the
// grid keeps its handle so that the cell world can wait for it before it changes the table or the
// nodes. The cell world's frame update ends the worker in any case, so that its routes reach the
// creatures at the same frame on any machine.

#include "grid/path_finding/path_finding_node.h"
#include "grid/path_finding/path_finding_node_handle.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class GridChunk;
class GridChunkMap;
class JobQueue;

namespace jobs {
struct Job;
}

namespace grid {

class ICell;

// A straight walk over the nodes (FindPath). mode 0 stops at the first node with the test bit (SOLID
// with test_solid, else FULL), 1 at the first without it, 2 counts solid and liquid nodes until the
// first other one, 3 never stops and colours the nodes. With mark, every node passed by a mode-0 or 1
// walk without stopping gets marked_frame = frame + 1.
struct PathFindingRay
{
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;
    bool test_solid = true;
    int32_t mode = 0;
    bool mark = false;
};

struct PathFindingRayResult
{
    int32_t kind = 2;
    PathFindingNode* stop_node = nullptr;
    int32_t stop_x = 0; // pixels
    int32_t stop_y = 0;
    bool reached_end = true;
    int32_t solid_count = 0;
    int32_t liquid_count = 0;
};

// The cell byte of a cell (0 for none): dangers of the material (fire also while it burns hot), solid
// and liquid ground.
uint8_t ComputePathFindingCellByte(ICell* cell);

// The node chunk of a loaded cell chunk whose top-left cell is (x, y): every cell byte and node flag
// from the cells (worker thread of the chunk load).
std::unique_ptr<PathFindingNodeChunk> BuildPathFindingNodeChunk(const GridChunk& cells, int32_t x, int32_t y,
                                                                int32_t frame);

class PathFindingGrid
{
public:
    // The debug overlay covers a quarter of the virtual resolution (one texel per node).
    PathFindingGrid(int32_t virtual_width = 427, int32_t virtual_height = 242);
    // Waits for the worker and frees every chunk.
    ~PathFindingGrid();
    PathFindingGrid(const PathFindingGrid&) = delete;
    PathFindingGrid& operator=(const PathFindingGrid&) = delete;

    static int32_t TableIndex(int32_t x, int32_t y) { return ((y >> 9) & 0xFF) * 256 + ((x >> 9) & 0xFF); }

    // [SECTION] Lookups (null where no chunk is loaded)
    PathFindingNodeChunk* FindChunk(int32_t x, int32_t y) const;
    PathFindingNode* GetNodeAt(int32_t x, int32_t y) const;
    // Also writes the handle (node index -1 without a chunk).
    PathFindingNode* GetNodeIndexAt(int32_t x, int32_t y, PathFindingNodeHandle& handle) const;
    // Worker only: marks the chunk touched.
    PathFindingNode* GetNodeAndTouchChunk(int32_t x, int32_t y);
    PathFindingNode* Resolve(const PathFindingNodeHandle& handle) const;
    PathFindingNode* Above(const PathFindingNode* node) const { return Step(node, 0, -1); }
    PathFindingNode* Below(const PathFindingNode* node) const { return Step(node, 0, 1); }
    PathFindingNode* Left(const PathFindingNode* node) const { return Step(node, -1, 0); }
    PathFindingNode* Right(const PathFindingNode* node) const { return Step(node, 1, 0); }
    // Appends the nodes at the offsets -(extent - 2) .. extent - 2 (steps of 4, both axes) around (x, y)
    // that exist; the list is emptied first when clear is set.
    void GatherPathFindingNodesAround(int32_t x, int32_t y, int32_t extent,
                                      std::vector<PathFindingNode*>& out, bool clear) const;
    int32_t GetChunkCount() const { return mChunkCount; }

    // [SECTION] Line walks
    PathFindingRayResult FindPath(const PathFindingRay& ray, int32_t frame = 0) const;

    // [SECTION] Chunk lifecycle (main thread, no search running)
    // Stores the chunk in its empty entry; an occupied entry keeps its chunk (its release mark cleared)
    // and the new one is dropped.
    void InsertChunk(std::unique_ptr<PathFindingNodeChunk> chunk);
    void MarkChunkForRelease(int32_t x, int32_t y);
    // Clears the touched marks and frees the chunks still marked for release.
    void FlushChunkLists();
    // The cell bytes and node flags of [x0, x1) x [y0, y1) (rounded to nodes toward zero) from the cells.
    // False (logged "pf_chunk == NULL") when the rectangle's chunk is missing.
    bool RefreshRect(const GridChunkMap& cells, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    // One refresh job per rectangle on the pool (or here without one), waited for.
    struct CellRect
    {
        int32_t x = 0;
        int32_t y = 0;
        int32_t w = 0;
        int32_t h = 0;
    };
    void RefreshAreas(const GridChunkMap& cells, const std::vector<CellRect>& rects, JobQueue* pool);
    // The seconds every RefreshAreas so far took together (benchmarks read them).
    double GetRefreshSeconds() const { return mRefreshSeconds; }
    // The bytes of the node chunks held and of the chunk table.
    int64_t GetAllocatedBytes() const;

    // [SECTION] The distance field (worker)
    // One step around the centre that the pass began with: one chunk from its next row, at most 65 rows.
    void AdvanceDistanceField(int32_t camera_x, int32_t camera_y);
    // Clearances of the whole chunk at once (tests, benchmarks).
    void ComputeChunkClearance(PathFindingNodeChunk& chunk);
    bool mDistanceFieldEnabled = true;

    // [SECTION] The search worker
    // Starts the function on the pool (or runs it here without one) and keeps its handle.
    void StartWorker(JobQueue* pool, std::function<void()> work);
    // Returns once the worker has ended; a no-op without one.
    void WaitForJobs();
    bool IsWorkerRunning() const { return mRunningJob != nullptr; }
    int32_t mJobsPending = 0;
    double mLastWaitMs = 0.0;
    // The jump simulation's one-entry cache; cleared at the start of every worker run.
    int32_t mLastLookupX = 0;
    int32_t mLastLookupY = 0;
    PathFindingNode* mLastLookupNode = nullptr;

    // [SECTION] Debug overlay
    int32_t GetDebugWidth() const { return mDebugWidth; }
    int32_t GetDebugHeight() const { return mDebugHeight; }
    std::vector<uint32_t>& GetDebugPixels() { return mDebugPixels; }
    void SetVirtualResolution(int32_t virtual_width, int32_t virtual_height);
    // Fills the debug pixels with the nodes whose top-left cell is (x, y) onward, one texel per node.
    void PaintDebugPixels(int32_t x, int32_t y);
    int32_t mDebugPixelsEnabled = 1;

private:
    PathFindingNode* Step(const PathFindingNode* node, int32_t dx, int32_t dy) const;
    PathFindingNodeChunk* TouchChunk(PathFindingNodeChunk* chunk);
    bool StepDistanceChunk(PathFindingNodeChunk* chunk);
    void FillClearanceWindow(const PathFindingNodeChunk& chunk);
    void ComputeClearanceRows(PathFindingNodeChunk& chunk, int32_t row0, int32_t row1);

    std::vector<PathFindingNodeChunk*> mTable;
    std::vector<PathFindingNodeChunk**> mReleaseList;
    std::vector<PathFindingNodeChunk*> mTouchedList;
    int32_t mChunkCount = 0;
    double mRefreshSeconds = 0.0;

    struct Cursor
    {
        int32_t x = 0;
        int32_t y = 0;
        int32_t row = 0;
        int32_t state = 0; // 0 new pass, 1..4 the four chunks around the centre
        bool finished = true;
    };
    Cursor mCursor;
    std::vector<uint8_t> mClearanceWindow; // 134 x 134, made on first use

    JobQueue* mWorkerPool = nullptr;
    jobs::Job* mRunningJob = nullptr;
    std::shared_ptr<std::atomic<bool>> mWorkerDone;

    int32_t mDebugWidth = 0;
    int32_t mDebugHeight = 0;
    std::vector<uint32_t> mDebugPixels;
};

} // namespace grid
