/*
 * Solves line and segment crossings with 2D cross products, and tests points and segments against
 * rectangles, circles, polygons and boxes. SegmentCrossesRectEdges runs SegmentIntersection on one
 * edge after another, and SegmentIntersectsRect turns to it only when neither end point lies
 * inside. SegmentOverlapsBox decides without computing a crossing point. No state is kept between
 * calls.
 */
#include "utils/math/geometry.h"

#include <cmath>

using kuvo::math::CVector2;

namespace kuvo::math {

CVector2<float> LineIntersection(const CVector2<float>& p1, const CVector2<float>& p2,
                                 const CVector2<float>& p3, const CVector2<float>& p4)
{
    // t is the position along p1-p2, 0 at p1 and 1 at p2. For (0,0)-(4,0) and (1,-1)-(1,1) it is 2
    // / 8 = 0.25, which gives (1,0).
    const float t = ((p1.y - p3.y) * (p4.x - p3.x) - (p1.x - p3.x) * (p4.y - p3.y)) /
                    ((p2.x - p1.x) * (p4.y - p3.y) - (p2.y - p1.y) * (p4.x - p3.x));
    return CVector2<float>(p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y));
}

bool SegmentIntersection(const CVector2<float>& p1, const CVector2<float>& p2, const CVector2<float>& p3,
                         const CVector2<float>& p4, CVector2<float>& out)
{
    const CVector2<float> d(p2.x - p1.x, p2.y - p1.y);
    const float g = d.x * (p4.y - p3.y) - (p4.x - p3.x) * d.y;
    // The cross product is also zero when either segment has no length; leaving here keeps both
    // divisions below defined.
    if (g == 0.0f) {
        return false;
    }
    const float t = ((p1.y - p3.y) * (p4.x - p3.x) - (p1.x - p3.x) * (p4.y - p3.y)) / g;
    // u is the position along p3-p4, as t is along p1-p2.
    const float u = ((p1.y - p3.y) * d.x - (p1.x - p3.x) * d.y) / g;
    const bool t_inside = t >= 0.0f && t <= 1.0f;
    const bool u_inside = u >= 0.0f && u <= 1.0f;
    if (!t_inside || !u_inside) {
        return false;
    }
    out = CVector2<float>(p1.x + t * d.x, p1.y + t * d.y);
    return true;
}

} // namespace kuvo::math

bool IsPointInRect(const CVector2<float>& p, const CVector2<float>& min, const CVector2<float>& max)
{
    return min.x <= p.x && p.x < max.x && min.y <= p.y && p.y < max.y;
}

bool IsPointInCircle(const CVector2<float>& p, const CVector2<float>& centre, float diameter)
{
    const float radius = diameter * 0.5f;
    const float dx = p.x - centre.x;
    const float dy = p.y - centre.y;
    return radius * radius >= dx * dx + dy * dy;
}

bool IsPointInPolygon(const CVector2<float>& p, const std::vector<CVector2<float>>& points)
{
    int winding = 0;
    // Written as i + 1 < size() because size() - 1 would wrap around for an empty list.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const CVector2<float>& a = points[i];
        const CVector2<float>& b = points[i + 1];
        const float side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
        // The half-open y span counts a vertex shared by two rising edges once and skips
        // horizontal edges.
        if (a.y <= p.y && p.y < b.y && side > 0.0f) {
            ++winding;
        } else if (b.y <= p.y && p.y < a.y && side < 0.0f) {
            --winding;
        }
    }
    return winding != 0;
}

bool SegmentCrossesRectEdges(const CVector2<float>& p, const CVector2<float>& q, const CVector2<float>& min,
                             const CVector2<float>& max, CVector2<float>& out)
{
    const CVector2<float> corners[5] = {
        {min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}, {min.x, min.y}};
    for (int i = 0; i < 4; ++i) {
        // The first edge in walking order wins, not the one nearest p: from (3,1) to (-1,1) across
        // the box 0..2, out is (0,1) on the left edge.
        if (kuvo::math::SegmentIntersection(p, q, corners[i], corners[i + 1], out)) {
            return true;
        }
    }
    return false;
}

bool SegmentIntersectsRect(const CVector2<float>& p, const CVector2<float>& q, const CVector2<float>& min,
                           const CVector2<float>& max)
{
    if (IsPointInRect(p, min, max) || IsPointInRect(q, min, max)) {
        return true;
    }
    CVector2<float> discarded;
    return SegmentCrossesRectEdges(p, q, min, max, discarded);
}

bool SegmentOverlapsBox(const CVector2<float>& p, const CVector2<float>& q, const CVector2<float>& min,
                        const CVector2<float>& max)
{
    // Float epsilon: keeps a segment parallel to an axis from failing the cross-product test by rounding.
    constexpr float kEpsilon = 1.1920929e-7f;
    const float w = max.x - min.x;
    const float h = max.y - min.y;
    const CVector2<float> d(q.x - p.x, q.y - p.y);
    // Twice the distance between the centres of segment and box.
    const CVector2<float> c(p.x + q.x - min.x - max.x, p.y + q.y - min.y - max.y);
    if (std::fabs(c.x) > w + std::fabs(d.x)) {
        return false;
    }
    if (std::fabs(c.y) > h + std::fabs(d.y)) {
        return false;
    }
    // The third axis is the segment's normal. For (0,3)-(3,0) and the box 0..1 both earlier tests
    // pass, but 12 > 6 here, so there is no overlap.
    return !(std::fabs(d.y * c.x - c.y * d.x) >
             (std::fabs(d.x) + kEpsilon) * h + (std::fabs(d.y) + kEpsilon) * w);
}
