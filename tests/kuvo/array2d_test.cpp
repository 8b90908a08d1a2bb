/*
 * Checks a resizable array and the two-dimensional grid, including its bounds rules and its hex
 * dump. Cells lie row by row in one block, so cell (x, y) is at x + y * width, and a grid that has
 * cells keeps one spare zero cell behind them. Changing the size keeps the block if the cell count
 * stays the same and otherwise starts again with zeros. Reads outside the grid give zero, whereas
 * block operations that would write outside it, or crop from a negative position, stop the program
 * with an assertion.
 */
#include "utils/safearray/array2d.h"
#include "utils/safearray/array2d_hex_text.h"
#include "utils/safearray/safe_array.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Grid32 = kuvo::CArray2D<std::uint32_t>;

// Fills a grid with 1 + x + 10 * y, so every cell tells where it came from.
Grid32 MakeNumberedGrid(int w, int h)
{
    // Starting at 1 keeps zero free to mean a cleared or outside cell. Cell (2, 1) holds 1 + 2 +
    // 10 = 13. Numbers stay distinct up to a width of 10; a wider grid would repeat some.
    Grid32 grid(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            grid[x][y] = static_cast<std::uint32_t>(1 + x + 10 * y);
        }
    }
    return grid;
}

// The assertion message goes to standard output; death tests read standard error, so join them.
void RedirectStdoutToStderr()
{
    // To be called first inside the death-test statement: that runs in a child process, so the
    // test program's own output stays where it was.
    dup2(STDERR_FILENO, STDOUT_FILENO);
}

// The cell record of the sprite UV-map generation has a constructor that sets non-zero values.
struct UvCell
{
    // With 7 and 9 here, a cell that reads 0 shows that the storage was zeroed and the
    // constructor's values did not remain.
    UvCell() : u(7), v(9) {}
    std::int16_t u;
    std::int16_t v;
};

} // namespace

TEST(SafeArray, ResizeZeroFillsAndKeepsContentsOnlyForTheSameCount)
{
    kuvo::CSafeArray<int, int> array;
    EXPECT_EQ(array.data(), nullptr);
    array.Resize(3);
    ASSERT_EQ(array.size(), 3);
    EXPECT_EQ(array[0], 0);
    EXPECT_EQ(array[2], 0);

    array[1] = 42;
    // The same count again must leave the elements alone, so the 42 survives.
    array.Resize(3);
    EXPECT_EQ(array[1], 42);

    // Growing does not carry elements over: the 42 becomes 0. A caller that needs the old values
    // has to copy them out first.
    array.Resize(4);
    EXPECT_EQ(array.size(), 4);
    EXPECT_EQ(array[1], 0);

    array.Release();
    EXPECT_EQ(array.data(), nullptr);
    EXPECT_EQ(array.size(), 0);
}

TEST(SafeArray, CopyOwnsItsOwnElements)
{
    kuvo::CSafeArray<int, int> array;
    array.Resize(2);
    array[0] = 5;
    array[1] = 6;

    kuvo::CSafeArray<int, int> copy(array);
    // If the two shared storage, this write would change array[0] as well.
    copy[0] = 99;
    EXPECT_EQ(array[0], 5);
    EXPECT_EQ(copy[1], 6);
    EXPECT_NE(copy.data(), array.data());

    kuvo::CSafeArray<int, int> empty;
    // Copying an empty array must give a null pointer and size 0 again, not a block of no
    // elements.
    kuvo::CSafeArray<int, int> empty_copy(empty);
    EXPECT_EQ(empty_copy.data(), nullptr);
    EXPECT_EQ(empty_copy.size(), 0);
}

TEST(Array2D, ZeroAreaGridHasNoStorageAndFillWritesNothing)
{
    Grid32 grid(0, 5);
    EXPECT_EQ(grid.GetSize(), 0);
    EXPECT_EQ(grid.GetData(), nullptr);
    // The area is 0 * 5 = 0 and there is no block, not even a spare cell, so Fill must not write
    // through the null pointer.
    grid.Fill(3);
    EXPECT_EQ(grid.GetData(), nullptr);

    Grid32 empty;
    EXPECT_EQ(empty.GetWidth(), 0);
    EXPECT_EQ(empty.GetHeight(), 0);
    EXPECT_EQ(empty.GetSize(), 0);
}

TEST(Array2D, ConstructedGridIsZeroWithSpareCell)
{
    Grid32 grid(3, 2);
    EXPECT_EQ(grid.GetSize(), 6);
    // Seven reads for six cells: the last one, at index 6, is the spare cell, which has to be zero
    // too.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(grid.GetData()[i], 0u) << "cell " << i;
    }
}

