#pragma once
// The pool of material records. Every record it makes lives until the program ends, so a pointer a cell
// holds stays readable even after the factory that loaded its material has gone. A factory takes its
// records here and gives them back when it goes; a later factory takes them again, reset to defaults, so
// that loading the materials once more takes no more memory. Any thread (one lock).

#include "grid/cells/cell_data.h"

#include <cstdint>
#include <vector>

namespace grid {

// A record with the defaults: one given back earlier when there is one, else a new one.
CellData* TakePooledCellData();
// The records are free to be taken again. Settings that several of them point at (gold mode copies
// gold's over every material) stay with the first of them, so each is deleted once on reuse.
void GiveBackPooledCellData(const std::vector<CellData*>& records);
// How many records the pool has made.
int32_t PooledCellDataMade();

} // namespace grid
