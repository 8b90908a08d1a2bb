// The distance field: every node's clearance, the ring of its 7 x 7 window that holds the nearest solid
// node, computed on the search worker for the four chunks around the camera, a slice per frame.

#include "grid/path_finding/path_finding_grid.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace grid {

namespace {

constexpr int32_t kMargin = 3;                                 // half the window, in nodes
constexpr int32_t kWindowSide = kPathChunkNodes + 2 * kMargin; // 134
constexpr int32_t kRowsPerStep = 65;

struct RingOffset
{
    int8_t dx;
    int8_t dy;
    uint8_t clearance;
};

// The clearance a solid node at (dx, dy) gives; kOpenClearance for the corners (3, 3), which no ring holds.
uint8_t RingClearance(int32_t dx, int32_t dy)
{
    const int32_t ax = std::abs(dx);
    const int32_t ay = std::abs(dy);
    const int32_t m = std::max(ax, ay);
    if (m <= 1) {
        return 0;
    }
    if (m == 2) {
        return ax == 2 && ay == 2 ? 2 : 1;
    }
    if (ax <= 1 || ay <= 1) {
        return 2;
    }
    return ax == 3 && ay == 3 ? kOpenClearance : 3;
}

// The window's offsets, nearest ring first, so that the first solid node found decides.
const std::vector<RingOffset>& RingOffsets()
{
    static const std::vector<RingOffset> offsets = [] {
        std::vector<RingOffset> list;
        for (int32_t dy = -kMargin; dy <= kMargin; ++dy) {
            for (int32_t dx = -kMargin; dx <= kMargin; ++dx) {
                const uint8_t c = RingClearance(dx, dy);
                if (c != kOpenClearance) {
                    list.push_back({static_cast<int8_t>(dx), static_cast<int8_t>(dy), c});
                }
            }
        }
        std::stable_sort(list.begin(), list.end(),
                         [](const RingOffset& a, const RingOffset& b) { return a.clearance < b.clearance; });
        return list;
    }();
    return offsets;
}

constexpr int32_t kCornerX[4] = {-256, 256, -256, 256};
constexpr int32_t kCornerY[4] = {-256, -256, 256, 256};

} // namespace

void PathFindingGrid::FillClearanceWindow(const PathFindingNodeChunk& chunk)
{
    mClearanceWindow.resize(static_cast<size_t>(kWindowSide * kWindowSide));
    for (int32_t wy = 0; wy < kWindowSide; ++wy) {
        for (int32_t wx = 0; wx < kWindowSide; ++wx) {
            const int32_t nx = wx - kMargin;
            const int32_t ny = wy - kMargin;
            const PathFindingNode* node = nullptr;
            if (nx >= 0 && ny >= 0 && nx < kPathChunkNodes && ny < kPathChunkNodes) {
                node = &chunk.nodes[ny * kPathChunkNodes + nx];
            } else {
                node = GetNodeAt(chunk.origin_x + nx * kPathNodeSize, chunk.origin_y + ny * kPathNodeSize);
            }
            // Outside the loaded world counts as a wall.
            mClearanceWindow[static_cast<size_t>(wy * kWindowSide + wx)] = !node || node->IsSolid() ? 1 : 0;
        }
    }
}

void PathFindingGrid::ComputeClearanceRows(PathFindingNodeChunk& chunk, int32_t row0, int32_t row1)
{
    const std::vector<RingOffset>& offsets = RingOffsets();
    for (int32_t ny = row0; ny < row1; ++ny) {
        for (int32_t nx = 0; nx < kPathChunkNodes; ++nx) {
            const uint8_t* centre = mClearanceWindow.data() + (ny + kMargin) * kWindowSide + (nx + kMargin);
            uint8_t clearance = kOpenClearance;
            for (const RingOffset& o : offsets) {
                if (centre[o.dy * kWindowSide + o.dx]) {
                    clearance = o.clearance;
                    break;
                }
            }
            chunk.extras[ny * kPathChunkNodes + nx].clearance.store(clearance, std::memory_order_relaxed);
        }
    }
}

void PathFindingGrid::ComputeChunkClearance(PathFindingNodeChunk& chunk)
{
    FillClearanceWindow(chunk);
    ComputeClearanceRows(chunk, 0, kPathChunkNodes);
    chunk.distance_field_done = 1;
}

// True once the chunk's last row is done.
bool PathFindingGrid::StepDistanceChunk(PathFindingNodeChunk* chunk)
{
    if (!chunk) {
        return true;
    }
    TouchChunk(chunk);
    if (mCursor.row == 0) {
        FillClearanceWindow(*chunk);
    }
    const int32_t end = std::min(mCursor.row + kRowsPerStep, kPathChunkNodes);
    ComputeClearanceRows(*chunk, mCursor.row, end);
    mCursor.row = end;
    if (end < kPathChunkNodes) {
        return false;
    }
    chunk->distance_field_done = 1;
    return true;
}

void PathFindingGrid::AdvanceDistanceField(int32_t camera_x, int32_t camera_y)
{
    if (mCursor.finished) {
        mCursor = Cursor{camera_x, camera_y, 0, 0, false};
    }
    const int32_t corner = mCursor.state;
    PathFindingNodeChunk* chunk = FindChunk(mCursor.x + kCornerX[corner], mCursor.y + kCornerY[corner]);
    if (!StepDistanceChunk(chunk)) {
        return;
    }
    mCursor.row = 0;
    mCursor.state += 1;
    if (mCursor.state >= 4) {
        mCursor.finished = true;
    }
}

} // namespace grid
