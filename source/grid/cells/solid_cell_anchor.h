#pragma once
// The tie from a solid cell to the rigid body it belongs to. The rigid-body layer fills it.

#include <cstdint>

class b2Body;

namespace grid {

// Packed to four-byte alignment so that a solid cell, which holds one, fits one cache line: the body
// write-back and the area pass go through every body cell each frame.
struct __attribute__((packed, aligned(4))) SolidCellAnchor
{
    b2Body* body = nullptr;
    // Centre of the cell in body-local rigid-body units.
    double localX = 0.0;
    double localY = 0.0;
    // The cell's place in the body's image (images are at most 65,535 cells across).
    uint16_t imageX = 0;
    uint16_t imageY = 0;
};

// The widest and tallest body image an anchor can place a cell in.
constexpr int32_t kMaxBodyImageSide = UINT16_MAX + 1;

} // namespace grid
