#pragma once
// Circle hit tests on sprite rectangles: whether a circle (a world point and a radius) touches the
// rotated, scaled rectangle of a sprite, through its corners, its edges, then an even-odd point-in-polygon
// test for a centre inside. Touching is strict: a circle whose edge just reaches a corner does not touch.

#include "physics/ray_casts/sprite_circle_hit.h"
#include "utils/math/vector2.h"

#include <vector>

namespace as {
class Sprite;
}
class PixelSprite;
namespace zoru {
class IGraphics;
}

// The sprite's rectangle (texture rectangle, else its own size) about its pivot, through its transform.
bool SpriteTouchesCircle(as::Sprite& sprite, const kuvo::math::CVector2<float>& point, float radius);
// A pixel sprite whose pixels are all gone never touches.
bool PixelSpriteTouchesCircle(PixelSprite& sprite, const kuvo::math::CVector2<float>& point, float radius);
// The debug form: also outlines three sides of the tested rectangle in red, whatever the result.
bool DebugSpriteTouchesCircle(as::Sprite& sprite, const kuvo::math::CVector2<float>& point, float radius,
                              zoru::IGraphics* graphics);
