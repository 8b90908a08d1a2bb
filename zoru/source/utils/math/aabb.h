#pragma once
// Axis-aligned boxes: types::aabb (floats) and types::iaabb (ints), both min_x, min_y, max_x, max_y.

#include "utils/math/vector2.h"

namespace types {

struct aabb
{
    float min_x = 0.0f;
    float min_y = 0.0f;
    float max_x = 0.0f;
    float max_y = 0.0f;
};

struct iaabb
{
    int min_x = 0;
    int min_y = 0;
    int max_x = 0;
    int max_y = 0;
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
