#pragma once
// Small vector helpers shared by the emitter systems: lengths, turns and an entity's facing.

#include "component_framework/entity.h"
#include "utils/math/vector2.h"

#include <cmath>

namespace emitter_math {

using Vec2f = kuvo::math::CVector2<float>;

inline float LengthSquared(const Vec2f& v)
{
    return v.x * v.x + v.y * v.y;
}

// (cos a·x − sin a·y, sin a·x + cos a·y).
inline Vec2f Rotate(float angle, const Vec2f& v)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// atan2 of the rotation's sine and cosine entries.
inline float EntityAngle(const ZEF::Entity* entity)
{
    const kuvo::math::CMat22& m = entity->GetTransform().rotation;
    return std::atan2(m.ex.y, m.ex.x);
}

} // namespace emitter_math
