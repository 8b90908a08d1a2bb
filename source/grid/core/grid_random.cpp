#include "grid/core/grid_random.h"

#include "zoru/iplatform.h"

namespace grid {

int32_t RandomStepSeed(uint32_t& seed)
{
    seed = seed * 214013u + 2531011u;
    return static_cast<int32_t>((seed >> 16) & 0x7FFFu);
}

int32_t RandomUpTo(uint32_t& seed, int32_t n)
{
    return RandomStepSeed(seed) % (n + 1);
}

int32_t RandomRange(uint32_t& seed, int32_t a, int32_t b)
{
    return a + RandomStepSeed(seed) % (b - a + 1);
}

float RandomFloat(uint32_t& seed, float a, float b)
{
    return a + (static_cast<float>(RandomStepSeed(seed)) / 32767.0f) * (b - a);
}

GridRandomUtility::GridRandomUtility() : seed(zoru::IPlatform::Instance()->GetRandomSeed() ^ 12u) {}

void GridRandomUtility::RandomStep4(int32_t& x, int32_t& y)
{
    Step();
    switch ((seed >> 16) & 3u) {
    case 0:
        --x;
        break;
    case 1:
        ++x;
        break;
    case 2:
        --y;
        break;
    default:
        ++y;
        break;
    }
}

void GridRandomUtility::RandomStep3(int32_t& a, int32_t& b)
{
    switch (Step() % 3) {
    case 0:
        --a;
        break;
    case 1:
        ++a;
        break;
    default:
        ++b;
        break;
    }
}

} // namespace grid
