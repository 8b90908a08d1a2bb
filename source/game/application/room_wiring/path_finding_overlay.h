#pragma once
// The path-finding debug overlay: one texel per node over the camera's view, showing solid (grey),
// liquid (blue), danger (red) and marked (green) nodes while mDrawPathFindingGrid is set (the walked
// routes go to the debug interface's markers). Drawn by a sprite in the world's top layer. Main thread.

#include "utils/math/vector2.h"

namespace as {
class Sprite;
}
namespace grid {
class PathFindingGrid;
}
namespace zoru {
class IGraphics;
class ITexture;
} // namespace zoru

class PathFindingOverlay
{
public:
    // Without a layer or graphics the overlay never shows.
    PathFindingOverlay(as::Sprite* top_layer, zoru::IGraphics* graphics);
    // Takes the sprite out of the layer and frees the texture.
    ~PathFindingOverlay();
    PathFindingOverlay(const PathFindingOverlay&) = delete;
    PathFindingOverlay& operator=(const PathFindingOverlay&) = delete;

    // The frame's overlay from the camera's drawn corner; hidden while the grid is not drawn.
    void Update(grid::PathFindingGrid& grid, const kuvo::math::CVector2<float>& corner, bool draw_grid);

private:
    as::Sprite* mLayer = nullptr;
    zoru::IGraphics* mGraphics = nullptr;
    as::Sprite* mSprite = nullptr; // owned by the layer while in it
    zoru::ITexture* mTexture = nullptr;
};
