#pragma once
// Operations on the biome map and other grids of world generation: the extent of a connected area of
// one value, and reads and copies that wrap around the source grid.

#include "utils/safearray/array2d.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace worldgen {

// Inclusive bounds in grid cells.
struct AreaBounds
{
    int32_t min_x = 0;
    int32_t min_y = 0;
    int32_t max_x = 0;
    int32_t max_y = 0;
};

// The element at (x mod width, y mod height), the mathematical modulo; T{} for an empty grid.
template <typename T> T GetWrappedValue(const kuvo::CArray2D<T>& grid, int32_t x, int32_t y)
{
    const int32_t w = grid.GetWidth();
    const int32_t h = grid.GetHeight();
    if (w <= 0 || h <= 0 || grid.GetData() == nullptr) {
        return T{};
    }
    x %= w;
    y %= h;
    return grid.Get(x < 0 ? x + w : x, y < 0 ? y + h : y);
}

// Bounds of the 4-connected area of cells equal to value that holds the start; the start alone when it
// lies outside or holds another value.
template <typename T>
AreaBounds FindConnectedAreaBounds(const kuvo::CArray2D<T>& grid, int32_t start_x, int32_t start_y,
                                   const T& value)
{
    AreaBounds box{start_x, start_y, start_x, start_y};
    const int32_t w = grid.GetWidth();
    const int32_t h = grid.GetHeight();
    if (start_x < 0 || start_y < 0 || start_x >= w || start_y >= h ||
        !(grid.Get(start_x, start_y) == value)) {
        return box;
    }
    std::vector<uint8_t> visited(static_cast<size_t>(w) * h, 0);
    std::vector<std::pair<int32_t, int32_t>> queue{{start_x, start_y}};
    visited[static_cast<size_t>(start_y) * w + start_x] = 1;
    const auto visit = [&](int32_t x, int32_t y) {
        uint8_t& seen = visited[static_cast<size_t>(y) * w + x];
        if (seen == 0 && grid.Get(x, y) == value) {
            seen = 1;
            queue.emplace_back(x, y);
        }
    };
    for (size_t i = 0; i < queue.size(); ++i) {
        const auto [x, y] = queue[i];
        box = {std::min(box.min_x, x), std::min(box.min_y, y), std::max(box.max_x, x),
               std::max(box.max_y, y)};
        if (x > 0) {
            visit(x - 1, y);
        }
        if (y > 0) {
            visit(x, y - 1);
        }
        if (x < w - 1) {
            visit(x + 1, y);
        }
        if (y < h - 1) {
            visit(x, y + 1);
        }
    }
    return box;
}

// Fills the destination rectangle (clipped to the destination) from the source read with wrapping; the
// source position starts at (sx, sy) on the first destination cell inside the grid, so clipping at the
// left or top does not move the source.
template <typename T>
void CopyWrappedRegion(kuvo::CArray2D<T>& destination, const kuvo::CArray2D<T>& source, int32_t dx,
                       int32_t dy, int32_t w, int32_t h, int32_t sx, int32_t sy)
{
    const int32_t x0 = std::max(dx, 0);
    const int32_t y0 = std::max(dy, 0);
    const int32_t x1 = std::min(destination.GetWidth(), dx + w);
    const int32_t y1 = std::min(destination.GetHeight(), dy + h);
    T* cells = destination.GetData();
    for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = x0; x < x1; ++x) {
            cells[x + y * destination.GetWidth()] = GetWrappedValue(source, sx + (x - x0), sy + (y - y0));
        }
    }
}

} // namespace worldgen
