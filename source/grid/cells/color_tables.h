#pragma once
// Colour tables of burning and fire cells: small images whose rows are picked by a material's
// graphics fire_colors_index and whose columns by a position along the row (or at random for lava).
// Each table is loaded on first use, without a lock: the world drawing preloads them.

#include "utils/safearray/array2d.h"

#include <cstdint>
#include <string>

namespace grid {

// A table in cell colour form (alpha top, red lowest); empty until loaded.
using ColorTable = kuvo::CArray2D<uint32_t>;

// The colour at t (0..1) along a row of the table, loading it from the file when it is empty: the
// end pixels for t outside the row, a stored pixel where t hits one, else the blend of the two
// neighbours with alpha 255.
uint32_t SampleColorTable(float t, ColorTable& table, const std::string& file_name, int32_t row);
uint32_t GetFireColor(float t, int32_t row);
uint32_t GetFireGlowColor(float t, int32_t row);
// A random column of the lava table's row, alpha 0xFF; 0 while the lava table does not load.
uint32_t GetLavaColor(int32_t row);

} // namespace grid
