/*
 * Turns an image into a map of integers, one per pixel, and covers its non-zero cells with
 * rectangles of equal value. Each non-zero cell proposes a rectangle, the widest proposals are
 * accepted while their cells are unclaimed, and a last scan covers what is left. Zero means both
 * empty and claimed, so cells are claimed by writing 0 over them. Pixel reads repeat the image in
 * both directions.
 */
#include "grid/core/image_map.h"

#include "grid/cells/material_graphics.h"
#include "utils/logger/logger.h"
#include "zoru/image_file.h"

#include <algorithm>
#include <cstdlib>

namespace grid {

namespace {

// Brings v into 0..size - 1; size must be positive. Raising a negative v can land exactly on size,
// hence the final modulo: with size 8, -1 becomes 7 at once, while -8 becomes 8 and then 0.
int32_t WrapImageCoordinate(int32_t v, int32_t size)
{
    if (v < 0) {
        v += (1 - v / size) * size;
    }
    return v >= size ? v % size : v;
}

int32_t& MapCell(IntMap& map, int32_t x, int32_t y)
{
    return map.GetData()[x + y * map.GetWidth()];
}

// The bounds test comes first: a cell outside the map never matches, so walks end at the edge by
// themselves.
bool HoldsValue(const IntMap& map, int32_t x, int32_t y, int32_t value)
{
    return map.IsInside(x, y) && map.Get(x, y) == value;
}

// The first direction (+1, then -1) whose neighbour holds the value, else 0.
int32_t MatchingDirection(const IntMap& map, int32_t x, int32_t y, int32_t step_x, int32_t step_y,
                          int32_t value)
{
    if (HoldsValue(map, x + step_x, y + step_y, value)) {
        return 1;
    }
    return HoldsValue(map, x - step_x, y - step_y, value) ? -1 : 0;
}

MaterialImage LoadPixels(const std::string& file_name)
{
    MaterialImage image;
    int channels_in_file = 0;
    // Four channels are requested whatever the file holds, because ImageRawPixel steps 4 bytes per
    // pixel. On failure pixels stays empty, which GenerateMapFromImage tests.
    uint8_t* data = zoru::DecodeImageFile(*zoru::GetImageFileSystem(), file_name, &image.width, &image.height,
                                          &channels_in_file, 4);
    if (data) {
        image.channels = 4;
        image.pixels.assign(data, data + static_cast<size_t>(image.width) * image.height * 4);
        std::free(data);
    }
    image.file_name = file_name;
    return image;
}

} // namespace

uint32_t ImageRawPixel(const MaterialImage* image, int32_t x, int32_t y, bool with_alpha)
{
    if (!image || image->pixels.empty() || image->width <= 0 || image->height <= 0) {
        return 0;
    }
    x = WrapImageCoordinate(x, image->width);
    y = WrapImageCoordinate(y, image->height);
    const uint8_t* texel =
        &image->pixels[4 * (static_cast<size_t>(x) + static_cast<size_t>(image->width) * y)];
    const uint32_t rgb = (uint32_t{texel[0]} << 16) | (uint32_t{texel[1]} << 8) | texel[2];
    return with_alpha ? (uint32_t{texel[3]} << 24) | rgb : rgb;
}

int32_t ColorMapLookup(const std::map<uint32_t, int32_t>& color_map, uint32_t color)
{
    const auto found = color_map.find(color);
    return found == color_map.end() ? 0 : found->second;
}

IntMap GenerateMapFromImage(const std::string& file_name, const std::map<uint32_t, int32_t>* color_map)
{
    const MaterialImage image = LoadPixels(file_name);
    if (image.pixels.empty()) {
        logger << "GenerateMapFromImage() - Failed to load image: " << file_name << "\n";
        return IntMap();
    }
    IntMap map(image.width, image.height);
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            const uint32_t raw = ImageRawPixel(&image, x, y, false);
            // Swaps the outer colour bytes: raw 0x112233 becomes 0x332211, the form the colour
            // map's keys need. Black skips the lookup, and a colour missing from the map also
            // becomes 0.
            uint32_t value = (raw & 0xFF00FF00u) | ((raw & 0xFFu) << 16) | ((raw >> 16) & 0xFFu);
            if (value != 0 && color_map) {
                value = static_cast<uint32_t>(ColorMapLookup(*color_map, value));
            }
            MapCell(map, x, y) = static_cast<int32_t>(value);
        }
    }
    return map;
}

bool IsRectFilledWith(int32_t x0, int32_t x1, int32_t y0, int32_t y1, const IntMap& map, int32_t value)
{
    // Testing the moving corner before the clamping is what stops GrowRect at the map's edge.
    if (!map.IsInside(x1, y1)) {
        return false;
    }
    const int32_t left = std::max(std::min(x0, x1), 0);
    const int32_t right = std::min(std::max(x0, x1), map.GetWidth() - 1);
    const int32_t top = std::max(std::min(y0, y1), 0);
    const int32_t bottom = std::min(std::max(y0, y1), map.GetHeight() - 1);
    for (int32_t y = top; y <= bottom; ++y) {
        for (int32_t x = left; x <= right; ++x) {
            if (map.Get(x, y) != value) {
                return false;
            }
        }
    }
    return true;
}

