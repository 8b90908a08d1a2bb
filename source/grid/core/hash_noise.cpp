#include "grid/core/hash_noise.h"

namespace grid {

int32_t IntHash(int32_t a, int32_t b, int32_t seed)
{
    // Multiply-xorshift mixing of the three words; any fixed, well-spread hash serves.
    uint32_t h = static_cast<uint32_t>(a) * 0x8da6b343u;
    h ^= static_cast<uint32_t>(b) * 0xd8163841u;
    h ^= static_cast<uint32_t>(seed) * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return static_cast<int32_t>(h & 0x7FFFu);
}

float HashNoise(int32_t a, int32_t b, int32_t seed)
{
    return static_cast<float>(IntHash(a, b, seed) - 16383) / 16384.0f;
}

} // namespace grid
