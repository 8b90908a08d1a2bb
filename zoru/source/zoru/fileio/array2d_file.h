#pragma once
// Saving grids of cells as text files.

#include "utils/safearray/array2d.h"

#include <cstdint>
#include <string>

namespace zoru {

// Writes the grid's hexadecimal text (kuvo::Array2DToHexText) as a text file through the platform's
// file system (a temporary one before the platform sets it): in the working directory unless the
// path names a root. False when it was not written; the previous file is then untouched.
bool SaveArray2DHexText(const std::string& path, const kuvo::CArray2D<std::uint32_t>& grid);

} // namespace zoru
