#pragma once
// Helpers of the liquid and powder rules, shared with the other cell rules.

#include "grid/core/grid_chunk_map.h"
#include "grid/core/igrid_world.h"

#include <cstdint>

class GridChunkMap;

namespace grid {

class ICell;

// When the world allows (x, y) and a cell is there: marks it dirty and wakes it.
void WakeCellAt(IGridWorld* world, GridChunkMap* chunk_map, int32_t x, int32_t y);
// The material of the cell a neighbour info describes, from the area's table of materials; null where
// the info or the world does not tell it (the caller asks the cell).
[[gnu::always_inline]] inline CellData* KnownMaterialOf(const IGridWorld* world, SlotInfo info)
{
    return world->KnownMaterial(info.material);
}
// Whether a cell is at (x, y) (false for a missing chunk), from the neighbour array.
[[gnu::always_inline]] inline bool IsOccupied(const GridChunkMap* chunk_map, int32_t x, int32_t y)
{
    return chunk_map->GetInfo(x, y).kind != kSlotAir;
}
// A liquid stuck to a side (IsStuckState) or any cell whose support is 1.
bool IsSupport(ICell* cell);
// A powder whose support is 1.
bool IsPowderSupport(ICell* cell);
// The side a sticky powder at (x, y) hangs from: kLiquidStuckRight, kLiquidStuckLeft, anything else above.
int32_t StickSide(int32_t x, int32_t y);

} // namespace grid
