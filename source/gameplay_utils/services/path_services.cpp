/*
 * Gathers separate helpers for moving creatures: a scan for platform cells, sampling of a thrown
 * arc, a per-node map of blocked directions and a pointer to the live search grid. The blocked
 * directions live in the caller's PathFindingInput, while the grid pointer is shared by the whole
 * process and is not owned here.
 */
#include "gameplay_utils/services/path_services.h"

#include "components/path_finding/path_finding_records.h"
#include "grid/cells/cell.h"
#include "grid/core/grid_chunk_map.h"

#include <algorithm>

using kuvo::math::CVector2;

namespace {

grid::PathFindingGrid* gLivePathFindingGrid = nullptr;

constexpr int32_t kPlatform = 1;

bool IsPlatformCell(const GridChunkMap& cells, int32_t x, int32_t y)
{
    grid::ICell* cell = cells.GetCell(x, y);
    return cell && cell->GetPlatformType() == kPlatform;
}

bool HasPlatformNeighbour(const GridChunkMap& cells, int32_t x, int32_t y)
{
    return IsPlatformCell(cells, x, y + 1) || IsPlatformCell(cells, x - 1, y) ||
           IsPlatformCell(cells, x + 1, y) || IsPlatformCell(cells, x, y - 1);
}

} // namespace

bool HasPlatformCellPairInRect(const GridChunkMap& cells, const CVector2<float>& from,
                               const CVector2<float>& to)
{
    // Truncation goes towards 0, so -0.5 becomes 0. Points (3.7, 5.2) and (1.2, 5.9) span columns
    // 1 to 3 of row 5.
    const int32_t min_x = static_cast<int32_t>(std::min(from.x, to.x));
    const int32_t max_x = static_cast<int32_t>(std::max(from.x, to.x));
    const int32_t min_y = static_cast<int32_t>(std::min(from.y, to.y));
    const int32_t max_y = static_cast<int32_t>(std::max(from.y, to.y));
    for (int32_t y = min_y; y <= max_y; ++y) {
        for (int32_t x = min_x; x <= max_x; ++x) {
            // A platform cell standing alone does not count.
            if (IsPlatformCell(cells, x, y) && HasPlatformNeighbour(cells, x, y)) {
                return true;
            }
        }
    }
    return false;
}

void InterpolateLinePoints(const CVector2<float>& velocity, float gravity, const CVector2<float>& start,
                           const CVector2<float>& end, int32_t count, CVector2<float>* out)
{
    if (count <= 0 || !out) {
        return;
    }
    const float dx = (end.x - start.x) / static_cast<float>(count);
    const float dt = velocity.x != 0.0f ? dx / velocity.x : 0.0f;
    float x = start.x;
    float t = 0.0f;
    for (int32_t k = 0; k < count; ++k) {
        x += dx;
        t += dt;
        // Start (0, 0), end.x 10, count 5, velocity (2, -4), gravity 1: dx is 2 and dt 1, so the
        // first points are (2, -3.5) and (4, -6).
        out[k] = CVector2<float>(x, start.y + velocity.y * t + 0.5f * gravity * t * t);
    }
}

int64_t BlockedDirectionKey(int32_t x, int32_t y)
{
    // Multiplying keeps a negative x well defined. Keys stay distinct for negative y as well: (0,
    // -1) gives -1 and (1, -1) gives 4294967295.
    return static_cast<int64_t>(x) * (int64_t{1} << 32) + static_cast<int64_t>(y);
}

void MarkBlockedDirection(PathFindingInput& path_state, int32_t x, int32_t y, int32_t flags)
{
    uint8_t& entry = path_state.move_restrictions[BlockedDirectionKey(x, y)];
    // Bits add up over calls: 1 and then 4 leave 5, and repeating a direction changes nothing.
    entry = static_cast<uint8_t>(entry | flags);
}

void ClearBlockedDirections(PathFindingInput& path_state)
{
    path_state.move_restrictions.clear();
}

grid::PathFindingGrid* GetLivePathFindingGrid()
{
    return gLivePathFindingGrid;
}

void SetLivePathFindingGrid(grid::PathFindingGrid* grid)
{
    gLivePathFindingGrid = grid;
}
