#pragma once
// How far from the origin the world reaches, in cells each way: 2^23, half of what a chunk key holds
// (2^15 chunks of 512 cells each way), so that whatever the chunk streaming, the update areas and the
// world's generation reach around a position at the reach stays far inside the keys; and up to it a
// float position still holds every half cell. Nothing of the world lies beyond it, so a position there
// (or one that is no number) is refused wherever it comes in: scripts, teleports, saves, the debug mover.

#include <cmath>

namespace kuvo::math {

inline constexpr float kWorldReach = 8388608.0f;

// Both coordinates numbers within the reach, the reach itself included.
inline bool IsWithinWorldReach(float x, float y)
{
    return std::isfinite(x) && std::isfinite(y) && std::fabs(x) <= kWorldReach && std::fabs(y) <= kWorldReach;
}

} // namespace kuvo::math
