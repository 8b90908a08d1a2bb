#pragma once
// The tie from a solid cell to the rigid body it belongs to. The rigid-body layer fills it.

#include <cstdint>

class b2Body;

namespace grid {

struct SolidCellAnchor
{
    b2Body* body = nullptr;
    // Centre of the cell in body-local rigid-body units.
    double localX = 0.0;
    double localY = 0.0;
    // The cell's place in the body's image.
    int32_t imageX = 0;
    int32_t imageY = 0;
    // The body's number when the anchor was set, -1 without a body.
    int32_t bodyTag = -1;
    // The world cell the cell maps to at the body's current pose.
    int32_t worldX = 0;
    int32_t worldY = 0;
};

} // namespace grid
