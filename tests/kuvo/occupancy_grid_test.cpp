// The free-cell search of the occupancy grid: reading on from the asked cell, the wrap to the top row,
// the full grid, the exact cell, and the size limit.

#include "utils/safearray/occupancy_grid.h"

#include <gtest/gtest.h>

namespace {

TEST(OccupancyGrid, TheSearchReadsOnFromTheAskedCellAndWrapsOnceToTheTop)
{
    kuvo::OccupancyGrid grid;
    ASSERT_TRUE(grid.Create(3, 2));
    const struct
    {
        int32_t column, row, found_column, found_row;
    } cases[] = {
        {1, 1, 1, 1},                // free: taken as asked
        {1, 1, 2, 1},                // taken: the next one on the row
        {1, 1, 0, 0},                // the row ends: back to the top row
        {9, -4, 1, 0},               // outside: from (0, 0)
        {0, 0, 2, 0},  {0, 0, 0, 1}, // the second row end goes on to the next row
    };
    for (const auto& c : cases) {
        int32_t column = c.column;
        int32_t row = c.row;
        ASSERT_TRUE(grid.FindFreeCell(column, row, false)) << c.column << "," << c.row;
        EXPECT_EQ(column, c.found_column) << c.column << "," << c.row;
        EXPECT_EQ(row, c.found_row) << c.column << "," << c.row;
        EXPECT_TRUE(grid.IsOccupied(column, row));
    }
    int32_t column = 2;
    int32_t row = 1;
    EXPECT_FALSE(grid.FindFreeCell(column, row, false)) << "a full grid has no free cell";
    EXPECT_EQ(column, 2) << "a failed search writes nothing back";
    EXPECT_TRUE(grid.FindFreeCell(column, row, true)) << "the exact cell is taken as it is";
}

TEST(OccupancyGrid, AGridOverFiveHundredTwelveCellsIsRefused)
{
    kuvo::OccupancyGrid grid;
    EXPECT_TRUE(grid.Create(32, 16));
    EXPECT_FALSE(grid.Create(32, 17));
    EXPECT_FALSE(grid.Create(0, 4));
    int32_t column = 0;
    int32_t row = 0;
    EXPECT_FALSE(grid.FindFreeCell(column, row, true)) << "a refused grid has no cells";
    const kuvo::math::CVector2<float> at =
        kuvo::OccupancyGrid::CellPosition({10.0f, 20.0f}, 8.0f, 6.0f, 2, 3);
    EXPECT_FLOAT_EQ(at.x, 26.0f);
    EXPECT_FLOAT_EQ(at.y, 38.0f);
}

} // namespace