TEST(Array2D, ColumnAccessorAddressesRowMajorCells)
{
    Grid32 grid(3, 2);
    // The first index picks the column and the second the row, the reverse of a plain C array. The
    // cell ends up at index 2 + 1 * 3 = 5.
    grid[2][1] = 77;
    EXPECT_EQ(grid.GetData()[2 + 1 * 3], 77u);
    EXPECT_EQ(grid.Get(2, 1), 77u);
}

TEST(Array2D, SetSizeKeepsContentsOnlyWhenTheAreaIsUnchanged)
{
    Grid32 grid = MakeNumberedGrid(2, 4);
    grid.SetSize(4, 2);
    EXPECT_EQ(grid.GetWidth(), 4);
    EXPECT_EQ(grid.GetHeight(), 2);
    // Same 8 cells, new layout: cell (2, 0) of the new layout is the old cell (0, 1).
    EXPECT_EQ(grid.Get(2, 0), 11u);
    // Index 3 + 1 * 4 = 7 was cell (1, 3) in the two-column layout, which holds 1 + 1 + 30 = 32.
    EXPECT_EQ(grid.Get(3, 1), 32u);

    // The area goes from 8 to 12, so the old contents are dropped. The loop reads the 12 cells and
    // the spare one.
    grid.SetSize(4, 3);
    EXPECT_EQ(grid.GetSize(), 12);
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(grid.GetData()[i], 0u) << "cell " << i;
    }
}

TEST(Array2D, ResizeFromStoredSizeReallocatesOnlyOnNewArea)
{
    kuvo::CArray2D<std::uint16_t> grid(2, 2);
    grid[1][1] = 5;
    // Without arguments, Resize uses the stored width and height. The area still matches the
    // block, so the 5 stays.
    grid.Resize();
    EXPECT_EQ(grid.Get(1, 1), 5);

    grid.SetSize(3, 3);
    EXPECT_EQ(grid.GetSize(), 9);
    EXPECT_EQ(grid.Get(1, 1), 0);
}

TEST(Array2D, ResizedRecordCellsAreZeroBytesNotConstructorValues)
{
    kuvo::CArray2D<UvCell> grid;
    // New storage is cleared as bytes, so code using such a grid cannot count on the cell type's
    // constructor values after a resize.
    grid.SetSize(2, 2);
    EXPECT_EQ(grid.GetData()[0].u, 0);
    EXPECT_EQ(grid.GetData()[3].v, 0);

    kuvo::CArray2D<UvCell> constructed(1, 1);
    EXPECT_EQ(constructed.GetData()[0].u, 0);
}

