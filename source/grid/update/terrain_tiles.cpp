/*
 * Keeps one heap-allocated tile per packed area key, so tile pointers outlast rehashing until the
 * tile is erased, and collects changed coordinates separately until they are taken.
 */
#include "grid/update/terrain_tiles.h"

namespace grid {

TerrainTile* TerrainTileMap::GetTile(const ChunkCoord& coord)
{
    // A missing key gets a null entry here, filled at once because EraseIdleTile dereferences what
    // it finds.
    std::unique_ptr<TerrainTile>& tile = mTiles[coord.key];
    if (!tile) {
        tile = std::make_unique<TerrainTile>();
    }
    return tile.get();
}

TerrainTile* TerrainTileMap::FindTile(int32_t key) const
{
    const auto it = mTiles.find(key);
    return it == mTiles.end() ? nullptr : it->second.get();
}

bool TerrainTileMap::EraseIdleTile(int32_t key)
{
    const auto it = mTiles.find(key);
    if (it == mTiles.end() || !it->second->bodies.empty() || mDirty.count(static_cast<uint32_t>(key)) != 0) {
        return false;
    }
    mTiles.erase(it);
    return true;
}

void TerrainTileMap::MarkTileDirty(const ChunkCoord& coord)
{
    // The cast sets the order: key -1 becomes 4294967295 and comes last.
    mDirty[static_cast<uint32_t>(coord.key)] = coord;
}

std::vector<ChunkCoord> TerrainTileMap::TakeDirtyTiles()
{
    std::vector<ChunkCoord> dirty;
    dirty.reserve(mDirty.size());
    for (const auto& [key, coord] : mDirty) {
        dirty.push_back(coord);
    }
    mDirty.clear();
    return dirty;
}

} // namespace grid
