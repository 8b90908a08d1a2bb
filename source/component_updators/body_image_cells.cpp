/*
 * Reads an image into a cell mask, converted colours and the box around its visible pixels, all in
 * one pass.
 */
#include "component_updators/body_image_cells.h"

#include <algorithm>

BodyImageCells ReadBodyImageCells(const CachedImage& image)
{
    BodyImageCells cells;
    const int32_t w = image.GetWidth();
    const int32_t h = image.GetHeight();
    if (w <= 0 || h <= 0) {
        return cells;
    }
    cells.mask = grid::IntMap(w, h);
    cells.colors = kuvo::CArray2D<uint32_t>(w, h);
    // The box starts inside out, so the first visible pixel sets all four sides, and max_x stays
    // -1 when there is none.
    cells.min_x = w;
    cells.min_y = h;
    cells.max_x = -1;
    cells.max_y = -1;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t argb = image.GetData()[x + y * w];
            if ((argb >> 24) == 0) {
                continue;
            }
            cells.mask.GetData()[x + y * w] = 1;
            // Red and blue change places: 0xFF112233 becomes 0xFF332211.
            cells.colors.GetData()[x + y * w] =
                (argb & 0xFF00FF00u) | ((argb & 0xFFu) << 16) | ((argb >> 16) & 0xFFu);
            // Anything but opaque white counts as colour.
            cells.has_color = cells.has_color || argb != 0xFFFFFFFFu;
            cells.min_x = std::min(cells.min_x, x);
            cells.max_x = std::max(cells.max_x, x);
            cells.min_y = std::min(cells.min_y, y);
            cells.max_y = std::max(cells.max_y, y);
        }
    }
    cells.any = cells.max_x >= 0;
    return cells;
}