TEST(Array2D, GetAndIsValidRejectEveryOutsidePosition)
{
    const Grid32 grid = MakeNumberedGrid(4, 3);
    struct Case
    {
        int x;
        int y;
        bool valid;
    };
    // Two corners, one step beyond each side, and both axes at once. Testing the flat index would
    // not do: (4, 0) has index 4, which is the real cell (0, 1), and (0, 3) has index 12, the
    // spare cell.
    const Case cases[] = {{0, 0, true},  {3, 2, true},  {-1, 0, false}, {0, -1, false},
                          {4, 0, false}, {0, 3, false}, {4, 3, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(grid.IsValid(c.x, c.y), c.valid) << c.x << ", " << c.y;
        EXPECT_EQ(grid.IsInside(c.x, c.y), c.valid) << c.x << ", " << c.y;
        const std::uint32_t expected = c.valid ? static_cast<std::uint32_t>(1 + c.x + 10 * c.y) : 0u;
        EXPECT_EQ(grid.Get(c.x, c.y), expected) << c.x << ", " << c.y;
    }
}

TEST(Array2D, GetWrappedWrapsBothAxes)
{
    const Grid32 grid = MakeNumberedGrid(4, 3);
    struct Case
    {
        int x;
        int y;
        int expected_x;
        int expected_y;
    };
    // Negative positions need care because % keeps the sign in C++: -5 % 4 is -1 and must become
    // 3, while -8 % 4 is 0 and must stay 0 rather than become 4.
    const Case cases[] = {{-1, 0, 3, 0},  {4, -1, 0, 2}, {8, 3, 0, 0},
                          {-8, -4, 0, 2}, {-5, 7, 3, 1}, {2, 1, 2, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(grid.GetWrapped(c.x, c.y), grid.Get(c.expected_x, c.expected_y)) << c.x << ", " << c.y;
    }
}

TEST(Array2D, GetWrappedOfGridWithoutCellsIsZero)
{
    const Grid32 no_width(0, 3);
    const Grid32 no_storage;
    // Wrapping by a width of 0 would divide by zero, so the missing cells must be noticed before
    // any remainder is taken.
    for (int position : {-1, 0, 1, 5}) {
        EXPECT_EQ(no_width.GetWrapped(position, position), 0u);
        EXPECT_EQ(no_storage.GetWrapped(position, position), 0u);
    }
}

TEST(Array2D, FillSetsEveryGridCellButNotTheSpare)
{
    Grid32 grid(2, 2);
    grid.Fill(9);
    EXPECT_EQ(grid.Get(0, 0), 9u);
    EXPECT_EQ(grid.Get(1, 1), 9u);
    // Index 4 is one past the four cells. Fill must stop before it so that the spare stays zero.
    EXPECT_EQ(grid.GetData()[4], 0u);
}

TEST(Array2D, CopiesAndMovesKeepTheirAccessorOnThemselves)
{
    const Grid32 original = MakeNumberedGrid(2, 2);

    Grid32 copy(original);
    // Writes through the column accessor, which must point to the copy's own cells. One still tied
    // to the source would change original instead.
    copy[0][0] = 500;
    EXPECT_EQ(copy.Get(0, 0), 500u);
    EXPECT_EQ(original.Get(0, 0), 1u);

    Grid32 assigned(5, 5);
    // The 5 by 5 target takes over the size of the source along with its cells.
    assigned = original;
    assigned[1][1] = 600;
    EXPECT_EQ(assigned.GetWidth(), 2);
    EXPECT_EQ(assigned.Get(1, 1), 600u);
    EXPECT_EQ(original.Get(1, 1), 12u);

    Grid32 moved(std::move(copy));
    // After a move, too, the accessor has to work on the new owner. The 500 written earlier shows
    // that the cells came along.
    moved[1][0] = 700;
    EXPECT_EQ(moved.Get(0, 0), 500u);
    EXPECT_EQ(moved.Get(1, 0), 700u);
    EXPECT_EQ(copy.GetSize(), 0); // NOLINT(bugprone-use-after-move): a moved-from grid is empty
}

TEST(Array2D, BlitCopiesTheSourceAtThePosition)
{
    Grid32 target(4, 3);
    target.Blit(MakeNumberedGrid(2, 2), 1, 1);
    const std::uint32_t expected[3][4] = {{0, 0, 0, 0}, {0, 1, 2, 0}, {0, 11, 12, 0}};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(target.Get(x, y), expected[y][x]) << x << ", " << y;
        }
    }

    // A source of exactly the target's size fits at (0, 0), so the upper bound is inclusive. Cell
    // (3, 2) becomes 1 + 3 + 20 = 24.
    target.Blit(MakeNumberedGrid(4, 3), 0, 0);
    EXPECT_EQ(target.Get(3, 2), 24u);
}

TEST(Array2D, BlitOutsideTheGridAsserts)
{
    const Grid32 source = MakeNumberedGrid(2, 2);
    struct Case
    {
        int x;
        int y;
    };
    // A 2 by 2 source in a 4 by 3 grid: at x = 3 it would need 5 columns, at y = 2 it would need 4
    // rows. The negative starts fail on the other side.
    const Case cases[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {5, 5}};
    for (const Case& c : cases) {
        // The block runs in a child process that is expected to die, so the target grid is built
        // inside it. The pattern is matched against what the child wrote to standard error.
        EXPECT_DEATH(
            {
                RedirectStdoutToStderr();
                Grid32 target(4, 3);
                target.Blit(source, c.x, c.y);
            },
            "Assert failed: .* in .*array2d.h at line")
            << c.x << ", " << c.y;
    }
}

TEST(Array2D, ClearRectZeroesOnlyTheHalfOpenRectangle)
{
    Grid32 grid = MakeNumberedGrid(4, 3);
    // The order is first x, end x, first y, end y, with the ends left out: columns 1 and 2 of rows
    // 0 and 1 are cleared, and column 3 and row 2 keep their numbers.
    grid.ClearRect(1, 3, 0, 2);
    const std::uint32_t expected[3][4] = {{1, 0, 0, 4}, {11, 0, 0, 14}, {21, 22, 23, 24}};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(grid.Get(x, y), expected[y][x]) << x << ", " << y;
        }
    }
}

TEST(Array2D, ClearRectOutsideTheGridAsserts)
{
    // The end column 5 is beyond the width of 4. The rectangle is not cut to fit.
    EXPECT_DEATH(
        {
            RedirectStdoutToStderr();
            Grid32 grid(4, 3);
            grid.ClearRect(2, 5, 0, 1);
        },
        "Assert failed: .* in .*array2d.h at line");
    EXPECT_DEATH(
        {
            RedirectStdoutToStderr();
            Grid32 grid(4, 3);
            grid.ClearRect(0, 1, -1, 1);
        },
        "Assert failed: .* in .*array2d.h at line");
}

