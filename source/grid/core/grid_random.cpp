#include "grid/core/grid_random.h"

#include "zoru/iplatform.h"

namespace grid {

GridRandomUtility::GridRandomUtility() : seed(zoru::IPlatform::Instance()->GetRandomSeed() ^ 12u) {}

} // namespace grid

kuvo::RandomStream* CellWorldRandomStream()
{
    static kuvo::RandomStream* const stream = kuvo::RandomStreamNamed("cell world");
    return stream;
}
