#pragma once
// kuvo::OccupancyGrid: a small grid of W x H cells with one occupied bit each, for laying out things in
// free slots. The free-cell search reads on from the asked cell like text: right along the row, then at
// column 0 of the next row; the first row end goes back to the top row, so cells before the asked one
// are found too, and a full grid fails once the last row is scanned. A grid of more than kMaxCells cells
// is refused. Not thread-safe.

#include "utils/math/vector2.h"

#include <bitset>
#include <cstdint>

namespace kuvo {

class OccupancyGrid
{
public:
    static constexpr int32_t kMaxCells = 512;

    // Sets the size with every cell free; false, the grid left without cells (every search failing), when
    // a side is below 1 or the grid would hold more than kMaxCells cells.
    bool Create(int32_t width, int32_t height);
    int32_t GetWidth() const { return mWidth; }
    int32_t GetHeight() const { return mHeight; }
    bool IsOccupied(int32_t column, int32_t row) const;

    // A column or row outside the grid is taken as 0. With exact the asked cell is taken as it is;
    // otherwise the first free cell from it on. The cell found is marked occupied and written back;
    // false when there is none.
    bool FindFreeCell(int32_t& column, int32_t& row, bool exact);

    // The top-left corner of a cell: origin + (column x cell width, row x cell height).
    static math::CVector2<float> CellPosition(const math::CVector2<float>& origin, float cell_width,
                                              float cell_height, int32_t column, int32_t row);

private:
    bool Occupied(int32_t column, int32_t row) const
    {
        return mCells[static_cast<size_t>(row * mWidth + column)];
    }

    int32_t mWidth = 0;
    int32_t mHeight = 0;
    std::bitset<kMaxCells> mCells;
};

} // namespace kuvo
