#pragma once
// Readable names of the cell and sprite types that physics components hold as run-time members, and
// the fixed-capacity arrays stored inside a verlet body. The rigid-body types' names belong to the
// physics library.

#include "physics/rigid_bodies/physics_value_types.h"
#include "utils/any/value_type_info.h"
#include "utils/math/vector2.h"

#include <array>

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

KUVO_POINTEE_TYPE(VerletSprite, "class VerletSprite");
KUVO_POINTEE_TYPE(grid::ICell, "class grid::ICell");
KUVO_VALUE_TYPE(FloatArrayInline, "struct FloatArrayInline");
KUVO_VALUE_TYPE(Vec2ArrayInline, "struct Vec2ArrayInline");
KUVO_VALUE_TYPE(UintArrayInline, "struct UintArrayInline");
KUVO_VALUE_TYPE(VerletLinkArrayInline, "struct VerletLinkArrayInline");
