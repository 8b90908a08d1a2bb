#pragma once
// The store of material records. A record is never given back: it lives until the program ends, so a
// pointer a cell holds stays its material's even after the factory that loaded it has gone. Any thread
// (one lock).

#include "grid/cells/cell_data.h"

#include <cstdint>

namespace grid {

// A new record with the defaults.
CellData* TakePooledCellData();
// How many records have been taken.
int32_t PooledCellDataMade();

} // namespace grid
