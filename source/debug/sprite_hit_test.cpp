/*
 * Answers circle hits on sprites: the plain and debug forms get the corners first and test those,
 * while a pixel sprite is asked directly.
 */
#include "debug/sprite_hit_test.h"

#include "debug/debug_lines.h"
#include "game_utils/actionscript/sprite.h"
#include "physics/cell_bodies/pixel_sprite.h"
#include "physics/ray_casts/sprite_circle_hit.h"

#include <vector>

namespace {

using HitVec = kuvo::math::CVector2<float>;

} // namespace

bool SpriteTouchesCircle(as::Sprite& sprite, const HitVec& point, float radius)
{
    SpriteCorners corners;
    // The corners are read only if they could be computed; otherwise the answer is false.
    return GetSpriteCorners(sprite, corners) && CornersTouchCircle(corners, point, radius);
}

bool PixelSpriteTouchesCircle(PixelSprite& sprite, const HitVec& point, float radius)
{
    return sprite.TouchesCircle(point, radius);
}

bool DebugSpriteTouchesCircle(as::Sprite& sprite, const HitVec& point, float radius,
                              zoru::IGraphics* graphics)
{
    SpriteCorners corners;
    if (!GetSpriteCorners(sprite, corners)) {
        return false;
    }
    // The first corner is not repeated at the end, so the closing side stays undrawn.
    DrawPolyline(graphics, std::vector<HitVec>(corners.begin(), corners.end()),
                 kuvo::CColorFloat(1.0f, 0.0f, 0.0f, 1.0f));
    return CornersTouchCircle(corners, point, radius);
}
