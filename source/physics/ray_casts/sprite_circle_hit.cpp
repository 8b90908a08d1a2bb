/*
 * Builds the four transformed corners of a sprite's rectangle and tests a circle against them.
 * GetSpriteCorners derives the corners from size, pivot and transform; CornersTouchCircle then
 * takes them with the circle's centre and radius. The corners must run around the rectangle in
 * order, since the edge test and the polygon test both join neighbours and close the loop from
 * last to first.
 */
#include "physics/ray_casts/sprite_circle_hit.h"

#include "game_utils/actionscript/sprite.h"
#include "utils/math/xform.h"

namespace {

using HitVec = kuvo::math::CVector2<float>;

float HitDistanceSquared(const HitVec& a, const HitVec& b)
{
    const HitVec d = a - b;
    return d.x * d.x + d.y * d.y;
}

// The point of the segment closest to the point, clamped to its ends.
HitVec ClosestOnEdge(const HitVec& start, const HitVec& end, const HitVec& point)
{
    const HitVec d = end - start;
    const float length_squared = d.x * d.x + d.y * d.y;
    // A zero-length edge has no direction, and the division below would be by zero.
    if (length_squared == 0.0f) {
        return start;
    }
    // Position of the projection along the edge: for (0, 0) to (10, 0) and the point (4, 3), t =
    // 40 / 100 = 0.4, which gives (4, 0).
    const float t = ((point.x - start.x) * d.x + (point.y - start.y) * d.y) / length_squared;
    if (t <= 0.0f) {
        return start;
    }
    if (t >= 1.0f) {
        return end;
    }
    return start + d * t;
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
        // Only edges that straddle the point's height count. A vertex at exactly that height
        // belongs to one side only, so it is not counted twice, and horizontal edges drop out,
        // which keeps the divisor below from being zero.
        if ((point.y <= previous.y) != (point.y <= current.y)) {
            if ((point.x <= previous.x) != (point.x <= current.x)) {
                // For the edge (0, 0) to (10, 10) and the point (2, 4) the crossing is at x = 4,
                // to the right of the point, so it counts.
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

HitVec SpriteHitSize(as::Sprite& sprite)
{
    return sprite.source_rect ? HitVec(sprite.source_rect->w, sprite.source_rect->h)
                              : sprite.GetTextureSize();
}

bool GetSpriteCorners(as::Sprite& sprite, SpriteCorners& corners)
{
    return GetSpriteCorners(sprite, SpriteHitSize(sprite), corners);
}

bool GetSpriteCorners(as::Sprite& sprite, const HitVec& size, SpriteCorners& corners)
{
    // The corners stay untouched on this path, so callers must check the result.
    if (size.x == 0.0f || size.y == 0.0f) {
        return false;
    }
    const HitVec pivot = sprite.centre_offset;
    const SpriteCorners local = {HitVec(-pivot.x, -pivot.y), HitVec(size.x - pivot.x, -pivot.y),
                                 HitVec(size.x - pivot.x, size.y - pivot.y),
                                 HitVec(-pivot.x, size.y - pivot.y)};
    for (size_t i = 0; i < corners.size(); ++i) {
        corners[i] = TransformPoint(sprite.xform, local[i]);
    }
    return true;
}

bool CornersTouchCircle(const SpriteCorners& corners, const HitVec& point, float radius)
{
    const float r2 = radius * radius;
    for (const HitVec& corner : corners) {
        if (r2 > HitDistanceSquared(point, corner)) {
            return true;
        }
    }
    for (size_t i = 0; i < corners.size(); ++i) {
        if (r2 > HitDistanceSquared(point, ClosestOnEdge(corners[i], corners[(i + 1) % 4], point))) {
            return true;
        }
    }
    // Needed when the circle lies wholly inside the rectangle, out of reach of every edge.
    return PointInPolygon(point, corners.data(), static_cast<int>(corners.size()));
}
