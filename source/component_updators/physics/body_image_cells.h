#pragma once
// The cells a body image makes: a mask of its opaque pixels, their colours in the grid's packing (red
// in the lowest byte) and the box around them.

#include "grid/core/image_map.h"
#include "zoru/fileio/image_cache.h"

#include <cstdint>

class b2Body;

struct BodyImageCells
{
    grid::IntMap mask;
    kuvo::CArray2D<uint32_t> colors;
    // Whether any opaque pixel is not opaque white (the colours are then worth keeping).
    bool has_color = false;
    // The box of the opaque pixels, inclusive; valid only when `any` is set.
    bool any = false;
    int32_t min_x = 0;
    int32_t min_y = 0;
    int32_t max_x = 0;
    int32_t max_y = 0;

    // The circle fitted to the box: centre in image pixels and radius in pixels.
    float CircleCenterX() const { return (max_x - min_x) * 0.5f + min_x; }
    float CircleCenterY() const { return (max_y - min_y) * 0.5f + min_y; }
    float CircleRadius() const { return ((max_y - min_y) * 0.5f + (max_x - min_x) * 0.5f) * 0.5f + 0.5f; }
};

// Pixels with a non-zero alpha byte (image pixels are A R G B from the top byte down) are cells.
BodyImageCells ReadBodyImageCells(const CachedImage& image);

// A body whose one fixture is the circle fitted to the cells (friction 0.7, restitution 0.3, density 1,
// 0 when static), placed with the image's top-left cell at (x, y), turned by `angle` about it, and filled
// with the cells; null when the world could not make it.
b2Body* CreateCircleCellBody(const BodyImageCells& cells, float x, float y, bool is_static, int32_t material,
                             float angle = 0.0f);
