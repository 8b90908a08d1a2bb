#pragma once
// Axis-aligned boxes: types::aabb (floats) and types::iaabb (ints), both min_x, min_y, max_x, max_y.

#include "utils/math/vector2.h"

namespace types {

// Picks the box constructors that take a rectangle (x, y, width, height) rather than the two corners.
struct FromRectangle
{
};
inline constexpr FromRectangle kFromRectangle{};

struct aabb
{
    float min_x = 0.0f;
    float min_y = 0.0f;
    float max_x = 0.0f;
    float max_y = 0.0f;

    constexpr aabb() = default;
    constexpr aabb(float min_x_, float min_y_, float max_x_, float max_y_)
        : min_x(min_x_), min_y(min_y_), max_x(max_x_), max_y(max_y_)
    {
    }
    constexpr aabb(const kuvo::math::CVector2<float>& min, const kuvo::math::CVector2<float>& max)
        : aabb(min.x, min.y, max.x, max.y)
    {
    }
    constexpr aabb(FromRectangle, float x, float y, float width, float height)
        : aabb(x, y, x + width, y + height)
    {
    }
};

struct iaabb
{
    int min_x = 0;
    int min_y = 0;
    int max_x = 0;
    int max_y = 0;

    constexpr iaabb() = default;
    constexpr iaabb(int min_x_, int min_y_, int max_x_, int max_y_)
        : min_x(min_x_), min_y(min_y_), max_x(max_x_), max_y(max_y_)
    {
    }
    constexpr iaabb(const kuvo::math::CVector2<int>& min, const kuvo::math::CVector2<int>& max)
        : iaabb(min.x, min.y, max.x, max.y)
    {
    }
    // Each bound is truncated toward zero after the addition: x 0.6 and width 1.0 give max_x 1.
    constexpr iaabb(FromRectangle, float x, float y, float width, float height)
        : iaabb(static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + width),
                static_cast<int>(y + height))
    {
    }
};

// Closed box: points on the border are inside.
constexpr bool Contains(const aabb& box, float x, float y)
{
    return box.min_x <= x && x <= box.max_x && box.min_y <= y && y <= box.max_y;
}

constexpr bool IsValid(const aabb& box)
{
    return box.max_x > box.min_x && box.max_y > box.min_y;
}

// Touching edges count as overlapping.
constexpr bool Overlaps(const aabb& a, const aabb& b)
{
    return !(b.min_x > a.max_x || b.min_y > a.max_y || a.min_x > b.max_x || a.min_y > b.max_y);
}

// The common part; not checked, so boxes apart give an invalid box.
constexpr aabb Intersection(const aabb& a, const aabb& b)
{
    return aabb{a.min_x > b.min_x ? a.min_x : b.min_x, a.min_y > b.min_y ? a.min_y : b.min_y,
                a.max_x < b.max_x ? a.max_x : b.max_x, a.max_y < b.max_y ? a.max_y : b.max_y};
}

constexpr iaabb Intersection(const iaabb& a, const iaabb& b)
{
    return iaabb{a.min_x > b.min_x ? a.min_x : b.min_x, a.min_y > b.min_y ? a.min_y : b.min_y,
                 a.max_x < b.max_x ? a.max_x : b.max_x, a.max_y < b.max_y ? a.max_y : b.max_y};
}

} // namespace types

namespace kuvo::math {

// The box overlap test on corner points, bounds included.
template <typename T>
constexpr bool CornersOverlap(const CVector2<T>& a_min, const CVector2<T>& a_max, const CVector2<T>& b_min,
                              const CVector2<T>& b_max)
{
    return !(b_min.x > a_max.x || b_min.y > a_max.y || a_min.x > b_max.x || a_min.y > b_max.y);
}

} // namespace kuvo::math

// True when inner lies inside outer without touching it on any side.
constexpr bool BoxStrictlyInside(const types::iaabb& outer, const types::iaabb& inner)
{
    return outer.min_x < inner.min_x && inner.max_x < outer.max_x && outer.min_y < inner.min_y &&
           inner.max_y < outer.max_y;
}
