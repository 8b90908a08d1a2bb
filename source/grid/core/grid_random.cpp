#include "grid/core/grid_random.h"

#include "zoru/iplatform.h"

namespace grid {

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
