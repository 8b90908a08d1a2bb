#pragma once
// Distances between points, and from a point to an axis-aligned rectangle.

#include "utils/math/vector2.h"

namespace kuvo::math {

// The Euclidean distance; the squares are summed in float, the root taken in double.
float Distance(const CVector2<float>& a, const CVector2<float>& b);

// The squared distance from p to the nearest point of the rectangle lo-hi; 0 inside and on the border.
float DistanceSquaredToRect(const CVector2<float>& p, const CVector2<float>& lo, const CVector2<float>& hi);

} // namespace kuvo::math
