#pragma once
// What the cell world hands the game's material sounds, which lie above it: once a frame, at the end of
// a cell update that ran areas, the update areas whose sums the rules filled (with the update's fixed
// step of 1/60 s); and each frame the lava the world texture counted per tile. The game installs them
// with its material sounds; unset, nothing is heard. Main thread.

#include <cstdint>
#include <functional>

namespace grid {

class GridWorldThreaded;

struct CellWorldSounds
{
    std::function<void(GridWorldThreaded* const* areas, int32_t count, float dt)> areas;
    std::function<void(float x, float y, int32_t count)> lava;
};
CellWorldSounds& GetCellWorldSounds();

} // namespace grid