TEST(Array2D, CropCopiesTheCellsInsideAndLeavesTheRestZero)
{
    const Grid32 grid = MakeNumberedGrid(4, 3);

    // The arguments are a position and then a size. Cell (0, 0) of the result is the old (1, 1),
    // 12, and its (1, 1) is the old (2, 2), 23.
    const Grid32 inside = grid.Crop(1, 1, 2, 2);
    EXPECT_EQ(inside.GetWidth(), 2);
    EXPECT_EQ(inside.Get(0, 0), 12u);
    EXPECT_EQ(inside.Get(1, 1), 23u);

    // Columns 3..5 and rows 1..2 asked for; only column 3 exists.
    const Grid32 overhanging = grid.Crop(3, 1, 3, 3);
    // The result has the size asked for, not the size of the part that exists, so callers can
    // index it without looking at the overlap.
    EXPECT_EQ(overhanging.GetWidth(), 3);
    EXPECT_EQ(overhanging.GetHeight(), 3);
    const std::uint32_t expected[3][3] = {{14, 0, 0}, {24, 0, 0}, {0, 0, 0}};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(overhanging.Get(x, y), expected[y][x]) << x << ", " << y;
        }
    }

    // A start completely past the grid is allowed and gives zeros, unlike the negative starts in
    // the next test.
    const Grid32 beyond = grid.Crop(10, 10, 2, 1);
    EXPECT_EQ(beyond.Get(0, 0), 0u);
    EXPECT_EQ(beyond.Get(1, 0), 0u);
}

TEST(Array2D, CropFromNegativePositionAsserts)
{
    const Grid32 grid = MakeNumberedGrid(4, 3);
    EXPECT_DEATH(
        {
            RedirectStdoutToStderr();
            grid.Crop(-1, 0, 2, 2);
        },
        "Assert failed: .* in .*array2d.h at line");
    EXPECT_DEATH(
        {
            RedirectStdoutToStderr();
            grid.Crop(0, -2, 2, 2);
        },
        "Assert failed: .* in .*array2d.h at line");
}

TEST(Array2D, FreeBufferLeavesAnEmptyGrid)
{
    Grid32 grid = MakeNumberedGrid(3, 3);
    grid.FreeBuffer();
    EXPECT_EQ(grid.GetData(), nullptr);
    EXPECT_EQ(grid.GetSize(), 0);
    EXPECT_FALSE(grid.IsValid(0, 0));
    EXPECT_EQ(grid.Get(0, 0), 0u);

    // The freed grid must be usable again at its old size. That works because its size went to 0:
    // had the 9 stayed, the unchanged area would have looked like nothing to allocate.
    grid.SetSize(3, 3);
    EXPECT_EQ(grid.Get(2, 2), 0u);
}

TEST(Array2D, VectorStorageHoldsStringCells)
{
    // Strings cannot be cleared as raw bytes, so the storage is a vector, whose new cells are
    // empty strings. An outside read gives an empty string as well.
    kuvo::CArray2D<std::string, std::vector<std::string>> table(2, 2);
    EXPECT_EQ(table.Get(1, 1), "");
    table[1][0] = "name";
    EXPECT_EQ(table.Get(1, 0), "name");
    EXPECT_EQ(table.Get(5, 0), "");

    const auto copy = table;
    EXPECT_EQ(copy.Get(1, 0), "name");

    // The area goes from 4 to 6, so the old names are dropped here too, as with the plain storage.
    table.SetSize(3, 2);
    EXPECT_EQ(table.Get(1, 0), "");
    table.Fill("x");
    EXPECT_EQ(table.Get(2, 1), "x");
    // Index 6 is the spare cell, which vector storage also has and Fill also leaves alone.
    EXPECT_EQ(table.GetData()[6], "");
}

TEST(Array2D, HexTextListsSizeThenRowsOfEightDigitValues)
{
    Grid32 pair(2, 1);
    pair[0][0] = 1;
    pair[1][0] = 255;
    // The first line is width and height in decimal. Then comes one line per row, with 255 padded
    // to the eight digits 000000ff.
    EXPECT_EQ(kuvo::Array2DToHexText(pair), "2, 1\n00000001, 000000ff\n");

    // A grid without rows still gets its size line.
    EXPECT_EQ(kuvo::Array2DToHexText(Grid32()), "0, 0\n");

    // One column and two rows give two lines with no separator, so this would catch x and y being
    // swapped.
    Grid32 rows(1, 2);
    rows[0][0] = 0xDEADBEEF;
    EXPECT_EQ(kuvo::Array2DToHexText(rows), "1, 2\ndeadbeef\n00000000\n");
}
