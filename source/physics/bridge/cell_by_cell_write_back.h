#pragma once
// The write-back of a body's cells one by one, in list order, at the places of the body's last Aim: a
// cell whose slot there holds it stays; one of the body's own moves into air or into the slot of one of
// its cells still waiting; any other meets the grid through the full placement (solid_cell_placement.h).
// When most cells of a body of its own cells stay (a slow turn), only the others are walked: the slots
// alone tell the staying ones, and the grid and the cells end as the walk of every cell leaves them.

#include <vector>

namespace grid {

class GridWorld;
class PhysicsBridge;

// Inside the bridge's write-back, after its Aim; sets mCellsPlaced. `most_stay`: whether most cells are
// likely to keep their slots, so that looking for those that do not is worth it. Whether every cell that
// took the full placement is in the grid.
bool WriteBackCellByCell(PhysicsBridge& bridge, GridWorld& world, const std::vector<PhysicsBridge*>* awaiting,
                         bool most_stay);

} // namespace grid
