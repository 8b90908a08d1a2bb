// The path-finding grid: chunk table, lookups, the chunk lifecycle, line walks and the worker handle.

#include "grid/path_finding/path_finding_grid.h"

#include "utils/jobs/job_queue.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace grid {

// [SECTION] Chunks

PathFindingNodeChunk::PathFindingNodeChunk(int32_t x, int32_t y) : origin_x(x), origin_y(y)
{
    for (int32_t i = 0; i < kPathChunkNodeCount; ++i) {
        PathFindingNode& node = nodes[i];
        node.index = static_cast<uint16_t>(i);
        const int32_t col = i % kPathChunkNodes;
        const int32_t row = i / kPathChunkNodes;
        // Interior nodes have all eight neighbours in this chunk, which is what lets Step move by
        // plain pointer arithmetic. With 128 nodes a side these are columns and rows 1 to 126; the
        // outer ring has to go through the chunk table.
        const bool interior =
            col >= 1 && col <= kPathChunkNodes - 2 && row >= 1 && row <= kPathChunkNodes - 2;
        node.search_flags.store(interior ? kPathInterior : 0, std::memory_order_relaxed);
    }
    std::fill(std::begin(cell_bytes), std::end(cell_bytes), 0);
}

PathFindingGrid::PathFindingGrid(int32_t virtual_width, int32_t virtual_height)
    : mTable(kPathChunkTableSize, nullptr)
{
    SetVirtualResolution(virtual_width, virtual_height);
}

PathFindingGrid::~PathFindingGrid()
{
    // The worker's job may still be reading or writing chunks, so it has to end before any of them
    // is deleted.
    WaitForJobs();
    for (PathFindingNodeChunk*& chunk : mTable) {
        delete chunk;
        chunk = nullptr;
    }
}

// Sizes the debug overlay at a quarter of the virtual resolution, fractions dropped: 1920 x 1080
// gives 480 x 270 pixels. The buffer is cleared on each call, and a negative product is clamped to
// an empty buffer.
void PathFindingGrid::SetVirtualResolution(int32_t virtual_width, int32_t virtual_height)
{
    mDebugWidth = static_cast<int32_t>(static_cast<float>(virtual_width) * 0.25f);
    mDebugHeight = static_cast<int32_t>(static_cast<float>(virtual_height) * 0.25f);
    mDebugPixels.assign(static_cast<size_t>(std::max(mDebugWidth * mDebugHeight, 0)), 0u);
}

// [SECTION] Lookups

PathFindingNodeChunk* PathFindingGrid::FindChunk(int32_t x, int32_t y) const
{
    // The mask below rounds down to a chunk origin for negative positions too: x = -1 gives
    // -kPathChunkSize, where a division would give 0.
    PathFindingNodeChunk* chunk = mTable[static_cast<size_t>(TableIndex(x, y))];
    // The table wraps every 256 chunks: a chunk elsewhere in the same entry holds no node here.
    if (!chunk || chunk->origin_x != (x & ~(kPathChunkSize - 1)) ||
        chunk->origin_y != (y & ~(kPathChunkSize - 1))) {
        return nullptr;
    }
    return chunk;
}

// Row-major index of the node that covers (x, y). The point must lie inside the chunk, as
// FindChunk ensures: then both differences are non-negative and the divisions round down.
static int32_t NodeIndexIn(const PathFindingNodeChunk& chunk, int32_t x, int32_t y)
{
    return ((y - chunk.origin_y) / kPathNodeSize) * kPathChunkNodes + (x - chunk.origin_x) / kPathNodeSize;
}

PathFindingNode* PathFindingGrid::GetNodeAt(int32_t x, int32_t y) const
{
    PathFindingNodeChunk* chunk = FindChunk(x, y);
    return chunk ? &chunk->nodes[NodeIndexIn(*chunk, x, y)] : nullptr;
}

PathFindingNode* PathFindingGrid::GetNodeIndexAt(int32_t x, int32_t y, PathFindingNodeHandle& handle) const
{
    // The chunk index is set even when the lookup fails; the node index of -1 is what makes
    // Resolve reject such a handle.
    handle.chunk_index = TableIndex(x, y);
    PathFindingNodeChunk* chunk = FindChunk(x, y);
    if (!chunk) {
        handle.node_index = -1;
        return nullptr;
    }
    const int32_t index = NodeIndexIn(*chunk, x, y);
    handle.node_index = static_cast<int16_t>(index);
    return &chunk->nodes[index];
}

