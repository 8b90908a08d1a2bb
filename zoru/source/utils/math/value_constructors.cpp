/*
 * Builds float colours from bytes and rotates vectors in place.
 */
#include "utils/math/value_constructors.h"

#include <cmath>

kuvo::CColorFloat ColorFromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return kuvo::CColorFloat(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                             static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f);
}

kuvo::math::CVector2<float>& RotateVector2(kuvo::math::CVector2<float>& v, float angle)
{
    const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
    const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
    // Both components are copied first, because v.x is overwritten before v.y is computed from the
    // old x.
    const float x = v.x;
    const float y = v.y;
    v.x = c * x - s * y;
    v.y = c * y + s * x;
    return v;
}
