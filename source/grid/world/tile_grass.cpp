// Grass blades of the world texture: one or two pixels above old grass cells.

#include "grid/cells/cell.h"
#include "grid/cells/cell_colors.h"
#include "grid/world/tile_canvas.h"

namespace grid {

namespace {

// Ages in frames: the first blade pixel appears after the first, the second after the second; each
// fades in over the following 1000 frames.
constexpr int32_t kFirstBladeAge = 1000;
constexpr int32_t kSecondBladeAge = 2000;
constexpr int32_t kBladeFadeFrames = 1000; // the fade runs at 0.001 of full strength a frame
constexpr uint32_t kFlowerColor = 0xFF8537EAu;

// The blade colour faded towards transparent black while the blade is younger than its fade.
uint32_t FadeIn(uint32_t color, int32_t age, int32_t since)
{
    if (age >= since + kBladeFadeFrames) {
        return color;
    }
    return BlendColors(color, 0u, static_cast<int32_t>(static_cast<double>(age - since) * 0.001 * 255.0));
}

bool IsEmptyAt(const TileCanvas& canvas, int32_t x, int32_t y)
{
    return canvas.Contains(x, y) && canvas.materials[canvas.Index(x, y)] == -1;
}

void Defer(std::vector<IntPoint>* deferred, int32_t x, int32_t y)
{
    if (deferred) {
        deferred->push_back({x, y});
    }
}

} // namespace

void DrawGrass(const TileCanvas& canvas, ICell* cell, int32_t x, int32_t y, const TileRect& bounds,
               uint32_t color, std::vector<IntPoint>* deferred, bool is_grass_material)
{
    const int32_t age = cell->GetAge();
    const int32_t wx = canvas.ox + x;
    const int32_t wy = canvas.oy + y;
    if (age <= kFirstBladeAge || (wx & 4) != 0) {
        return;
    }
    if (y - bounds.y0 < 1) {
        Defer(deferred, x, y);
        return;
    }
    if (!IsEmptyAt(canvas, x, y - 1)) {
        return;
    }
    const uint32_t first = FadeIn(color, age, kFirstBladeAge);
    canvas.colors[canvas.Index(x, y - 1)] = first;
    if (age <= kSecondBladeAge || (wy & 8) != 0) {
        return;
    }
    if (y - bounds.y0 < 2) {
        Defer(deferred, x, y);
        return;
    }
    if (!IsEmptyAt(canvas, x, y - 2)) {
        return;
    }
    uint32_t second = first;
    if (is_grass_material && ((wy * 7 + wx * 3) & 8) == 0) {
        second = kFlowerColor;
    }
    second = FadeIn(second, age, kSecondBladeAge);
    int32_t tip_x = x;
    if (((wy * 2 - wx * 3) & 4) == 0) {
        if (x - bounds.x0 < 1) {
            Defer(deferred, x, y);
            return;
        }
        tip_x = x - 1;
    }
    canvas.colors[canvas.Index(tip_x, y - 2)] = second;
}

} // namespace grid
