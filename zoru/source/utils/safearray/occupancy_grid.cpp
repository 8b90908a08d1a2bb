/*
 * Tracks free cells as row-major bits in a fixed-size bitset. A search marks the cell it returns,
 * so repeated searches without exact hand out different cells until the grid is full.
 */
#include "utils/safearray/occupancy_grid.h"

namespace kuvo {

bool OccupancyGrid::Create(int32_t width, int32_t height)
{
    mCells.reset();
    // Dividing avoids an overflow of width × height, and height is tested first so it is not 0
    // here. For height 3 the widest grid is 512 / 3 = 170.
    const bool fits = width >= 1 && height >= 1 && width <= kMaxCells / height;
    mWidth = fits ? width : 0;
    mHeight = fits ? height : 0;
    return fits;
}

bool OccupancyGrid::IsOccupied(int32_t column, int32_t row) const
{
    return column >= 0 && row >= 0 && column < mWidth && row < mHeight && Occupied(column, row);
}

bool OccupancyGrid::FindFreeCell(int32_t& column, int32_t& row, bool exact)
{
    if (mWidth == 0) {
        return false;
    }
    int32_t c = column >= 0 && column < mWidth ? column : 0;
    int32_t r = row >= 0 && row < mHeight ? row : 0;
    bool wrapped = false;
    while (!exact && Occupied(c, r)) {
        if (++c < mWidth) {
            continue;
        }
        c = 0;
        // Asked for (1, 1) in a full 3 x 2 grid, the search reads (1, 1) and (2, 1), then both
        // rows from the top, and fails at r = 2.
        r = wrapped ? r + 1 : 0;
        wrapped = true;
        if (r >= mHeight) {
            return false;
        }
    }
    mCells.set(static_cast<size_t>(r * mWidth + c));
    column = c;
    row = r;
    return true;
}

math::CVector2<float> OccupancyGrid::CellPosition(const math::CVector2<float>& origin, float cell_width,
                                                  float cell_height, int32_t column, int32_t row)
{
    return {origin.x + static_cast<float>(column) * cell_width,
            origin.y + static_cast<float>(row) * cell_height};
}

} // namespace kuvo
