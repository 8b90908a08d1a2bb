#pragma once
// Dust from the ground: the powder cells of a rectangle throw up cosmetic particles of their own
// material and colour, and may be crumbled by a landing character's ground damage. Main thread (it
// draws from the process-wide generator and changes cells).

#include <cstdint>

class CharacterDataComponent;
namespace grid {
class GridWorld;
}

struct DustRect
{
    float min_x, min_y, max_x, max_y;
};
struct DustVelocityBox
{
    float min_vx, min_vy, max_vx, max_vy;
};

// Rows min_y .. max_y - 1 and columns min_x .. max_x - 1 (truncated): each powder cell emits one
// particle `offset_y` pixels above it, with a velocity drawn from the box, living 5 to 10. With
// settings whose destroy_ground is above 0, each such cell then loses
// int(random in damage_min..damage_max x destroy_ground) hit points and turns to air below 1. A rectangle
// outside the world rectangle does nothing.
void KickUpCellsInRect(grid::GridWorld& world, const DustRect& rect, const DustVelocityBox& velocity,
                       float offset_y, int32_t damage_min, int32_t damage_max,
                       const CharacterDataComponent* settings);
