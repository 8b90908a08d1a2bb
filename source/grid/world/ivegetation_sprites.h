#pragma once
// grid::IVegetationSprites: the plant sprites that grow out of powder cells, as the cell world sees
// them. The sprites belong to the game's world frame, above this library: the game installs an
// implementation on the grid world; without one no cell grows a sprite. Main thread only: the update
// areas queue their requests and the frame step replays them.

#include <cstdint>
#include <string>

namespace as {
class Sprite;
}

namespace grid {

class ICell;

class IVegetationSprites
{
public:
    virtual ~IVegetationSprites() = default;

    // A sprite of the sprite file placed at (x, y) and hung into the world's plant layer, growing with
    // the cell's age when its animation asks for it. The display tree owns it; null when none can be
    // hung.
    virtual as::Sprite* GrowSprite(ICell* cell, const std::string& file, int32_t x, int32_t y) = 0;
    // The sprite's cell is gone or is another material: the sprite lets go of it and goes away.
    virtual void ReleaseSprite(as::Sprite* sprite) = 0;
    // The sprite's cell moved to (x, y): the sprite stands there now.
    virtual void MoveSprite(as::Sprite* sprite, int32_t x, int32_t y) = 0;
};

} // namespace grid
