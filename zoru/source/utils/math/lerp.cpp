/*
 * Blends floats, vectors and colours from a toward b; at t = 1 rounding may miss b slightly.
 */
#include "utils/math/lerp.h"

namespace kuvo::math {

float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

CVector2<float> Lerp(const CVector2<float>& a, const CVector2<float>& b, float t)
{
    return a + CVector2<float>(b.x - a.x, b.y - a.y) * t;
}

CColorFloat Lerp(const CColorFloat& a, const CColorFloat& b, float t)
{
    return a + t * (b - a);
}

} // namespace kuvo::math
