#pragma once
// Integer maps made from images (one value per pixel) and the cover of a map's regions of equal value
// by rectangles, for world-building code.

#include "utils/safearray/array2d.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace grid {

struct MaterialImage;

// Values row by row from the top: value (x, y) at x + y * width.
using IntMap = kuvo::CArray2D<int32_t>;

struct MapRect
{
    int32_t value = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The texel at (x, y), repeated over the plane, packed b3 << 24 | b0 << 16 | b1 << 8 | b2 with alpha,
// b0 << 16 | b1 << 8 | b2 without; 0 for a null image or one without pixels.
uint32_t ImageRawPixel(const MaterialImage* image, int32_t x, int32_t y, bool with_alpha);
// The value of a colour in the map; 0 when the colour is absent.
int32_t ColorMapLookup(const std::map<uint32_t, int32_t>& color_map, uint32_t color);
// Each pixel as a 24-bit colour in cell form (red lowest), mapped through the colour map when one is
// given; black stays 0. An empty map when the file does not load (logged).
IntMap GenerateMapFromImage(const std::string& file_name,
                            const std::map<uint32_t, int32_t>* color_map = nullptr);

// True when (x1, y1) lies in the map and every cell between the two corners (clamped) holds value.
bool IsRectFilledWith(int32_t x0, int32_t x1, int32_t y0, int32_t y1, const IntMap& map, int32_t value);
// Grows a rectangle of the value at (x, y) in the direction (dx, dy), each -1, 0 or 1.
void GrowRect(IntMap& map, int32_t x, int32_t y, int32_t dx, int32_t dy, MapRect& rect, bool clear);
// The rectangle of the value at (x, y) found by growing towards its equal neighbours.
void FindRectAt(IntMap& map, int32_t x, int32_t y, MapRect& rect, bool clear);
// True when the rectangle lies inside one of the list (edges included).
bool IsRectInsideAny(const MapRect& rect, const std::vector<MapRect>& list);
// Rectangles covering every non-zero pixel of the image, larger ones first.
std::vector<MapRect> GenerateRectsFromImage(const std::string& file_name);

} // namespace grid
