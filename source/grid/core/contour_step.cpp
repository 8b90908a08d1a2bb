/*
 * Turns the filled pixels around a lattice corner into the next step of a boundary walk.
 */
#include "grid/core/contour_step.h"

namespace grid {

int32_t ContourDirectionOfCase(int32_t corner_case, int32_t previous)
{
    switch (corner_case) {
    case 1:
    case 5:
    case 13:
        return kContourUp;
    case 2:
    case 3:
    case 7:
        return kContourRight;
    case 4:
    case 12:
    case 14:
        return kContourLeft;
    case 8:
    case 10:
    case 11:
        return kContourDown;
    // Cases 6 and 9 join two boundaries at one corner; the arriving step picks the branch.
    case 6:
        return previous == kContourUp ? kContourLeft : kContourRight;
    case 9:
        return previous == kContourRight ? kContourUp : kContourDown;
    default:
        return kContourNone;
    }
}

} // namespace grid
