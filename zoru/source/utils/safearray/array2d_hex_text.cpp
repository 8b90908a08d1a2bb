/*
 * Builds the text in memory row by row, padding each value with zeros so that columns line up: 255
 * becomes 000000ff.
 */
#include "utils/safearray/array2d_hex_text.h"

#include <cstdio>

namespace kuvo {

namespace {
std::string HexDigits(std::uint32_t value)
{
    // Eight digits and the terminating zero, the most a 32-bit value needs.
    char digits[9];
    std::snprintf(digits, sizeof(digits), "%08x", static_cast<unsigned int>(value));
    return digits;
}
} // namespace

std::string Array2DToHexText(const CArray2D<std::uint32_t>& grid)
{
    std::string text = std::to_string(grid.GetWidth()) + ", " + std::to_string(grid.GetHeight()) + "\n";
    for (int y = 0; y < grid.GetHeight(); ++y) {
        for (int x = 0; x < grid.GetWidth(); ++x) {
            if (x > 0) {
                text += ", ";
            }
            text += HexDigits(grid.Get(x, y));
        }
        text += "\n";
    }
    return text;
}

} // namespace kuvo
