#pragma once
// How the motion and body systems read a cell: as liquid they swim, float and splash in, or as ground.

#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"

// A cell of the liquid class that flows: neither a powder (sand) nor static ground, which share the
// class in the material table but hold things up like any ground.
inline bool IsFlowingLiquid(grid::ICell* cell)
{
    if (!cell || cell->GetCellKind() != grid::kCellTypeLiquid || cell->IsSand()) {
        return false;
    }
    const grid::CellData* material = cell->GetCellData();
    return !material || !material->liquid_static;
}
