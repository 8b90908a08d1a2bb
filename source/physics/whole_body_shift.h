#pragma once
// The write-back of a body whose cells all move by one whole-cell offset from the slots that hold them
// into slots of air or of its own cells, inside one chunk: the most common frame of a falling or
// drifting body. It leaves the grid and the cells as the cell-by-cell write-back would.

#include <cstdint>
#include <vector>

class GridChunkMap;

namespace grid {

class BodyCellAim;
class CSolidCell;

// Moves the cells when the last Aim of `aim` moved every one of them by one offset from the world cell
// of the Aim before it, every one is in the slot of that former world cell, and each one's new slot
// holds air or one of the body's own cells, all in one chunk with an up-to-date slot info. Each cell
// then gets `turn`, its new place and the in-grid flag. False (nothing changed) when any of that does
// not hold. Main thread, inside the body's write-back (its cells still waiting for their turn).
bool ShiftWholeBody(const std::vector<CSolidCell*>& cells, BodyCellAim& aim, GridChunkMap& map,
                    uint32_t turn);

} // namespace grid
