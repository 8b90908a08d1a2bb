#pragma once
// The fixtures' shapes of a body made of cells: the outline polygons of its image (cell world's
// outline tracing) scaled into rigid-body units, or boxes over its cells when no polygon comes out.
// Shapes are relative to the image's top-left corner, which is the body's position.

#include "grid/core/image_map.h"
#include "utils/safearray/array2d.h"

#include <box2d/b2_polygon_shape.h>
#include <cstdint>
#include <vector>

namespace grid {
class CSolidCell;
}

using CellImage = kuvo::CArray2D<grid::CSolidCell*>;

// Skin radius of every cell-body and terrain shape (the float 0.01).
inline constexpr float kCellShapeRadius = 0.01f;

// Appends the shapes of the mask (non-zero = a cell) or of the cell image (non-null = a cell).
void TraceCellShapes(const grid::IntMap& mask, std::vector<b2PolygonShape>& out);
void TraceCellShapes(const CellImage& image, std::vector<b2PolygonShape>& out);
// One box per rectangle, inset by 0.3 cells at its top and left; returns the number of boxes.
int32_t MakeBoxShapes(const std::vector<grid::MapRect>& rects, std::vector<b2PolygonShape>& out);
