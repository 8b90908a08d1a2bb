#pragma once
// A fixed integer hash of a position and a seed, and the noise value made from it. Cell colours and
// the cell rules use it to scatter choices over the world deterministically.

#include <cstdint>

namespace grid {

// 0..32767.
int32_t IntHash(int32_t a, int32_t b, int32_t seed);
// (IntHash - 16383) / 16384: in [-1, 1).
float HashNoise(int32_t a, int32_t b, int32_t seed);

} // namespace grid
