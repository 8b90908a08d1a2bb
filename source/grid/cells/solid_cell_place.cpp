/*
 * Answers a body's shift through one installed function, giving a zero shift when the body,
 * function or result is null.
 */
#include "grid/cells/solid_cell_anchor.h"

namespace grid {

namespace {

BodyCellShiftSource gShiftSource = nullptr;

} // namespace

void SetBodyCellShiftSource(BodyCellShiftSource source)
{
    gShiftSource = source;
}

BodyCellShift ShiftOfBody(const b2Body* body)
{
    const BodyCellShift* shift = body && gShiftSource ? gShiftSource(body) : nullptr;
    return shift ? *shift : BodyCellShift{};
}

} // namespace grid
