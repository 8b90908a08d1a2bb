/*
 * Straight-line measures between float points and from a point to a rectangle.
 */
#include "utils/math/distance.h"

#include <algorithm>
#include <cmath>

namespace kuvo::math {

float Distance(const CVector2<float>& a, const CVector2<float>& b)
{
    const float dy = a.y - b.y;
    const float dx = a.x - b.x;
    const float sum = dy * dy + dx * dx;
    return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}

float DistanceSquaredToRect(const CVector2<float>& p, const CVector2<float>& lo, const CVector2<float>& hi)
{
    // With lo.y <= hi.y at most one difference is positive: lo.y 2, hi.y 5 and p.y 7 give dy 2.
    const float dy = std::max({0.0f, p.y - hi.y, lo.y - p.y});
    const float dx = std::max({0.0f, p.x - hi.x, lo.x - p.x});
    return dy * dy + dx * dx;
}

} // namespace kuvo::math
