#pragma once
// kuvo::math::CXForm: position, rotation and scale of an entity or a sprite. A point is scaled first,
// then rotated, then moved. The default transform is the identity.

#include "utils/math/mat22.h"
#include "utils/math/vector2.h"

namespace kuvo::math {

template <typename T> struct CXForm
{
    CVector2<T> position{};
    CMat22 rotation{};
    CVector2<T> scale{1, 1};

    // a's frame applied to b: b expressed in the frame that contains a.
    static constexpr CXForm Multiply(const CXForm& a, const CXForm& b)
    {
        CXForm result;
        const CVector2<T> scaled(a.scale.x * b.position.x, a.scale.y * b.position.y);
        result.position = a.position + MulMatrixVector(a.rotation, scaled);
        result.rotation =
            CMat22(MulMatrixVector(a.rotation, b.rotation.ex), MulMatrixVector(a.rotation, b.rotation.ey));
        result.scale = CVector2<T>(a.scale.x * b.scale.x, a.scale.y * b.scale.y);
        return result;
    }
};

// X.rotation · p + X.position.
constexpr CVector2<float> TransformPointNoScale(const CXForm<float>& xform, const CVector2<float>& p)
{
    return MulMatrixVector(xform.rotation, p) + xform.position;
}

// The transposed rotation applied to p - X.position.
constexpr CVector2<float> InverseTransformPointNoScale(const CXForm<float>& xform, const CVector2<float>& p)
{
    return MulTMatrixVector(xform.rotation, CVector2<float>(p.x - xform.position.x, p.y - xform.position.y));
}

// The inverse without scale, then divided by the scale; a zero scale component leaves its axis undivided.
constexpr CVector2<float> InverseTransformPoint(const CXForm<float>& xform, const CVector2<float>& p)
{
    CVector2<float> result = InverseTransformPointNoScale(xform, p);
    if (xform.scale.x != 0.0f) {
        result.x /= xform.scale.x;
    }
    if (xform.scale.y != 0.0f) {
        result.y /= xform.scale.y;
    }
    return result;
}

} // namespace kuvo::math

// X.rotation · (X.scale ⊙ p) + X.position: a local point in the transform's parent frame.
constexpr kuvo::math::CVector2<float> TransformPoint(const kuvo::math::CXForm<float>& xform,
                                                     const kuvo::math::CVector2<float>& p)
{
    const kuvo::math::CVector2<float> scaled(xform.scale.x * p.x, xform.scale.y * p.y);
    return kuvo::math::MulMatrixVector(xform.rotation, scaled) + xform.position;
}
