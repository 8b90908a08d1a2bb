#pragma once
// How far from the origin the world reaches, in cells each way: as far as a chunk key does (2^15 chunks of
// 512 cells), which is also where a float stops counting cells one by one. Nothing of the world lies
// beyond it, so a position there (or one that is no number) is refused where it comes from outside.

#include <cmath>

namespace kuvo::math {

inline constexpr float kWorldReach = 16777216.0f;

// Both coordinates numbers within the reach, the reach itself included.
inline bool IsWithinWorldReach(float x, float y)
{
    return std::isfinite(x) && std::isfinite(y) && std::fabs(x) <= kWorldReach && std::fabs(y) <= kWorldReach;
}

} // namespace kuvo::math
