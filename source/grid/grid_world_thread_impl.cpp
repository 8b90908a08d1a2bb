/*
 * Forwards area lookups by coordinates to a GridAreaMap that it creates and owns for its whole
 * life.
 */
#include "grid/grid_world_thread_impl.h"

#include "grid/grid_world_threaded.h"
#include "grid/gridworld.h"
#include "utils/logger/logger.h"

namespace grid {

GridWorldThreadImpl::GridWorldThreadImpl() : mAreaMap(std::make_unique<GridAreaMap>())
{
    logger << "GridThreads size: " << mAreaMap->size << "\n";
}

GridWorldThreadImpl::~GridWorldThreadImpl() = default;

GridWorldThreaded* GridWorldThreadImpl::GetOrCreateArea(int32_t ax, int32_t ay)
{
    return mAreaMap->GetOrCreateArea(ax, ay);
}

GridWorldThreaded* GridWorldThreadImpl::FindArea(int32_t ax, int32_t ay)
{
    // The map's lookup takes a key, so the two coordinates are combined first.
    return mAreaMap->FindArea(AreaKey(ax, ay));
}

} // namespace grid
