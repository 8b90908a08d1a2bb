#pragma once
// The write-back of a body whose cells all move by one whole-cell offset from the slots that hold them
// into slots of air or of its own cells, inside one chunk or across chunk borders: the most common frame
// of a falling or drifting body. It leaves the grid and the cells as the cell-by-cell write-back would.

#include "grid/cells/solid_cell_anchor.h"

#include <cstdint>
#include <optional>
#include <vector>

class GridChunkMap;

namespace grid {

class BodyCellAim;
class CSolidCell;

// Moves the cells when the last Aim of `aim` moved every one of them by one offset (none too) from the
// world cell of the Aim before it, every one is in the slot of that former world cell, and each one's
// new slot holds air or one of the body's own cells, in chunks with up-to-date slot infos. The
// slots change and `cell_shift`, the body's, takes the offset: no cell is written. False (nothing
// changed) when any of that does not hold. Main thread, inside the body's write-back, which ends with
// the move.
bool ShiftWholeBody(const std::vector<CSolidCell*>& cells, BodyCellAim& aim, GridChunkMap& map,
                    BodyCellShift& cell_shift);
// Whether the slots of the cells' places at the last Aim hold them, when those places make one run a row
// (BodyCellAim::RunsNow) in chunks with up-to-date slot infos; nothing when they do not. Reads only.
std::optional<bool> RunsHeldNow(BodyCellAim& aim, GridChunkMap& map);
// Asks for the slots and infos of the box of the cells' places at the last Aim, row by row, when those
// places make one run a row and their index is built (BodyCellAim::BuiltRunsNow): the write-back of the
// body reads them first. The box, not the runs: reading the runs here waited on their memory. A body
// whose last Aim worked out every cell (a turning one) is left alone: its index is not built until it
// moves whole again. Changes nothing; false when it asked for nothing.
bool PrefetchRunsNow(const BodyCellAim& aim, GridChunkMap& map);

} // namespace grid
