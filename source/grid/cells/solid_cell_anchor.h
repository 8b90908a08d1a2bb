#pragma once
// The tie from a solid cell to the rigid body it belongs to.

#include <cstdint>

class b2Body;

namespace grid {

class PhysicsBridge;

struct SolidCellAnchor
{
    PhysicsBridge* bridge = nullptr;
    b2Body* body = nullptr;
    // The cell's place in the body's image.
    int32_t local_x = 0;
    int32_t local_y = 0;
};

} // namespace grid
