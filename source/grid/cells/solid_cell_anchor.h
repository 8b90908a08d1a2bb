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

// The whole cells a body's write-back has moved all of the body's cells by at once: a cell of a body
// keeps its place less its body's shift, so that such a move writes the slots and no cell.
struct BodyCellShift
{
    int32_t x = 0;
    int32_t y = 0;
};

// Where a body keeps its shift, told by the rigid-body layer (null: no shift, as for no body).
using BodyCellShiftSource = const BodyCellShift* (*)(const b2Body* body);
void SetBodyCellShiftSource(BodyCellShiftSource source);
// The shift of the body (none for null or without a source).
BodyCellShift ShiftOfBody(const b2Body* body);

} // namespace grid
