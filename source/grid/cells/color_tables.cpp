/*
 * Hands out cell colours from two fire tables and a lava map held in file-level variables and
 * filled on first use. Both fire getters go through SampleColorTable, which loads when the table
 * is empty and then picks or blends columns, while lava takes a random column of its own map. A
 * load that fails leaves its table empty, so the next request tries the file again.
 */
#include "grid/cells/color_tables.h"

#include "grid/core/image_map.h"
#include "utils/logger/logger.h"
#include "utils/math/color.h"
#include "utils/random/random.h"
#include "zoru/image_file.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace grid {

namespace {

ColorTable gFireTable;
ColorTable gFireGlowTable;
IntMap gLavaMap;

// Pixels read as little-endian words of their r, g, b, a bytes: the cell colour form.
void LoadTable(ColorTable& table, const std::string& file_name)
{
    int width = 0;
    int height = 0;
    int channels_in_file = 0;
    // The last argument asks for 4 channels whatever the file holds, which the byte count of the
    // copy below relies on.
    uint8_t* data =
        zoru::DecodeImageFile(*zoru::GetImageFileSystem(), file_name, &width, &height, &channels_in_file, 4);
    if (!data) {
        logger_error << "Error - couldn't load colour table " << file_name << "\n";
        return;
    }
    table = ColorTable(width, height);
    // The cast comes first so that the whole product is computed as size_t and not as int32.
    std::memcpy(table.GetData(), data, static_cast<size_t>(width) * height * 4);
    std::free(data);
}

} // namespace

uint32_t SampleColorTable(float t, ColorTable& table, const std::string& file_name, int32_t row)
{
    if (table.GetSize() == 0) {
        LoadTable(table, file_name);
    }
    const int32_t width = table.GetWidth();
    if (width <= 0) {
        return 0;
    }
    // Scaled by the width, not by width - 1. In a row of 4, t = 0.5 gives x = 2 and returns column
    // 2 as stored; t = 0.6 gives about 2.4 and mixes columns 2 and 3 with a fraction of 0.4; t =
    // 0.9 gives about 3.6, which has no right-hand neighbour and returns column 3.
    const float x = static_cast<float>(width) * t;
    if (x >= static_cast<float>(width)) {
        return table.Get(width - 1, row);
    }
    if (x <= 0.0f) {
        return table.Get(0, row);
    }
    const int32_t d = static_cast<int32_t>(std::floor(x));
    if (static_cast<float>(d) == x || d + 1 >= width) {
        return table.Get(d, row);
    }
    const float fraction = x - static_cast<float>(d);
    const kuvo::CColorFloat a(table.Get(d, row));
    const kuvo::CColorFloat b(table.Get(d + 1, row));
    const kuvo::CColorFloat mixed = a + fraction * (b - a);
    return ColorFloatToRGBA32(mixed) | 0xFF000000u;
}

uint32_t GetFireColor(float t, int32_t row)
{
    return SampleColorTable(t, gFireTable, "data/materials_gfx/colors_fire.png", row);
}

uint32_t GetFireGlowColor(float t, int32_t row)
{
    return SampleColorTable(t, gFireGlowTable, "data/materials_gfx/colors_fire_glow.png", row);
}

uint32_t GetLavaColor(int32_t row)
{
    if (gLavaMap.GetSize() == 0) {
        gLavaMap = GenerateMapFromImage("data/materials_gfx/colors_lava.bmp");
        if (gLavaMap.GetSize() == 0) {
            return 0;
        }
    }
    const int32_t column = RandomInRange(0, gLavaMap.GetWidth() - 1);
    return static_cast<uint32_t>(gLavaMap.Get(column, row)) | 0xFF000000u;
}

} // namespace grid
