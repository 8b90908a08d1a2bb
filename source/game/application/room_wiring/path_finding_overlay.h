#pragma once
// The path-finding debug overlay: one texel per node over the camera's view, showing solid (grey),
// liquid (blue), danger (red) and marked (green) nodes while mDrawPathFindingGrid is set, and the walked
// routes while mRenderPathFinding is set. Drawn by a sprite in the world's top layer. Main thread.

#include "utils/math/vector2.h"

#include <vector>

struct PathFindingDebugSegment;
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

    // The frame's overlay from the camera's drawn corner; hidden when neither setting is on.
    void Update(grid::PathFindingGrid& grid, const kuvo::math::CVector2<float>& corner, bool draw_grid,
                const std::vector<PathFindingDebugSegment>* routes);

private:
    void DrawRoutes(grid::PathFindingGrid& grid, int32_t origin_x, int32_t origin_y,
                    const std::vector<PathFindingDebugSegment>& routes);

    as::Sprite* mLayer = nullptr;
    zoru::IGraphics* mGraphics = nullptr;
    as::Sprite* mSprite = nullptr; // owned by the layer while in it
    zoru::ITexture* mTexture = nullptr;
};