// The touched flag keeps a chunk from being listed twice, and FlushChunkLists resets it. Null
// passes straight through, so a failed lookup can be handed in directly.
PathFindingNodeChunk* PathFindingGrid::TouchChunk(PathFindingNodeChunk* chunk)
{
    if (chunk && !chunk->touched) {
        chunk->touched = 1;
        mTouchedList.push_back(chunk);
    }
    return chunk;
}

PathFindingNode* PathFindingGrid::GetNodeAndTouchChunk(int32_t x, int32_t y)
{
    PathFindingNodeChunk* chunk = TouchChunk(FindChunk(x, y));
    return chunk ? &chunk->nodes[NodeIndexIn(*chunk, x, y)] : nullptr;
}

// A handle names a table entry, not a particular chunk, so it resolves to whatever chunk holds
// that entry now. Handles from failed lookups and from emptied entries give null.
PathFindingNode* PathFindingGrid::Resolve(const PathFindingNodeHandle& handle) const
{
    if (handle.node_index < 0 || handle.chunk_index < 0 || handle.chunk_index >= kPathChunkTableSize) {
        return nullptr;
    }
    PathFindingNodeChunk* chunk = mTable[static_cast<size_t>(handle.chunk_index)];
    return chunk ? &chunk->nodes[handle.node_index] : nullptr;
}

PathFindingNode* PathFindingGrid::Step(const PathFindingNode* node, int32_t dx, int32_t dy) const
{
    // The shortcut holds for dx and dy from -1 to 1 only. On an edge node it would go astray: from
    // column 127, dx = 1 would land in column 0 of the next row. The slower lookup crosses into
    // the neighbouring chunk, or gives null where none is loaded.
    if (node->HasSearch(kPathInterior)) {
        return const_cast<PathFindingNode*>(node + dx + dy * kPathChunkNodes);
    }
    return GetNodeAt(NodeX(node) + dx * kPathNodeSize, NodeY(node) + dy * kPathNodeSize);
}

void PathFindingGrid::GatherPathFindingNodesAround(int32_t x, int32_t y, int32_t extent,
                                                   std::vector<PathFindingNode*>& out, bool clear) const
{
    if (clear) {
        out.clear();
    }
    // The square is inset by 2 on each side: extent 10 covers offsets -8 to 8, extent 2 just the
    // centre, and anything smaller nothing. Unloaded positions are skipped, so the output can be
    // shorter than the square.
    for (int32_t i = -(extent - 2); i <= extent - 2; i += kPathNodeSize) {
        for (int32_t k = -(extent - 2); k <= extent - 2; k += kPathNodeSize) {
            if (PathFindingNode* node = GetNodeAt(x + i, y + k)) {
                out.push_back(node);
            }
        }
    }
}

// [SECTION] Chunk lifecycle

void PathFindingGrid::InsertChunk(std::unique_ptr<PathFindingNodeChunk> chunk)
{
    if (!chunk) {
        return;
    }
    PathFindingNodeChunk*& entry = mTable[static_cast<size_t>(TableIndex(chunk->origin_x, chunk->origin_y))];
    // An occupied entry keeps its chunk, and the new one is freed on return. Clearing the flag
    // cancels a pending release, because FlushChunkLists checks it again before deleting.
    if (entry) {
        entry->release = 0;
        return;
    }
    entry = chunk.release();
    mChunkCount += 1;
}

void PathFindingGrid::MarkChunkForRelease(int32_t x, int32_t y)
{
    PathFindingNodeChunk*& entry = mTable[static_cast<size_t>(TableIndex(x, y))];
    if (!entry || entry->release) {
        return;
    }
    entry->release = 1;
    // The list holds the address of the table entry so that the flush can null it; mTable must
    // therefore keep its storage while entries are listed. Until the flush, the chunk stays in
    // place and lookups still find it.
    mReleaseList.push_back(&entry);
}

