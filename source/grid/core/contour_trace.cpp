/*
 * Marks pixels around a walked corner so the row scan skips them.
 */
#include "grid/core/contour_trace.h"

namespace grid::impl {

void MarkVisitedAround(VisitedImage& visited, int32_t x, int32_t y)
{
    static constexpr int32_t kOffsets[7][2] = {{0, 0}, {-1, 0}, {0, -1}, {-1, -1}, {1, 0}, {0, 1}, {1, 1}};
    const int32_t w = visited.GetWidth();
    const int32_t h = visited.GetHeight();
    for (const auto& o : kOffsets) {
        const int32_t vx = x + o[0];
        const int32_t vy = y + o[1];
        // Corners on the right or bottom edge have x == w or y == h, outside the array.
        if (vx >= 0 && vy >= 0 && vx < w && vy < h) {
            visited.GetData()[vx + vy * w] = 1;
        }
    }
}

} // namespace grid::impl
