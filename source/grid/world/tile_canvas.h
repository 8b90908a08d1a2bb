#pragma once
// TileCanvas: the world texture's three buffers as the tile drawing writes them, with the window's
// origin in the world. Shared by the tile jobs and by the main thread's finishing work; whoever holds
// one keeps to the pixels the drawing rules give it (a job: its own tile).

#include "grid/core/igrid_world.h"
#include "grid/world/world_texture.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace grid {

class CellData;
class ICell;

// A cell in this state has run out and is not drawn.
constexpr int32_t kCellStateExpired = 4;

struct TileCanvas
{
    uint32_t* colors = nullptr;
    uint32_t* glows = nullptr;
    int32_t* materials = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t ox = 0;
    int32_t oy = 0;

    std::size_t Index(int32_t x, int32_t y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    }
    bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// Grass blades above a grass cell at window position (x, y) with colour `color`: they fade in after
// 1000 and 2000 frames on alternating stripes of columns, the second pixel a flower here and there on
// the material "grass". A blade pixel that would fall outside `bounds` is not drawn: the cell goes into
// `deferred` instead (when given), to be drawn once every tile is done.
void DrawGrass(const TileCanvas& canvas, ICell* cell, int32_t x, int32_t y, const TileRect& bounds,
               uint32_t color, std::vector<IntPoint>* deferred, bool is_grass_material);

// The alpha with which a gas or fire pixel of base colour `base` covers what lies behind it: 128 for
// fire; a gas's own alpha, fading over the last 100 frames of its material's lifetime.
int32_t TranslucentAlpha(ICell* cell, const CellData& data, int32_t kind, uint32_t base);

// Writes a run that a tile job left (or could write itself).
void ApplyRun(const TileCanvas& canvas, const DeferredRun& run);

} // namespace grid
