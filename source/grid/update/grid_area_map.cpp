#include "grid/update/grid_area_map.h"

#include "grid/update/grid_world_threaded.h"
#include "grid/world/grid_world.h"

#include <algorithm>

namespace grid {

AreaKey::AreaKey(int32_t area_x, int32_t area_y)
    : ax(area_x), ay(area_y), order(static_cast<int64_t>(area_x) * (int64_t{1} << 32) + area_y)
{
}

AreaKey AreaKey::FromCell(int32_t x, int32_t y)
{
    return AreaKey(x >> kUpdateAreaShift, y >> kUpdateAreaShift);
}

GridAreaMap::~GridAreaMap()
{
    for (auto& [key, area] : areas) {
        delete area;
    }
}

GridWorldThreaded* GridAreaMap::FindArea(const AreaKey& key) const
{
    const auto found = areas.find(key);
    return found == areas.end() ? nullptr : found->second;
}

GridWorldThreaded* GridAreaMap::GetOrCreateArea(int32_t ax, int32_t ay)
{
    const AreaKey key(ax, ay);
    if (GridWorldThreaded* existing = FindArea(key)) {
        return existing;
    }
    if (!world) {
        return nullptr;
    }
    auto* area = new GridWorldThreaded(world);
    area->SetAreaKey(ax, ay);
    area->mTerrainTile = world->GetTerrainTiles().GetTile(ChunkCoord(ax, ay));
    areas.emplace(key, area);
    return area;
}

void GridAreaMap::MarkWorldDirty(int32_t x, int32_t y)
{
    const auto [entry, added] = world_dirty_map.try_emplace(AreaKey::FromCell(x, y), IntBox{x, y, x, y});
    if (added) {
        return;
    }
    IntBox& box = entry->second;
    box.min_x = std::min(box.min_x, x);
    box.min_y = std::min(box.min_y, y);
    box.max_x = std::max(box.max_x, x);
    box.max_y = std::max(box.max_y, y);
}

} // namespace grid
