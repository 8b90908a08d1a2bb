#pragma once
// Pixel colours of drawn cells: channel blending and the grass blades that old grass-set cells grow
// into the empty pixels above them.

#include "grid/core/igrid_world.h"
#include "grid/core/image_map.h"

#include <cstdint>
#include <vector>

namespace grid {

class ICell;

// Per channel (a * c + b * (255 - c)) >> 8, c in 0..255.
uint32_t BlendColors(uint32_t a, uint32_t b, int32_t c);

// Grass above a cell at world place `at`, window position (x, y), of a tile whose top-left corner is
// tile_min: one blade
// pixel after 1000 frames of age, a second (a flower on the material "grass" on some columns) after
// 2000, on alternating stripes of columns. Pixels above the tile go to `deferred` (when given) to be
// drawn later. `colors` and `materials` are the window's colour buffer and material map (-1 = empty).
void DrawGrass(ICell* cell, IntPoint at, int32_t x, int32_t y, IntPoint tile_min, uint32_t* colors,
               const IntMap& materials, uint32_t color, std::vector<IntPoint>* deferred, bool is_grass);

} // namespace grid
