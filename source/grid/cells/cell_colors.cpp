/*
 * Mixes packed 32-bit colours channel by channel and uses that mix to draw up to two grass pixels
 * above a cell. DrawGrass works upwards and returns at the first test that fails, so the upper
 * pixel needs the lower one. Where a pixel would leave the tile, the cell's own position is queued
 * instead of the pixel's.
 */
#include "grid/cells/cell_colors.h"

#include "grid/cells/cell.h"

namespace grid {

namespace {

constexpr uint32_t kFlowerColor = 0xFF8537EAu;

void DeferGrass(std::vector<IntPoint>* deferred, int32_t x, int32_t y)
{
    if (deferred) {
        deferred->push_back({x, y});
    }
}

bool IsEmptyForGrass(const IntMap& materials, int32_t x, int32_t y)
{
    return materials.IsInside(x, y) && materials.Get(x, y) == -1;
}

// Fades a blade pixel in over the 1000 frames after `since`.
uint32_t FadeInBlade(uint32_t color, int32_t age, int32_t since)
{
    // Blending at full weight would still darken: a channel of 200 gives 200 * 255 >> 8 = 199.
    // Returning the colour itself ends the fade exactly.
    if (age >= since + 1000) {
        return color;
    }
    // With since 1000 and age 1500, c is 127, so a channel of 200 becomes 99. Alpha fades too.
    return BlendColors(color, 0, static_cast<int32_t>((age - since) * 0.001 * 255));
}

} // namespace

uint32_t BlendColors(uint32_t a, uint32_t b, int32_t c)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int32_t ca = static_cast<int32_t>((a >> shift) & 0xFFu);
        const int32_t cb = static_cast<int32_t>((b >> shift) & 0xFFu);
        result |= (static_cast<uint32_t>((ca * c + cb * (255 - c)) >> 8) & 0xFFu) << shift;
    }
    return result;
}

void DrawGrass(ICell* cell, IntPoint at, int32_t x, int32_t y, IntPoint tile_min, uint32_t* colors,
               const IntMap& materials, uint32_t color, std::vector<IntPoint>* deferred, bool is_grass)
{
    const int32_t age = cell->GetAge();
    // Bit 2 of the world column leaves four columns with grass, then four without.
    if (age <= 1000 || (at.x & 4) != 0) {
        return;
    }
    if (y - tile_min.y < 1) {
        DeferGrass(deferred, x, y);
        return;
    }
    if (!IsEmptyForGrass(materials, x, y - 1)) {
        return;
    }
    const int32_t width = materials.GetWidth();
    const uint32_t blade = FadeInBlade(color, age, 1000);
    colors[(y - 1) * width + x] = blade;
    if (age <= 2000 || (at.y & 8) != 0) {
        return;
    }
    if (y - tile_min.y < 2) {
        DeferGrass(deferred, x, y);
        return;
    }
    if (!IsEmptyForGrass(materials, x, y - 2)) {
        return;
    }
    const bool flower = is_grass && ((at.y * 7 + at.x * 3) & 8) == 0;
    const uint32_t tip = FadeInBlade(flower ? kFlowerColor : blade, age, 2000);
    int32_t tip_x = x;
    if (((at.y * 2 - at.x * 3) & 4) == 0) {
        if (x - tile_min.x < 1) {
            DeferGrass(deferred, x, y);
            return;
        }
        tip_x = x - 1;
    }
    colors[(y - 2) * width + tip_x] = tip;
}

} // namespace grid
