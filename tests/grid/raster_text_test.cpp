// Text stamped into a pixel grid with the built-in 8 x 8 font.

#include "grid/core/raster_text.h"

#include <gtest/gtest.h>

namespace {

// Neither zero nor the ink colour, so a pixel that was cleared shows up as well as one wrongly
// inked.
constexpr uint32_t kUntouched = 0x11111111u;
constexpr uint32_t kInk = 0xFFFFFFFFu;

kuvo::CArray2D<uint32_t> FilledGrid(int size)
{
    kuvo::CArray2D<uint32_t> grid(size, size);
    for (int i = 0; i < size * size; ++i) {
        grid.GetData()[i] = kUntouched;
    }
    return grid;
}

} // namespace

TEST(RasterText, StampsTheGlyphBitsOfEachLetterAndClipsAtTheEdge)
{
    // The rows of A and B, least significant bit leftmost.
    const uint8_t a[8] = {0x0C, 0x1E, 0x33, 0x33, 0x3F, 0x33, 0x33, 0x00};
    const uint8_t b[8] = {0x3F, 0x66, 0x66, 0x3E, 0x66, 0x66, 0x3F, 0x00};
    kuvo::CArray2D<uint32_t> grid = FilledGrid(16);
    // Row 0 of A is 0x0C, bits 2 and 3, so y 2 must have ink at x 4 and 5.
    grid::DrawText8x8(grid, 2, 2, "AB", kInk);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            bool set = false;
            if (y >= 2 && y < 10 && x >= 2 && x < 10) {
                set = (a[y - 2] >> (x - 2) & 1) != 0;
            } else if (y >= 2 && y < 10 && x >= 10) {
                set = (b[y - 2] >> (x - 10) & 1) != 0;
            }
            EXPECT_EQ(grid.GetData()[y * 16 + x], set ? kInk : kUntouched) << x << ", " << y;
        }
    }
}

TEST(RasterText, SpacesAndBytesAbove127DrawNothingButAdvance)
{
    kuvo::CArray2D<uint32_t> grid = FilledGrid(24);
    // The four cells start at x -8, 0, 8 and 16, so even a byte wholly off the grid must advance.
    grid::DrawText8x8(grid, -8, 0, std::string("\xC3 \x80!"), kInk);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            // Only "!" (column 3 and 4 of its cell, from x 16) sets anything.
            const bool inside_bang = x >= 16 && x < 24 && y < 8;
            if (!inside_bang) {
                EXPECT_EQ(grid.GetData()[y * 24 + x], kUntouched) << x << ", " << y;
            }
        }
    }
    // x 19 is column 3 of the "!" cell: inked in row 0, blank in row 5.
    EXPECT_EQ(grid.GetData()[0 * 24 + 19], kInk);
    EXPECT_EQ(grid.GetData()[5 * 24 + 19], kUntouched);
}