// Moves the far corner (cx, cy) diagonally while the rectangle stays filled, then along one axis,
// x tried first; a dropped axis stays dropped. From the top left of a block 3 wide and 2 high, (1,
// 1) passes, (2, 2) fails, (2, 1) passes and (3, 1) fails: width 3, height 2.
void GrowRect(IntMap& map, int32_t x, int32_t y, int32_t dx, int32_t dy, MapRect& rect, bool clear)
{
    const int32_t value = map.Get(x, y);
    rect.value = value;
    int32_t cx = x;
    int32_t cy = y;
    // Without a direction the rectangle cannot grow (and the walk would never end).
    while (map.IsInside(cx, cy) && (dx != 0 || dy != 0)) {
        if (IsRectFilledWith(x, cx + dx, y, cy + dy, map, value)) {
            cx += dx;
            cy += dy;
        } else if (dx != 0 && IsRectFilledWith(x, cx + dx, y, cy, map, value)) {
            dy = 0;
            cx += dx;
        } else if (dy != 0 && IsRectFilledWith(x, cx, y, cy + dy, map, value)) {
            dx = 0;
            cy += dy;
        } else {
            break;
        }
    }
    rect.x = std::min(x, cx);
    rect.y = std::min(y, cy);
    rect.width = std::abs(x - cx) + 1;
    rect.height = std::abs(y - cy) + 1;
    if (!clear) {
        return;
    }
    for (int32_t j = rect.y; j < rect.y + rect.height; ++j) {
        for (int32_t i = rect.x; i < rect.x + rect.width; ++i) {
            MapCell(map, i, j) = 0;
        }
    }
}

void FindRectAt(IntMap& map, int32_t x, int32_t y, MapRect& rect, bool clear)
{
    const int32_t value = map.Get(x, y);
    rect.value = value;
    int32_t dx = MatchingDirection(map, x, y, 1, 0, value);
    int32_t dy = MatchingDirection(map, x, y, 0, 1, value);
    // A lone cell keeps its value even with clear set; no direct neighbour shares it, so no larger
    // rectangle can include it.
    if (dx == 0 && dy == 0) {
        rect.x = x;
        rect.y = y;
        rect.width = 1;
        rect.height = 1;
        return;
    }
    if (dx != 0 && dy != 0) {
        if (!map.IsInside(x + dx, y)) {
            dx = 0;
        } else if (!HoldsValue(map, x + dx, y + dy, value)) {
            // Both neighbours match but the cell between them does not, as in an L: only the run
            // along x is taken.
            dy = 0;
        }
        if (dx != 0 && dy != 0) {
            GrowRect(map, x, y, dx, dy, rect, clear);
            return;
        }
    }
    int32_t last_x = x;
    int32_t last_y = y;
    for (int32_t cx = x, cy = y; HoldsValue(map, cx, cy, value); cx += dx, cy += dy) {
        if (clear) {
            MapCell(map, cx, cy) = 0;
        }
        last_x = cx;
        last_y = cy;
    }
    rect.x = std::min(x, last_x);
    rect.y = std::min(y, last_y);
    rect.width = std::abs(last_x - x) + 1;
    rect.height = std::abs(last_y - y) + 1;
}

// Values are not compared: of two filled rectangles in one unchanged map, an inner one must share
// the outer one's value.
bool IsRectInsideAny(const MapRect& r, const std::vector<MapRect>& list)
{
    return std::any_of(list.begin(), list.end(), [&r](const MapRect& q) {
        const auto inside_x = [&q](int32_t v) { return q.x <= v && v <= q.x + q.width; };
        const auto inside_y = [&q](int32_t v) { return q.y <= v && v <= q.y + q.height; };
        return inside_x(r.x) && inside_y(r.y) && inside_x(r.x + r.width) && inside_y(r.y + r.height);
    });
}

std::vector<MapRect> GenerateRectsFromImage(const std::string& file_name)
{
    IntMap map = GenerateMapFromImage(file_name);
    std::vector<MapRect> candidates;
    for (int32_t y = 0; y < map.GetHeight(); ++y) {
        for (int32_t x = 0; x < map.GetWidth(); ++x) {
            if (map.Get(x, y) == 0) {
                continue;
            }
            MapRect rect;
            // Without clearing, each cell sees the whole map, so candidates may overlap; the sort
            // and the test below settle who gets shared cells.
            FindRectAt(map, x, y, rect, false);
            if (!IsRectInsideAny(rect, candidates)) {
                candidates.push_back(rect);
            }
        }
    }
    // Width decides, not area, and equal widths keep scan order. A 5 x 1 run goes before a 2 x 4
    // block it crosses; the block then meets cleared cells and is rejected.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const MapRect& a, const MapRect& b) { return a.width > b.width; });
    std::vector<MapRect> result;
    for (const MapRect& rect : candidates) {
        const int32_t x1 = rect.x + rect.width - 1;
        const int32_t y1 = rect.y + rect.height - 1;
        if (IsRectFilledWith(rect.x, x1, rect.y, y1, map, rect.value)) {
            result.push_back(rect);
            for (int32_t j = rect.y; j <= y1; ++j) {
                for (int32_t i = rect.x; i <= x1; ++i) {
                    MapCell(map, i, j) = 0;
                }
            }
        }
    }
    // Cells of rejected candidates still hold values. Clearing while scanning keeps a covered cell
    // from starting another rectangle; these follow the sorted ones in scan order.
    for (int32_t y = 0; y < map.GetHeight(); ++y) {
        for (int32_t x = 0; x < map.GetWidth(); ++x) {
            if (map.Get(x, y) != 0) {
                MapRect rect;
                FindRectAt(map, x, y, rect, true);
                result.push_back(rect);
            }
        }
    }
    return result;
}

} // namespace grid
