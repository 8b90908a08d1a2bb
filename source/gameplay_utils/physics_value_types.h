#pragma once
// Readable names of the rigid-body and cell types that physics components hold as run-time members,
// and the fixed-capacity arrays stored inside a verlet body. Only pointers to the rigid-body types are
// kept, so forward declarations are enough here.

#include "utils/any/value_type_info.h"
#include "utils/math/vector2.h"

#include <array>
#include <box2d/b2_math.h>

class b2Body;
class b2Joint;
class b2WeldJoint;
class VerletSprite;
namespace grid {
class ICell;
}

inline constexpr int kVerletMaxPoints = 160;
inline constexpr int kVerletMaxLinks = 320;

// One distance link of a verlet body: two point indices and the resting length in pixels.
struct VerletLink
{
    unsigned int i = 0;
    unsigned int j = 0;
    float resting_distance = 0.0f;
};

using FloatArrayInline = std::array<float, kVerletMaxPoints>;
using Vec2ArrayInline = std::array<kuvo::math::CVector2<float>, kVerletMaxPoints>;
using UintArrayInline = std::array<unsigned int, kVerletMaxPoints>;
using VerletLinkArrayInline = std::array<VerletLink, kVerletMaxLinks>;

KUVO_VALUE_TYPE(b2Body, "class b2Body");
KUVO_VALUE_TYPE(b2Joint, "class b2Joint");
KUVO_VALUE_TYPE(b2WeldJoint, "class b2WeldJoint");
KUVO_VALUE_TYPE(b2Vec2, "struct b2Vec2");
KUVO_VALUE_TYPE(VerletSprite, "class VerletSprite");
KUVO_VALUE_TYPE(grid::ICell, "class grid::ICell");
KUVO_VALUE_TYPE(FloatArrayInline, "struct FloatArrayInline");
KUVO_VALUE_TYPE(Vec2ArrayInline, "struct Vec2ArrayInline");
KUVO_VALUE_TYPE(UintArrayInline, "struct UintArrayInline");
KUVO_VALUE_TYPE(VerletLinkArrayInline, "struct VerletLinkArrayInline");
