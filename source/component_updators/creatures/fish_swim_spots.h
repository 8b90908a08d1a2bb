#pragma once
// Where a fish may swim, read from the path-finding grid: a node is good open water when more than half
// of its 16 cells are liquid and no solid node is near (its clearance); with a small slack a fish also
// keeps out of the top 10 pixels of a body of liquid. Each unit of slack lowers the clearance needed by
// one, so later tries of a search accept tighter water. Positions are whole pixels.

#include "utils/math/vector2.h"

#include <cstdint>

namespace grid {
class PathFindingGrid;
}

// Clearance a fish needs at slack 0, and the slack from which the surface no longer matters.
inline constexpr int32_t kFishClearance = 5;
// How far above a spot the surface test looks, in pixels.
inline constexpr int32_t kFishSurfaceProbe = 10;

bool IsFishSwimPosition(const grid::PathFindingGrid& grid, const kuvo::math::CVector2<int>& position,
                        int32_t slack);
// The target is a swim position and the straight way there crosses no nearly filled node.
bool CanFishSwimTo(const grid::PathFindingGrid& grid, const kuvo::math::CVector2<int>& from,
                   const kuvo::math::CVector2<int>& to, int32_t slack);
