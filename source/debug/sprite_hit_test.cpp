#include "debug/sprite_hit_test.h"

#include "debug/debug_lines.h"
#include "debug/layer/simple_widgets.h"
#include "game_utils/actionscript/sprite.h"
#include "physics/pixel_sprite.h"

#include <array>

namespace {

using HitVec = kuvo::math::CVector2<float>;

float HitDistanceSquared(const HitVec& a, const HitVec& b)
{
    const HitVec d = a - b;
    return d.x * d.x + d.y * d.y;
}

// False when the sprite has no area.
bool SpriteCorners(as::Sprite& sprite, std::array<HitVec, 4>& corners)
{
    const HitVec size =
        sprite.source_rect ? HitVec(sprite.source_rect->w, sprite.source_rect->h) : sprite.GetTextureSize();
    if (size.x == 0.0f || size.y == 0.0f) {
        return false;
    }
    const HitVec pivot = sprite.centre_offset;
    const std::array<HitVec, 4> local = {HitVec(-pivot.x, -pivot.y), HitVec(size.x - pivot.x, -pivot.y),
                                         HitVec(size.x - pivot.x, size.y - pivot.y),
                                         HitVec(-pivot.x, size.y - pivot.y)};
    for (size_t i = 0; i < 4; ++i) {
        corners[i] = TransformPoint(sprite.xform, local[i]);
    }
    return true;
}

bool CornersTouchCircle(const std::array<HitVec, 4>& corners, const HitVec& point, float radius)
{
    const float r2 = radius * radius;
    for (const HitVec& corner : corners) {
        if (r2 > HitDistanceSquared(point, corner)) {
            return true;
        }
    }
    for (size_t i = 0; i < 4; ++i) {
        const HitVec closest = ClosestPointOnSegment(corners[i], corners[(i + 1) % 4], point);
        if (r2 > HitDistanceSquared(point, closest)) {
            return true;
        }
    }
    return PointInPolygon(point, corners.data(), 4);
}

} // namespace

bool PointInPolygon(const HitVec& point, const HitVec* vertices, int count)
{
    if (count <= 0) {
        return false;
    }
    bool inside = false;
    HitVec previous = vertices[count - 1];
    for (int i = 0; i < count; ++i) {
        const HitVec current = vertices[i];
        if ((point.y <= previous.y) != (point.y <= current.y)) {
            if ((point.x <= previous.x) != (point.x <= current.x)) {
                const float crossing =
                    current.x + (previous.x - current.x) * (point.y - current.y) / (previous.y - current.y);
                if (point.x <= crossing) {
                    inside = !inside;
                }
            } else if (point.x <= previous.x) {
                inside = !inside;
            }
        }
        previous = current;
    }
    return inside;
}

bool PointInPolygon(const HitVec& point, const std::vector<HitVec>& vertices)
{
    return PointInPolygon(point, vertices.data(), static_cast<int>(vertices.size()));
}

bool SpriteTouchesCircle(as::Sprite& sprite, const HitVec& point, float radius)
{
    std::array<HitVec, 4> corners;
    return SpriteCorners(sprite, corners) && CornersTouchCircle(corners, point, radius);
}

bool PixelSpriteTouchesCircle(PixelSprite& sprite, const HitVec& point, float radius)
{
    return !sprite.mEmptied && SpriteTouchesCircle(sprite, point, radius);
}

bool DebugSpriteTouchesCircle(as::Sprite& sprite, const HitVec& point, float radius,
                              zoru::IGraphics* graphics)
{
    std::array<HitVec, 4> corners;
    if (!SpriteCorners(sprite, corners)) {
        return false;
    }
    DrawPolyline(graphics, std::vector<HitVec>(corners.begin(), corners.end()),
                 kuvo::CColorFloat(1.0f, 0.0f, 0.0f, 1.0f));
    return CornersTouchCircle(corners, point, radius);
}
