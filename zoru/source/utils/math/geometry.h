#pragma once
// Point, line and segment tests on float points.

#include "utils/math/vector2.h"

#include <vector>

namespace kuvo::math {

// Where the infinite lines p1-p2 and p3-p4 cross. Parallel lines are not detected: the result is then
// not finite.
CVector2<float> LineIntersection(const CVector2<float>& p1, const CVector2<float>& p2,
                                 const CVector2<float>& p3, const CVector2<float>& p4);

// True when the segments p1-p2 and p3-p4 meet (end points included); out then receives the meeting point,
// else it is untouched. Parallel segments, collinear ones included, never meet.
bool SegmentIntersection(const CVector2<float>& p1, const CVector2<float>& p2, const CVector2<float>& p3,
                         const CVector2<float>& p4, CVector2<float>& out);

} // namespace kuvo::math

// Half-open rectangle: min.x <= p.x < max.x and min.y <= p.y < max.y.
bool IsPointInRect(const kuvo::math::CVector2<float>& p, const kuvo::math::CVector2<float>& min,
                   const kuvo::math::CVector2<float>& max);

// A point on the circle is inside.
bool IsPointInCircle(const kuvo::math::CVector2<float>& p, const kuvo::math::CVector2<float>& centre,
                     float diameter);

// Winding-number rule over the edges from each point to the next. No closing edge is added: a closed
// outline repeats its first point at the end. Fewer than two points contain nothing.
bool IsPointInPolygon(const kuvo::math::CVector2<float>& p,
                      const std::vector<kuvo::math::CVector2<float>>& points);

// The segment p-q against the rectangle's four edges (left, top, right, bottom as walked from min),
// stopping at the first hit, which is written to out.
bool SegmentCrossesRectEdges(const kuvo::math::CVector2<float>& p, const kuvo::math::CVector2<float>& q,
                             const kuvo::math::CVector2<float>& min, const kuvo::math::CVector2<float>& max,
                             kuvo::math::CVector2<float>& out);

// True when an end lies in the half-open rectangle or the segment crosses one of its edges.
bool SegmentIntersectsRect(const kuvo::math::CVector2<float>& p, const kuvo::math::CVector2<float>& q,
                           const kuvo::math::CVector2<float>& min, const kuvo::math::CVector2<float>& max);

// Separating-axis test of the segment p-q against the box min-max.
bool SegmentOverlapsBox(const kuvo::math::CVector2<float>& p, const kuvo::math::CVector2<float>& q,
                        const kuvo::math::CVector2<float>& min, const kuvo::math::CVector2<float>& max);
