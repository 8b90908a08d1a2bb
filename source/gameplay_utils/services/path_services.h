#pragma once
// Services of the creature movement and path-finding systems: the platform check of walking creatures,
// the points of a thrown body's arc, the directions a path search must not take from a node, and the
// grid the running game's route searches work on.

#include "utils/math/vector2.h"

#include <cstdint>

class GridChunkMap;
struct PathFindingInput;
namespace grid {
class PathFindingGrid;
}

// Whether the rectangle spanned by the two points (corners truncated to whole cells, both ends
// included) holds a cell of platform type 1 with a neighbour of platform type 1, looked at below, left,
// right and above; the neighbour may lie outside the rectangle. A missing chunk counts as empty.
bool HasPlatformCellPairInRect(const GridChunkMap& cells, const kuvo::math::CVector2<float>& from,
                               const kuvo::math::CVector2<float>& to);

// The points of an arc thrown from `start` with `velocity` under `gravity`, at `count` equal steps of x
// that end at end.x (end.y is not used): point k - 1 is start + k steps of x, at the height reached after
// the time those steps take. Nothing is written when count <= 0; with no horizontal speed no time passes
// and the height stays start.y. `out` holds count points.
void InterpolateLinePoints(const kuvo::math::CVector2<float>& velocity, float gravity,
                           const kuvo::math::CVector2<float>& start, const kuvo::math::CVector2<float>& end,
                           int32_t count, kuvo::math::CVector2<float>* out);

// The key of node (x, y) in the blocked-direction map: x * 2^32 + y in 64 bits, y sign-extended.
int64_t BlockedDirectionKey(int32_t x, int32_t y);
// Adds the direction bits (1 -x, 2 +x, 4 -y, 8 +y) to the node's entry, made 0 first.
void MarkBlockedDirection(PathFindingInput& path_state, int32_t x, int32_t y, int32_t flags);
void ClearBlockedDirections(PathFindingInput& path_state);

// The grid of the running game's route searches, for the creatures' line and node checks; null without a
// world. The path-finding room sets it with its searches.
grid::PathFindingGrid* GetLivePathFindingGrid();
void SetLivePathFindingGrid(grid::PathFindingGrid* grid);
