#pragma once
// Small vector helpers of the projectile and wand code, in single precision.

#include "utils/math/vector2.h"

#include <cmath>

namespace projectile_math {

using Vec2 = kuvo::math::CVector2<float>;

inline float Dot(const Vec2& a, const Vec2& b)
{
    return a.x * b.x + a.y * b.y;
}

inline float Length(const Vec2& v)
{
    return std::sqrt(Dot(v, v));
}

inline Vec2 Scaled(const Vec2& v, float s)
{
    return {v.x * s, v.y * s};
}

// The vector over its length; the zero vector for a zero vector.
inline Vec2 Unit(const Vec2& v)
{
    const float length = Length(v);
    return length > 0.0f ? Scaled(v, 1.0f / length) : Vec2(0.0f, 0.0f);
}

// The angle of the unit vector; 0 for a zero vector.
inline float AngleOf(const Vec2& v)
{
    const Vec2 u = Unit(v);
    return u.x == 0.0f && u.y == 0.0f ? 0.0f : std::atan2(u.y, u.x);
}

inline Vec2 Rotate(const Vec2& v, float t)
{
    const float c = std::cos(t);
    const float s = std::sin(t);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// v mirrored on the line of the unit normal n.
inline Vec2 Reflect(const Vec2& v, const Vec2& n)
{
    const float d = 2.0f * Dot(v, n);
    return {v.x - d * n.x, v.y - d * n.y};
}

} // namespace projectile_math
