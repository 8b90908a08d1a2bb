/*
 * Thins traced outlines to a tolerance, closes them and, for powder, moves them inwards with
 * Clipper. SimplifyKeepFlags splits index ranges at their farthest point until each range is flat
 * enough. The two outline functions run it per outline and write the result at the same index, so
 * an outline that vanishes leaves an empty entry. Distances are compared squared, as is the
 * tolerance.
 */
#include "grid/core/polyline_simplify.h"

#include <cmath>
#include <cstdlib>
#include <deque>
#include <polyclipping/clipper.hpp>
#include <utility>

namespace grid {

namespace {

float DistanceSquared(const OutlinePoint& a, const OutlinePoint& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// A range of two interior points or fewer is settled at once: its middle point goes when it is within
// the tolerance of the chord.
void SettleShortRange(const Polyline& p, int32_t a, int32_t b, float t, std::vector<bool>& keep,
                      std::deque<std::pair<int32_t, int32_t>>& queue)
{
    // A difference of 3 or more waits in the queue; 2 leaves one interior point, measured here
    // against the chord; neighbours leave nothing to decide.
    if (b - a >= 3) {
        queue.emplace_back(a, b);
    } else if (b - a == 2 && t >= DistanceSquared(p[a + 1], ClosestPointOnSegment(p[a], p[b], p[a + 1]))) {
        keep[a + 1] = false;
    }
}

// Offsets one path inwards; Clipper 6.4 has no orientation fix of its own, so outer orientation is
// made first.
ClipperLib::Paths InsetPath(ClipperLib::Path path, double delta)
{
    if (!ClipperLib::Orientation(path)) {
        ClipperLib::ReversePath(path);
    }
    ClipperLib::ClipperOffset offset(0.0);
    offset.AddPath(path, ClipperLib::jtSquare, ClipperLib::etClosedPolygon);
    ClipperLib::Paths result;
    // A negative delta shrinks paths of outer orientation, hence the reversal above. A shape too
    // thin for the inset gives no paths at all.
    offset.Execute(result, -delta);
    return result;
}

void ClosePolyline(Polyline& line)
{
    if (!line.empty()) {
        line.push_back(line.front());
    }
}

struct BorderPoint
{
    bool found = false;
    ClipperLib::IntPoint point;
};

bool IsTileBorderX(ClipperLib::cInt x)
{
    // Border columns are the multiples of 64 in world cells, negative ones too: -64 & 63 is 0,
    // while 67 & 63 is 3.
    return (x & 63) == 0;
}

void NoteBorderPoints(const ClipperLib::IntPoint& p, BorderPoint& left, BorderPoint& right)
{
    if (!IsTileBorderX(p.X)) {
        return;
    }
    if (!left.found || p.X < left.point.X || (p.X == left.point.X && p.Y < left.point.Y)) {
        left = {true, p};
    }
    if (!right.found || p.X > right.point.X || (p.X == right.point.X && p.Y < right.point.Y)) {
        right = {true, p};
    }
}

void AddSeamIfNear(BorderPoint& border, const ClipperLib::IntPoint& p, std::vector<Polyline>& seams)
{
    if (!border.found || std::llabs(border.point.X - p.X) > kSeamReach ||
        std::llabs(border.point.Y - p.Y) > kSeamReach) {
        return;
    }
    // The seam meets the border at the larger of the two y values. Border point (64, 10) and inset
    // point (60, 14) are 4 apart on both axes, within reach, and give the seam (64, 14) to (60,
    // 14).
    const float y = static_cast<float>(std::max(border.point.Y, p.Y));
    seams.push_back({OutlinePoint(static_cast<float>(border.point.X), y),
                     OutlinePoint(static_cast<float>(p.X), static_cast<float>(p.Y))});
    border.found = false;
}

} // namespace

OutlinePoint ClosestPointOnSegment(const OutlinePoint& a, const OutlinePoint& b, const OutlinePoint& p)
{
    OutlinePoint d(b.x - a.x, b.y - a.y);
    const float length =
        static_cast<float>(std::sqrt(static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y));
    // With a equal to b, d stays zero, g is 0 and the result is a; the test avoids a division by
    // zero.
    if (length != 0.0f) {
        d = OutlinePoint(d.x / length, d.y / length);
    }
    const float g = d.x * (p.x - a.x) + d.y * (p.y - a.y);
    if (g < 0.0f) {
        return a;
    }
    if (g > length) {
        return b;
    }
    return OutlinePoint(a.x + g * d.x, a.y + g * d.y);
}

void FindFarthestPolylinePoint(const Polyline& p, int32_t s, int32_t e, const OutlinePoint& a,
                               const OutlinePoint& b, int32_t& k, float& d)
{
    if (s == e) {
        return;
    }
    // The middle is measured first and later points must be strictly farther, so ties with it go
    // to the middle and split the range evenly.
    k = s + (e - s) / 2;
    d = DistanceSquared(p[k], ClosestPointOnSegment(a, b, p[k]));
    const float length = std::sqrt(DistanceSquared(a, b));
    if (length == 0.0f) {
        for (int32_t i = s; i <= e; ++i) {
            const float g = DistanceSquared(a, p[i]);
            if (g > d) {
                d = g;
                k = i;
            }
        }
        return;
    }
    const OutlinePoint u((b.x - a.x) / length, (b.y - a.y) / length);
    const int32_t middle = k;
    for (int32_t i = s; i <= e; ++i) {
        if (i == middle) {
            continue;
        }
        const float g = DistanceSquared(p[i], a);
        // The distance to a is never less than the distance to the segment, so a point no farther
        // than d from a cannot win and skips the projection.
        if (d >= g) {
            continue;
        }
        const float o = u.x * (p[i].x - a.x) + u.y * (p[i].y - a.y);
        float dist = g;
        if (o >= length) {
            dist = DistanceSquared(p[i], b);
        } else if (o > 0.0f) {
            dist = DistanceSquared(OutlinePoint(a.x + o * u.x, a.y + o * u.y), p[i]);
        }
        if (dist > d) {
            d = dist;
            k = i;
        }
    }
}

// With tolerance 1.5, t is 2.25. For (0, 0), (3, 1), (6, 3), (9, 0) the farthest interior point is
// (6, 3) at 9, so the range splits there; (3, 1) is then 0.2 from the chord (0, 0) to (6, 3) and
// goes, leaving three points.
std::vector<bool> SimplifyKeepFlags(const Polyline& p, float tolerance)
{
    const int32_t n = static_cast<int32_t>(p.size());
    if (n < 3) {
        return std::vector<bool>(p.size(), false);
    }
    std::vector<bool> keep(p.size(), true);
    const float t = tolerance * tolerance;
    std::deque<std::pair<int32_t, int32_t>> queue{{0, n - 1}};
    while (!queue.empty()) {
        const auto [a, b] = queue.front();
        queue.pop_front();
        if (b == a + 1) {
            continue;
        }
        int32_t k = a;
        float d = t - 0.1f;
        FindFarthestPolylinePoint(p, a + 1, b - 1, p[a], p[b], k, d);
        if (t >= d) {
            for (int32_t i = a + 1; i < b; ++i) {
                keep[i] = false;
            }
            continue;
        }
        // k lies strictly between a and b, so both halves are shorter and the loop ends.
        SettleShortRange(p, a, k, t, keep, queue);
        SettleShortRange(p, k, b, t, keep, queue);
    }
    return keep;
}

void SimplifyPolyline(const Polyline& points, float tolerance, Polyline& out)
{
    const std::vector<bool> keep = SimplifyKeepFlags(points, tolerance);
    for (size_t i = 0; i < points.size(); ++i) {
        if (keep[i]) {
            out.push_back(points[i]);
        }
    }
}

void SimplifyOutlines(const std::vector<Polyline>& in, std::vector<Polyline>& out, bool shrink)
{
    // SimplifyPolyline appends and resize keeps the points of existing entries, so out should come
    // in empty.
    out.resize(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        SimplifyPolyline(in[i], kTerrainSimplifyTolerance, out[i]);
        if (shrink) {
            ClipperLib::Path path;
            for (const OutlinePoint& p : out[i]) {
                path.emplace_back(static_cast<ClipperLib::cInt>(p.x), static_cast<ClipperLib::cInt>(p.y));
            }
            const ClipperLib::Paths inset = InsetPath(path, kPowderInset);
            out[i].clear();
            if (inset.empty()) {
                continue;
            }
            for (const ClipperLib::IntPoint& p : inset.front()) {
                out[i].emplace_back(static_cast<float>(p.X), static_cast<float>(p.Y));
            }
        }
        ClosePolyline(out[i]);
    }
}

void ProcessPowderOutlines(const std::vector<Polyline>& in, std::vector<Polyline>& out,
                           std::vector<Polyline>& seams)
{
    out.resize(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        SimplifyPolyline(in[i], kTerrainSimplifyTolerance, out[i]);
        ClipperLib::Path path;
        BorderPoint left;
        BorderPoint right;
        for (const OutlinePoint& p : out[i]) {
            path.emplace_back(static_cast<ClipperLib::cInt>(p.x), static_cast<ClipperLib::cInt>(p.y));
            // Noted before the inset, which pulls the outline away from the border.
            NoteBorderPoints(path.back(), left, right);
        }
        const ClipperLib::Paths inset = InsetPath(path, kPowderInset);
        out[i].clear();
        if (inset.empty()) {
            continue;
        }
        for (const ClipperLib::IntPoint& p : inset.front()) {
            // The first inset point in path order within reach takes the seam, not the nearest
            // one.
            AddSeamIfNear(left, p, seams);
            AddSeamIfNear(right, p, seams);
            out[i].emplace_back(static_cast<float>(p.X), static_cast<float>(p.Y));
        }
        ClosePolyline(out[i]);
    }
}

} // namespace grid
