/*
 * Starts a world object's random state from the platform's seed, and per-step streams from the
 * streams' own seed.
 */
#include "grid/core/grid_random.h"

#include "zoru/iplatform.h"

namespace grid {

GridRandomUtility::GridRandomUtility() : seed(zoru::IPlatform::Instance()->GetRandomSeed() ^ 12u) {}

} // namespace grid

kuvo::RandomStream CellWorldStream(std::string_view step, uint64_t number)
{
    return kuvo::MakeRandomStream(kuvo::GetRandomStreamsSeed(), step, number);
}
