#pragma once
// Helpers of the liquid and powder rules, shared with the other cell rules.

#include "grid/core/igrid_world.h"

#include <cstdint>

class GridChunkMap;

namespace grid {

class ICell;

// When the world allows (x, y) and a cell is there: marks it dirty and wakes it.
void WakeCellAt(IGridWorld* world, GridChunkMap* chunk_map, int32_t x, int32_t y);
// A liquid stuck to a side (IsStuckState) or any cell whose support is 1.
bool IsSupport(ICell* cell);
// A powder whose support is 1.
bool IsPowderSupport(ICell* cell);
// The side a sticky powder at (x, y) hangs from: kLiquidStuckRight, kLiquidStuckLeft, anything else above.
int32_t StickSide(int32_t x, int32_t y);

} // namespace grid
