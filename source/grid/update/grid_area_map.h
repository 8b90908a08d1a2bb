#pragma once
// The update areas of the cell world: AreaKey addresses a 64 x 64 square (cell coordinate >> 6), and
// GridAreaMap keeps the areas of the loaded chunks and those made around them (but the stray ones far
// outside the chunks ever loaded, see FreeStrayAreas) plus the world's per-area dirty boxes, from which
// the threaded update picks the areas to run. The areas of an unloaded chunk are retired and freed with
// their world numbers (area_retirement.cpp), so that a long journey holds only what is loaded.

#include "grid/core/igrid_world.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace grid {

class GridWorld;
class GridWorldThreaded;

constexpr int32_t kUpdateAreaShift = 6;
constexpr int32_t kUpdateAreaSize = 1 << kUpdateAreaShift;

// A 64 x 64 update area's key: a cell coordinate shifted right by 6. Ordered by x, then y.
struct AreaKey
{
    AreaKey() = default;
    AreaKey(int32_t area_x, int32_t area_y);
    static AreaKey FromCell(int32_t x, int32_t y);
    bool operator<(const AreaKey& other) const { return order < other.order; }
    bool operator==(const AreaKey& other) const { return order == other.order; }

    int32_t ax = 0;
    int32_t ay = 0;
    int64_t order = 0;
};

class GridAreaMap
{
public:
    GridAreaMap() = default;
    // Deletes every area it created.
    ~GridAreaMap();

    GridAreaMap(const GridAreaMap&) = delete;
    GridAreaMap& operator=(const GridAreaMap&) = delete;

    // The area of the key; a new one (origin, own rectangle, empty dirty rectangle) when there is none
    // yet and a world is set, else null.
    GridWorldThreaded* GetOrCreateArea(int32_t ax, int32_t ay);
    GridWorldThreaded* FindArea(const AreaKey& key) const;
    // FindArea through the cache of GetOrCreateArea, which it fills, without fetching the area (main
    // thread, as GetOrCreateArea).
    GridWorldThreaded* FindCachedArea(int32_t ax, int32_t ay);
    // The entry of the point's area is created holding the point or grown to include it.
    void MarkWorldDirty(int32_t x, int32_t y);
    // The entry of the area of the box's min corner is created holding the box or grown to include it.
    void MarkWorldDirtyBox(const IntBox& box);
    // The world's dirty boxes by area; they change only through the calls here.
    const std::map<AreaKey, IntBox>& WorldDirtyMap() const { return mWorldDirtyMap; }
    void ClearWorldDirty();
    void EraseWorldDirty(const AreaKey& key);
    // Deletes, with their terrain tiles, the areas wholly outside keep that never ran an update, were
    // last fetched before the given frame and are not in listed (sorted); returns how many. Outside
    // every chunk ever loaded such an area never held a cell: one made again later starts the same.
    int32_t FreeStrayAreas(const IntBox& keep, int32_t fetched_before,
                           const std::vector<GridWorldThreaded*>& listed);

    // Takes an area whose chunk left out of the map (with its idle terrain tile); it is never run again
    // and waits in `retired`. False when the map no longer holds it (an area dropped twice).
    bool RetireArea(GridWorldThreaded* area);
    // Points every cell of the world that names a retired area at the world, then deletes the retired
    // areas, whose numbers are free again. Main thread, outside the passes.
    void ReleaseRetiredAreas();

    int32_t inverse_mask = -64;
    int32_t mask = 63;
    int32_t shift = 6;
    int32_t size = 64;
    GridWorld* world = nullptr;
    std::map<AreaKey, GridWorldThreaded*> areas;
    std::vector<GridWorldThreaded*> drop_list;
    std::vector<GridWorldThreaded*> retired;

private:
    IntBox& WorldDirtyEntry(const AreaKey& key, const IntBox& start, bool& added);
    // The areas last handed out, by the low bits of their keys: a frame's dirty boxes ask for the same
    // few areas again and again, each ask a walk down the tree otherwise. An area leaving the tree leaves
    // the cache with it.
    struct CachedArea
    {
        AreaKey key;
        GridWorldThreaded* area = nullptr;
    };
    static constexpr int32_t kCacheBits = 4;
    CachedArea& CacheEntry(const AreaKey& key);
    void ForgetCachedArea(const AreaKey& key);
    std::array<CachedArea, size_t{1} << (2 * kCacheBits)> mAreaCache{};

    std::map<AreaKey, IntBox> mWorldDirtyMap;
    // The entry last marked: the cells of a replayed change and its neighbours mark one area in a row.
    // Cleared with the entry.
    IntBox* mLastDirty = nullptr;
    AreaKey mLastDirtyKey;
};

} // namespace grid
