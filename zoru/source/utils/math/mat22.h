#pragma once
// kuvo::math::CMat22: a 2x2 rotation held as its two columns, ex = (cos a, sin a) and
// ey = (-sin a, cos a). The entity transform and the sprites keep their rotation in this form.

#include "utils/math/vector2.h"

#include <cmath>

namespace kuvo::math {

struct CMat22
{
    CVector2<float> ex{1.0f, 0.0f};
    CVector2<float> ey{0.0f, 1.0f};

    constexpr CMat22() = default;
    constexpr CMat22(const CVector2<float>& ex_, const CVector2<float>& ey_) : ex(ex_), ey(ey_) {}

    static CMat22 FromAngle(float angle)
    {
        CMat22 matrix;
        matrix.SetAngle(angle);
        return matrix;
    }

    // Sine and cosine are taken in double and rounded to float.
    void SetAngle(float angle)
    {
        const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
        const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
        ex = CVector2<float>(c, s);
        ey = CVector2<float>(-s, c);
    }
};

// M · v.
constexpr CVector2<float> MulMatrixVector(const CMat22& m, const CVector2<float>& v)
{
    return CVector2<float>(m.ex.x * v.x + m.ey.x * v.y, m.ex.y * v.x + m.ey.y * v.y);
}

// Transposed M · v: for a rotation, the inverse rotation.
constexpr CVector2<float> MulTMatrixVector(const CMat22& m, const CVector2<float>& v)
{
    return CVector2<float>(CVector2<float>::Dot(v, m.ex), CVector2<float>::Dot(v, m.ey));
}

} // namespace kuvo::math
