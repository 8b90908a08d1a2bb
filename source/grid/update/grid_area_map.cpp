/*
 * Owns the update areas by key and the world's dirty boxes by area. Areas are made on first
 * request, and a small direct-mapped cache in front of the tree answers repeated requests. Each
 * cached pointer, to an area or to the last dirty box, must be cleared when its entry leaves the
 * tree. An area leaves either through retirement, which delays the deletion, or through
 * FreeStrayAreas, which deletes it at once.
 */
#include "grid/update/grid_area_map.h"

#include "grid/generation/biome.h"
#include "grid/generation/procedural_terrain.h"
#include "grid/update/grid_world_threaded.h"
#include "grid/world/grid_world.h"

#include <algorithm>

namespace grid {

namespace {

// Whether the biome at the area's centre keeps the area off the coarse map (its cell count stays 0).
bool CountsNothing(GridWorld* world, int32_t ax, int32_t ay, int32_t size)
{
    // Only the biome at the centre decides: area 2 of size 64 asks at cell 160. Without a terrain
    // or a biome the area counts as usual.
    const ProceduralTerrain* terrain = world->GetProceduralTerrain();
    const Biome* biome = terrain ? terrain->GetBiomeAt(static_cast<double>(ax * size + size / 2),
                                                       static_cast<double>(ay * size + size / 2))
                                 : nullptr;
    return biome && biome->coarse_map_cell_count_always_zero;
}

} // namespace

// The x part outweighs any y, also a negative one: (1, -1) gives 4294967295, still above (0,
// 2147483647). Multiplying instead of shifting keeps negative x well defined.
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
    // Retired areas have left the tree, so the two loops never delete the same area.
    for (GridWorldThreaded* area : retired) {
        area->mStray = true;
        delete area;
    }
}

GridWorldThreaded* GridAreaMap::FindArea(const AreaKey& key) const
{
    const auto found = areas.find(key);
    return found == areas.end() ? nullptr : found->second;
}

GridAreaMap::CachedArea& GridAreaMap::CacheEntry(const AreaKey& key)
{
    // The low four bits of each coordinate choose one of 256 slots. Area -1 goes to 15, and areas
    // 0 and 16 share a slot, so a hit must compare the whole key.
    constexpr int32_t mask = (1 << kCacheBits) - 1;
    return mAreaCache[static_cast<size_t>(((key.ay & mask) << kCacheBits) | (key.ax & mask))];
}

void GridAreaMap::ForgetCachedArea(const AreaKey& key)
{
    CachedArea& cached = CacheEntry(key);
    // The slot may have passed to another area with the same low bits, whose entry must stay.
    if (cached.key == key) {
        cached.area = nullptr;
    }
}

GridWorldThreaded* GridAreaMap::FindCachedArea(int32_t ax, int32_t ay)
{
    const AreaKey key(ax, ay);
    CachedArea& cached = CacheEntry(key);
    if (cached.area && cached.key == key) {
        return cached.area;
    }
    GridWorldThreaded* found = FindArea(key);
    if (found) {
        cached = {key, found};
    }
    return found;
}

GridWorldThreaded* GridAreaMap::GetOrCreateArea(int32_t ax, int32_t ay)
{
    const AreaKey key(ax, ay);
    CachedArea& cached = CacheEntry(key);
    // The pointer is tested as well as the key, because an unused slot's default key equals that
    // of area (0, 0).
    GridWorldThreaded* existing = cached.area && cached.key == key ? cached.area : FindArea(key);
    if (existing) {
        cached = {key, existing};
        // FreeStrayAreas reads this frame to tell how long an area was left alone, so a cache hit
        // must renew it too.
        existing->mLastFetchFrame = world ? world->GetFrameNum() : existing->mLastFetchFrame;
        return existing;
    }
    if (!world) {
        return nullptr;
    }
    auto* area = new GridWorldThreaded(world);
    area->SetAreaKey(ax, ay);
    area->mBiomeFlag = CountsNothing(world, ax, ay, size);
    area->mTerrainTile = world->GetTerrainTiles().GetTile(ChunkCoord(ax, ay));
    area->mLastFetchFrame = world->GetFrameNum();
    areas.emplace(key, area);
    cached = {key, area};
    return area;
}

IntBox& GridAreaMap::WorldDirtyEntry(const AreaKey& key, const IntBox& start, bool& added)
{
    // The pointer stays valid while other entries are added, since a std::map does not move its
    // nodes.
    if (mLastDirty && mLastDirtyKey == key) {
        added = false;
        return *mLastDirty;
    }
    const auto [entry, inserted] = mWorldDirtyMap.try_emplace(key, start);
    added = inserted;
    mLastDirty = &entry->second;
    mLastDirtyKey = key;
    return entry->second;
}

void GridAreaMap::MarkWorldDirty(int32_t x, int32_t y)
{
    MarkWorldDirtyBox(IntBox{x, y, x, y});
}

void GridAreaMap::MarkWorldDirtyBox(const IntBox& box)
{
    bool added = false;
    // The min corner alone picks the entry: a box from x 60 to 70 is kept whole under area 0 and
    // not split at 64.
    IntBox& dirty = WorldDirtyEntry(AreaKey::FromCell(box.min_x, box.min_y), box, added);
    if (added) {
        return;
    }
    dirty.min_x = std::min(dirty.min_x, box.min_x);
    dirty.min_y = std::min(dirty.min_y, box.min_y);
    dirty.max_x = std::max(dirty.max_x, box.max_x);
    dirty.max_y = std::max(dirty.max_y, box.max_y);
}

void GridAreaMap::ClearWorldDirty()
{
    mWorldDirtyMap.clear();
    // The remembered pointer leads into the map just emptied and would dangle.
    mLastDirty = nullptr;
}

void GridAreaMap::EraseWorldDirty(const AreaKey& key)
{
    mWorldDirtyMap.erase(key);
    if (mLastDirtyKey == key) {
        mLastDirty = nullptr;
    }
}

int32_t GridAreaMap::FreeStrayAreas(const IntBox& keep, int32_t fetched_before,
                                    const std::vector<GridWorldThreaded*>& listed)
{
    int32_t freed = 0;
    for (auto it = areas.begin(); it != areas.end();) {
        GridWorldThreaded* area = it->second;
        const IntRect r = area->GetRect();
        // Both boxes end exclusively, so an area that merely touches the edge of keep counts as
        // outside.
        const bool outside =
            r.x + r.w <= keep.min_x || r.x >= keep.max_x || r.y + r.h <= keep.min_y || r.y >= keep.max_y;
        if (!outside || area->mLastUpdateFrame != -100 || area->mLastFetchFrame >= fetched_before ||
            std::binary_search(listed.begin(), listed.end(), area)) {
            ++it;
            continue;
        }
        if (world) {
            world->GetTerrainTiles().EraseIdleTile(ChunkCoord(it->first.ax, it->first.ay).key);
        }
        area->mStray = true;
        delete area;
        // The cache is cleared while the iterator is still valid, as the key is read from the
        // entry that the next line erases.
        ForgetCachedArea(it->first);
        it = areas.erase(it);
        ++freed;
    }
    return freed;
}

} // namespace grid
