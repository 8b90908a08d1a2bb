#pragma once
// Two line marches over the cell grid, one cell at a time, that stop at the first cell in the way.
// RaytraceForBodyCell looks for a pixel of a movable body (static type 0) and gives up at static
// ground; RaytraceToObstacle stops at the first cell that is not free space (water lets it through).
// Both walk at most 1024 cells and read the grid without changing it.

#include "utils/math/vector2.h"

class GridChunkMap;

namespace grid {
class ICell;
}

// Null cells and liquids that are not sand.
bool IsCellPassable(grid::ICell* cell);

bool RaytraceForBodyCell(const kuvo::math::CVector2<int>& a, const kuvo::math::CVector2<int>& b,
                         kuvo::math::CVector2<int>& out_before, kuvo::math::CVector2<int>& out_hit,
                         GridChunkMap* map);

// The game's chunk map is handed in by the caller (the game globals sit above this library).
bool RaytraceToObstacle(const kuvo::math::CVector2<float>& a, const kuvo::math::CVector2<float>& b,
                        kuvo::math::CVector2<float>& out, GridChunkMap* map);
