#pragma once
// How the motion and body systems read a cell: as liquid they swim, float and splash in, or as ground.

#include "grid/cells/cell.h"

// A cell of the liquid class whose material is not a sand: powders hold things up like ground, every
// other member of the class counts as liquid, whatever its other flags say.
inline bool IsLiquidNotSand(grid::ICell* cell)
{
    return cell && cell->GetCellKind() == grid::kCellTypeLiquid && !cell->IsSand();
}
