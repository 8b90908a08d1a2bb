/*
 * Scans rows of cells through a predicate, downwards for the first occupied one and upwards for a
 * long enough run of open ones.
 */
#include "game/application/player/ground_search.h"

namespace {

bool RowOccupied(const CellOccupied& occupied, int32_t x, int32_t row, int32_t half_width)
{
    for (int32_t col = x - half_width; col <= x + half_width; ++col) {
        if (occupied(col, row)) {
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<int32_t> FirstGroundRow(const CellOccupied& occupied, int32_t x, int32_t y, int32_t half_width,
                                      int32_t depth)
{
    for (int32_t row = y; row <= y + depth; ++row) {
        if (RowOccupied(occupied, x, row, half_width)) {
            return row;
        }
    }
    return std::nullopt;
}

int32_t OpenRowAbove(const CellOccupied& occupied, int32_t x, int32_t y, int32_t half_width, int32_t headroom,
                     int32_t reach)
{
    int32_t open = 0;
    for (int32_t row = y; row >= y - reach; --row) {
        if (RowOccupied(occupied, x, row, half_width)) {
            open = 0;
            continue;
        }
        open += 1;
        if (open == headroom) {
            // The run's lowest row is wanted, not the one just reached: from y = 100 with headroom
            // 3 and rows 100 and 99 occupied, rows 98 to 96 are open and 96 + 3 - 1 gives 98.
            return row + headroom - 1;
        }
    }
    return y;
}