void PathFindingGrid::FlushChunkLists()
{
    // Touched flags are reset before anything is deleted, since a chunk can be in both lists.
    for (PathFindingNodeChunk* chunk : mTouchedList) {
        chunk->touched = 0;
    }
    mTouchedList.clear();
    for (PathFindingNodeChunk** entry : mReleaseList) {
        // An entry marked, revived by InsertChunk and marked again is listed twice. The null check
        // makes the second visit harmless, and the flag check spares chunks that were revived.
        if (*entry && (*entry)->release) {
            delete *entry;
            *entry = nullptr;
            mChunkCount -= 1;
        }
    }
    mReleaseList.clear();
}

int64_t PathFindingGrid::GetAllocatedBytes() const
{
    return static_cast<int64_t>(mChunkCount) * static_cast<int64_t>(sizeof(PathFindingNodeChunk)) +
           static_cast<int64_t>(mTable.capacity() * sizeof(PathFindingNodeChunk*));
}

// [SECTION] Line walks

namespace {

// Holds references to the ray and the result, so it must not outlive the FindPath call that builds
// it.
struct WalkState
{
    const PathFindingRay& ray;
    PathFindingRayResult& result;
    int32_t frame = 0;
};

// One node of the walk; false ends it.
bool VisitWalkNode(const PathFindingGrid& grid, WalkState& walk, int32_t u, int32_t v)
{
    const int32_t px = u * kPathNodeSize;
    const int32_t py = v * kPathNodeSize;
    PathFindingNode* node = grid.GetNodeAt(px, py);
    PathFindingRayResult& result = walk.result;
    if (!node) {
        // A gap in the loaded world doesn't end the walk, but reached_end stays false from here
        // on. A later gap or hit overwrites the stop position.
        result.reached_end = false;
        result.stop_x = px;
        result.stop_y = py;
        return true;
    }
    const int32_t mode = walk.ray.mode;
    if (mode == 0 || mode == 1) {
        const bool has = node->HasTerrain(walk.ray.test_solid ? kPathSolid : kPathFull);
        // Mode 0 stops at the first node that has the terrain flag, mode 1 at the first that lacks
        // it: in mode 1, has = false equals (mode == 0) = false, so the walk ends.
        if (has == (mode == 0)) {
            result.stop_node = node;
            result.stop_x = px;
            result.stop_y = py;
            result.reached_end = false;
            return false;
        }
        if (walk.ray.mark) {
            // Only nodes the walk passes are marked, not the one that stops it. Frame 0 is stored
            // as 1, so readers must allow for the offset.
            node->marked_frame.store(walk.frame + 1, std::memory_order_relaxed);
        }
        return true;
    }
    if (mode == 3) {
        ExtrasOf(node).SetDebugColour(64);
    }
    // Solid is tested first, so a node with both flags counts as solid only. Mode 2 ends at the
    // first node that is neither.
    if (node->IsSolid()) {
        result.solid_count += 1;
    } else if (node->HasTerrain(kPathLiquid)) {
        result.liquid_count += 1;
    } else if (mode == 2) {
        return false;
    }
    return true;
}

} // namespace

