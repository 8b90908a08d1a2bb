#pragma once
// Colours, boxes and rotated vectors made from their parts.

#include "utils/math/aabb.h"
#include "utils/math/color.h"
#include "utils/math/vector2.h"

#include <cstdint>

// Each channel = byte / 255 in float; the flag is clear.
kuvo::CColorFloat ColorFromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

constexpr kuvo::ByteColor Color32FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return kuvo::ByteColor{r, g, b, a};
}

// (a.x, a.y, b.x, b.y) as they come: the corners are not reordered.
constexpr types::aabb BoxFromCorners(const kuvo::math::CVector2<float>& a,
                                     const kuvo::math::CVector2<float>& b)
{
    return types::aabb{a.x, a.y, b.x, b.y};
}

// Turns v in place by angle radians (counter-clockwise for y up) and returns it. Sine and cosine are
// taken in double and rounded to float, as CMat22::SetAngle does.
kuvo::math::CVector2<float>& RotateVector2(kuvo::math::CVector2<float>& v, float angle);
