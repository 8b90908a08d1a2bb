// Connected-area bounds on the biome map and wrapped reads and copies.
#include "procedural_utils/grid_area.h"

#include <gtest/gtest.h>

using namespace worldgen;

namespace {

// Rows of digits as a grid.
kuvo::CArray2D<int32_t> GridOf(const std::vector<std::string>& rows)
{
    kuvo::CArray2D<int32_t> grid;
    grid.SetSize(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            grid.GetData()[x + y * rows[0].size()] = rows[y][x] - '0';
        }
    }
    return grid;
}

void ExpectBox(const AreaBounds& box, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    EXPECT_EQ(box.min_x, x0);
    EXPECT_EQ(box.min_y, y0);
    EXPECT_EQ(box.max_x, x1);
    EXPECT_EQ(box.max_y, y1);
}

} // namespace

TEST(GridArea, ConnectedBoundsFollowSideNeighboursOnly)
{
    const auto grid = GridOf({"11000", "01002", "01120", "00002"});
    ExpectBox(FindConnectedAreaBounds(grid, 0, 0, 1), 0, 0, 2, 2);
    // The 2s touch only at corners: each is its own area.
    ExpectBox(FindConnectedAreaBounds(grid, 4, 1, 2), 4, 1, 4, 1);
    ExpectBox(FindConnectedAreaBounds(grid, 3, 2, 2), 3, 2, 3, 2);
    // A start outside, or on another value, is its own box.
    ExpectBox(FindConnectedAreaBounds(grid, -3, 7, 1), -3, 7, -3, 7);
    ExpectBox(FindConnectedAreaBounds(grid, 4, 0, 1), 4, 0, 4, 0);
}

TEST(GridArea, WrappedReadsAreTheMathematicalModulo)
{
    kuvo::CArray2D<int32_t> layer;
    layer.SetSize(4, 3);
    for (int i = 0; i < 12; ++i) {
        layer.GetData()[i] = i; // value = x + 4 y
    }
    struct Case
    {
        int32_t x, y, expected;
    };
    for (const Case& c : {Case{-1, -1, 3 + 4 * 2}, Case{8, 7, 0 + 4 * 1}, Case{4, 0, 0}, Case{-1, 0, 3},
                          Case{-9, -4, 3 + 4 * 2}, Case{2, 1, 6}}) {
        EXPECT_EQ(GetWrappedValue(layer, c.x, c.y), c.expected) << c.x << "," << c.y;
    }
    EXPECT_EQ(GetWrappedValue(kuvo::CArray2D<int32_t>{}, 1, 1), 0);
}

TEST(GridArea, WrappedCopyClipsWithoutMovingTheSource)
{
    const auto source = GridOf({"123", "456"});
    kuvo::CArray2D<int32_t> destination;
    destination.SetSize(4, 2);
    // Starts three columns left of the grid: column 0 takes source column 1, not 1 + 3.
    CopyWrappedRegion(destination, source, -3, 0, 6, 5, 1, 1);
    const std::vector<int32_t> expected{5, 6, 4, 0, 2, 3, 1, 0};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(destination.GetData()[i], expected[i]) << i;
    }
}