PathFindingRayResult PathFindingGrid::FindPath(const PathFindingRay& ray, int32_t frame) const
{
    PathFindingRayResult result;
    PathFindingNode* start = GetNodeAt(ray.x0, ray.y0);
    PathFindingNode* end = GetNodeAt(ray.x1, ray.y1);
    if (!start || !end) {
        result.reached_end = false;
        return result;
    }
    // The walk runs one node above the given points: rays cast from feet look along the body. Node
    // positions are whole multiples of the node size, so the division is exact and the walk is the same
    // on both sides of x = 0.
    int32_t u = NodeX(start) / kPathNodeSize;
    int32_t v = NodeY(start) / kPathNodeSize - 1;
    const int32_t u1 = NodeX(end) / kPathNodeSize;
    const int32_t v1 = NodeY(end) / kPathNodeSize - 1;
    const int32_t du = u1 - u;
    const int32_t dv = v1 - v;
    // The longer axis advances by one node per step, so no step is skipped; a tie goes to x. The
    // references below alias u and v, so moving major and minor moves the walk itself.
    const bool major_y = std::abs(dv) > std::abs(du);
    int32_t& major = major_y ? v : u;
    int32_t& minor = major_y ? u : v;
    const int32_t major_end = major_y ? v1 : u1;
    const int32_t major_diff = major_y ? dv : du;
    const int32_t minor_diff = major_y ? du : dv;
    const int32_t major_step = major_diff >= 0 ? 1 : -1;
    const int32_t minor_step = minor_diff >= 0 ? 1 : -1;
    // The slope lies between 0 and 1. A zero major_diff means both differences are zero; the loop
    // then never runs, and the 1.0 merely avoids dividing by zero.
    const float slope =
        major_diff == 0 ? 1.0f : std::fabs(static_cast<float>(minor_diff) / static_cast<float>(major_diff));
    WalkState walk{ray, result, frame};
    float error = 0.0f;
    // With du = 5 and dv = 2 the slope is 0.4: the error reaches 0.8 on the second step and 0.6 on
    // the fourth, so v moves there and the walk ends exactly at (5, 2) from its start. The end
    // node itself is not visited.
    while (major != major_end) {
        if (!VisitWalkNode(*this, walk, u, v)) {
            break;
        }
        major += major_step;
        error += slope;
        if (error >= 0.5f) {
            minor += minor_step;
            error -= 1.0f;
        }
    }
    if (result.reached_end) {
        result.stop_node = end;
        result.stop_x = ray.x1;
        result.stop_y = ray.y1;
    }
    return result;
}

// [SECTION] The search worker

void PathFindingGrid::StartWorker(JobQueue* pool, std::function<void()> work)
{
    WaitForJobs();
    // Without a pool the work runs here and is finished on return; mRunningJob stays null, so
    // WaitForJobs has nothing to wait for.
    if (!pool) {
        work();
        return;
    }
    // The job and the grid share ownership of the flag, so it outlives whichever lets go first.
    // The release store pairs with the acquire load in WaitForJobs, making the job's writes
    // visible to the waiting thread.
    auto done = std::make_shared<std::atomic<bool>>(false);
    mWorkerDone = done;
    mWorkerPool = pool;
    mRunningJob = pool->AddJob([work = std::move(work), done] {
        work();
        done->store(true, std::memory_order_release);
    });
}

void PathFindingGrid::WaitForJobs()
{
    // With no job running, mLastWaitMs keeps the time of the last real wait.
    if (!mRunningJob) {
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    // The pool may hand the record to another job once ours has ended: the flag is what counts.
    mWorkerPool->Wait(mRunningJob);
    while (!mWorkerDone->load(std::memory_order_acquire)) {
        std::this_thread::yield();
    }
    mRunningJob = nullptr;
    mWorkerDone.reset();
    mLastWaitMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// [SECTION] Debug overlay

namespace {

constexpr uint32_t kDebugSolid = 0xFF808080u;  // grey
constexpr uint32_t kDebugLiquid = 0xFFFF6020u; // blue (ABGR)
constexpr uint32_t kDebugDanger = 0xFF2020FFu; // red
constexpr uint32_t kDebugMarked = 0xFF20FF20u; // green

// The first match wins: search or herd marks hide danger, danger hides solid, and solid hides
// liquid. Everything else gives 0.
uint32_t DebugColourOf(const PathFindingNode& node)
{
    if (node.HasSearch(kPathWork) || node.herd_id.load(std::memory_order_relaxed) >= 0) {
        return kDebugMarked;
    }
    if (node.Dangers() != 0) {
        return kDebugDanger;
    }
    if (node.IsSolid()) {
        return kDebugSolid;
    }
    return node.HasTerrain(kPathLiquid) ? kDebugLiquid : 0u;
}

} // namespace

// Paints one pixel per node, with (x, y) at pixel (0, 0). Unloaded positions become 0, so nothing
// from the previous paint remains.
void PathFindingGrid::PaintDebugPixels(int32_t x, int32_t y)
{
    for (int32_t j = 0; j < mDebugHeight; ++j) {
        for (int32_t i = 0; i < mDebugWidth; ++i) {
            const PathFindingNode* node = GetNodeAt(x + i * kPathNodeSize, y + j * kPathNodeSize);
            mDebugPixels[static_cast<size_t>(j * mDebugWidth + i)] = node ? DebugColourOf(*node) : 0u;
        }
    }
}

} // namespace grid
