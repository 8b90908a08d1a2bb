#pragma once
// The cell world's side of the rigid-body terrain: one 64 x 64 tile per update area (same key), holding
// the support kind of every cell (written by the area's terrain pass), the static bodies last built
// for it and the material that last wrote each kind. Tiles whose bytes changed are marked dirty; the
// rigid-body layer rebuilds them once a frame.

#include "grid/core/grid_chunk_map.h"
#include "grid/core/tile_outline_tracer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class b2Body;

namespace grid {

inline constexpr int32_t kTerrainTileShift = 6;
inline constexpr int32_t kTerrainTileSize = 1 << kTerrainTileShift;

struct TerrainTile
{
    SupportImage support{kTerrainTileSize, kTerrainTileSize};
    std::vector<b2Body*> bodies;
    int32_t materials[3] = {0, 0, 0};
};

class TerrainTileMap
{
public:
    // The tile of tile coordinates (tx, ty), created (zeroed) when missing.
    TerrainTile* GetTile(const ChunkCoord& coord);
    // The tile under the packed key, or null; creates nothing.
    TerrainTile* FindTile(int32_t key) const;
    // Deletes the tile under the packed key unless it is dirty or holds bodies; false when kept.
    bool EraseIdleTile(int32_t key);
    // Marked twice in a frame, a tile is rebuilt once.
    void MarkTileDirty(const ChunkCoord& coord);
    // The dirty tiles in the order of their packed key read as unsigned; the map is emptied.
    std::vector<ChunkCoord> TakeDirtyTiles();
    bool HasDirtyTiles() const { return !mDirty.empty(); }
    template <typename F> void ForEachTile(const F& f)
    {
        for (auto& [key, tile] : mTiles) {
            f(*tile);
        }
    }

private:
    std::unordered_map<int32_t, std::unique_ptr<TerrainTile>> mTiles;
    std::map<uint32_t, ChunkCoord> mDirty;
};

} // namespace grid
