/*
 * Builds and checks the shapes handed to Box2D so that degenerate input is refused before the
 * library can assert on it. SetPolygonChecked rehearses the library's hull in ComputeHull and
 * calls Set only when the result has corners and area; SetAsCapsule goes through it, while
 * SetAsRect writes the polygon's fields directly. IsShapeUsable judges finished shapes by their
 * vertex count and by GetShapeArea.
 */
#include "physics/rigid_bodies/polygon_shapes.h"

#include <algorithm>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_common.h>

void SetAsRect(b2PolygonShape& shape, float x, float y, float w, float h)
{
    // No hull is computed, so w and h must be positive: the normals are fixed for this winding and
    // would point inward otherwise.
    shape.m_count = 4;
    shape.m_vertices[0].Set(x, y);
    shape.m_vertices[1].Set(x + w, y);
    shape.m_vertices[2].Set(x + w, y + h);
    shape.m_vertices[3].Set(x, y + h);
    shape.m_normals[0].Set(0.0f, -1.0f);
    shape.m_normals[1].Set(1.0f, 0.0f);
    shape.m_normals[2].Set(0.0f, 1.0f);
    shape.m_normals[3].Set(-1.0f, 0.0f);
    shape.m_centroid.Set(x + w / 2.0f, y + h / 2.0f);
}

void SetAsCapsule(b2PolygonShape& shape, float hx, float hy, float cx, float cy)
{
    // At a fraction of 1 the two points of an edge would meet, and at 0 the two points of a
    // corner. With hx = 2 and cx = 0.25, f is 0.5 and the upper edge runs from -1.5 to 1.5.
    const auto clamp_fraction = [](float f) { return f >= 1.0f ? 0.999f : (f <= 0.0f ? 0.001f : f); };
    const float f = hx * clamp_fraction(cx);
    const float e = hy * clamp_fraction(cy);
    const b2Vec2 points[8] = {{-hx, e - hy}, {f - hx, -hy}, {hx - f, -hy}, {hx, e - hy},
                              {hx, hy - e},  {hx - f, hy},  {f - hx, hy},  {-hx, hy - e}};
    SetPolygonChecked(shape, points, 8);
}

namespace {

struct Hull
{
    int32_t count = 0;
    float area = 0.0f;
};

// The hull Box2D's Set would build (points welded closer than half the linear slop, then gift
// wrapping from the rightmost point), so degenerate input is caught before the library asserts.
Hull ComputeHull(const b2Vec2* points, int32_t count)
{
    b2Vec2 ps[b2_maxPolygonVertices];
    int32_t n = 0;
    // Squared because it is compared with squared distances.
    const float weld = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
    for (int32_t i = 0; i < std::min(count, int32_t{b2_maxPolygonVertices}); ++i) {
        const bool unique =
            std::none_of(ps, ps + n, [&](const b2Vec2& p) { return b2DistanceSquared(points[i], p) < weld; });
        if (unique) {
            ps[n++] = points[i];
        }
    }
    if (n < 3) {
        return {n, 0.0f};
    }
    int32_t i0 = 0;
    for (int32_t i = 1; i < n; ++i) {
        if (ps[i].x > ps[i0].x || (ps[i].x == ps[i0].x && ps[i].y < ps[i0].y)) {
            i0 = i;
        }
    }
    int32_t hull[b2_maxPolygonVertices];
    int32_t m = 0;
    bool closed = false;
    for (int32_t ih = i0; m < b2_maxPolygonVertices;) {
        hull[m] = ih;
        int32_t ie = 0;
        for (int32_t j = 1; j < n; ++j) {
            // The candidate starts at index 0 and must not be the current point itself, or every
            // cross product would be 0.
            if (ie == ih) {
                ie = j;
                continue;
            }
            const b2Vec2 r = ps[ie] - ps[hull[m]];
            const b2Vec2 v = ps[j] - ps[hull[m]];
            const float c = b2Cross(r, v);
            // A negative cross product means j lies outside the current candidate edge. On a tie
            // the farther point wins: from (2, 0), (2, 2) replaces (2, 1), which drops out of the
            // hull.
            if (c < 0.0f || (c == 0.0f && v.LengthSquared() > r.LengthSquared())) {
                ie = j;
            }
        }
        ++m;
        ih = ie;
        if (ie == i0) {
            closed = true;
            break;
        }
    }
    // Nearly collinear points can send the wrap round without coming back to its start: the library
    // asserts when it would take a ninth step.
    if (!closed) {
        return {0, 0.0f};
    }
    float area = 0.0f;
    for (int32_t i = 1; i + 1 < m; ++i) {
        // Sums a fan of triangles from the first hull point; a unit square gives 0.5 + 0.5 = 1.
        area += 0.5f * b2Cross(ps[hull[i]] - ps[hull[0]], ps[hull[i + 1]] - ps[hull[0]]);
    }
    return {m, area};
}

} // namespace

bool SetPolygonChecked(b2PolygonShape& shape, const b2Vec2* points, int32_t count)
{
    if (!points || count < 3) {
        return false;
    }
    const Hull hull = ComputeHull(points, count);
    // Written as a negated comparison so that a NaN area is refused too.
    if (hull.count < 3 || !(hull.area > b2_epsilon)) {
        return false;
    }
    // Set repeats the hull from the caller's points and count as given, so count must stay within
    // b2_maxPolygonVertices.
    shape.Set(points, count);
    return true;
}

float GetShapeArea(const b2Shape& shape)
{
    if (shape.GetType() == b2Shape::e_circle) {
        return b2_pi * shape.m_radius * shape.m_radius;
    }
    if (shape.GetType() != b2Shape::e_polygon) {
        return 0.0f;
    }
    const auto& polygon = static_cast<const b2PolygonShape&>(shape);
    float area = 0.0f;
    for (int32_t i = 0; i < polygon.m_count; ++i) {
        // The modulo closes the outline from the last vertex to the first; the absolute value
        // below makes the winding irrelevant.
        area += b2Cross(polygon.m_vertices[i], polygon.m_vertices[(i + 1) % polygon.m_count]);
    }
    return std::abs(area) * 0.5f;
}

bool IsShapeUsable(const b2Shape& shape, float density, b2BodyType body_type)
{
    if (shape.GetType() == b2Shape::e_polygon && static_cast<const b2PolygonShape&>(shape).m_count < 3) {
        return false;
    }
    if (!(density > 0.0f) || body_type != b2_dynamicBody) {
        return true;
    }
    // Edges and chains have no mass in Box2D at any density, so their zero area is no reason to
    // refuse them.
    if (shape.GetType() != b2Shape::e_polygon && shape.GetType() != b2Shape::e_circle) {
        return true;
    }
    return GetShapeArea(shape) > b2_epsilon;
}
