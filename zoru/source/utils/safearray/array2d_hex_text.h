#pragma once
// The hexadecimal text form of a grid of 32-bit values: "width, height" on the first line, then one
// line per row, top row first, each value as eight lower-case hexadecimal digits, separated by ", ".
// Writing the text to a file is the platform file system's job.

#include "utils/safearray/array2d.h"

#include <cstdint>
#include <string>

namespace kuvo {

std::string Array2DToHexText(const CArray2D<std::uint32_t>& grid);

} // namespace kuvo
