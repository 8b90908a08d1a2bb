#pragma once
// Thinning of traced outlines before they become collision shapes: a Douglas-Peucker reduction on
// squared distances, run over a queue of index ranges (no recursion), and the terrain's outline
// preparation on top of it (closing, and for settled powder an inset with seams to the tile borders).

#include "utils/math/vector2.h"

#include <cstdint>
#include <vector>

namespace grid {

using OutlinePoint = kuvo::math::CVector2<float>;
using Polyline = std::vector<OutlinePoint>;

// The point of the segment a-b closest to p.
OutlinePoint ClosestPointOnSegment(const OutlinePoint& a, const OutlinePoint& b, const OutlinePoint& p);

// The interior point of s..e farthest from the segment a-b, when farther than d (squared); k and d are
// updated. With s == e nothing changes.
void FindFarthestPolylinePoint(const Polyline& points, int32_t s, int32_t e, const OutlinePoint& a,
                               const OutlinePoint& b, int32_t& k, float& d);

// Which points the reduction keeps; fewer than 3 points keep none. The first and last always stay.
std::vector<bool> SimplifyKeepFlags(const Polyline& points, float tolerance);

// Appends the kept points to out (nothing for fewer than 3 points).
void SimplifyPolyline(const Polyline& points, float tolerance, Polyline& out);

// Tolerance of the terrain outlines, in cells.
inline constexpr float kTerrainSimplifyTolerance = 1.5f;
// How far settled powder outlines move inwards, in cells.
inline constexpr double kPowderInset = 4.0;
// A seam joins a tile-border point to an inset point at most this far away on each axis.
inline constexpr float kSeamReach = 5.0f;

// Every outline simplified with 1.5 and closed by repeating its first point; with shrink also moved 4
// cells inwards first (an outline the inset empties stays empty and unclosed). out is resized to in.
void SimplifyOutlines(const std::vector<Polyline>& in, std::vector<Polyline>& out, bool shrink);

// The settled-powder outlines of a tile: simplified, inset, closed; and the seams that join each
// inset outline to the vertical tile borders it touched before the inset (at most one from its
// leftmost and one from its rightmost border point).
void ProcessPowderOutlines(const std::vector<Polyline>& in, std::vector<Polyline>& out,
                           std::vector<Polyline>& seams);

} // namespace grid
