#pragma once
// Whether a circle (a world point and a radius) touches the rotated, scaled rectangle of a sprite: through
// a corner, through an edge, then by an even-odd point-in-polygon test for a centre inside. Touching is
// strict: a circle whose rim just reaches the rectangle does not touch.

#include "utils/math/vector2.h"

#include <array>
#include <vector>

namespace as {
class Sprite;
}

using SpriteCorners = std::array<kuvo::math::CVector2<float>, 4>;

// Even-odd rule, with a ray towards +x.
bool PointInPolygon(const kuvo::math::CVector2<float>& point, const kuvo::math::CVector2<float>* vertices,
                    int count);
bool PointInPolygon(const kuvo::math::CVector2<float>& point,
                    const std::vector<kuvo::math::CVector2<float>>& vertices);

// The sprite's rectangle (its texture rectangle, else its own size) about its pivot, through its
// transform, in the order (-px, -py), (w - px, -py), (w - px, h - py), (-px, h - py). False for a
// rectangle without width or height.
bool GetSpriteCorners(as::Sprite& sprite, SpriteCorners& corners);
// The same for a rectangle of the size given.
bool GetSpriteCorners(as::Sprite& sprite, const kuvo::math::CVector2<float>& size, SpriteCorners& corners);
// The texture rectangle's size, else the sprite's own (texture) size.
kuvo::math::CVector2<float> SpriteHitSize(as::Sprite& sprite);
bool CornersTouchCircle(const SpriteCorners& corners, const kuvo::math::CVector2<float>& point, float radius);
