#pragma once
// The vegetation steps of chunk generation, on the chunk job's worker: the world generator's
// candidates are split into ceiling plants, grass and trees, and the cell scan (row by row from the
// top) asks at every cell whether grass grows on it, a tree stands on it or a plant hangs there.
// Grass cells are made at once; trees and ceiling plants go into the job's lists for the main thread.
//
// Random draws come from the job's own sequence, seeded from the chunk's position, so a chunk gets
// the same plants whichever worker generates it.

#include "grid/generation/vegetation_rule.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Biome;

namespace grid {

class ICell;
struct WorldChunkJob;

class ChunkVegetationScan
{
public:
    // Asks the job's terrain for the candidates and the chunk's main biome.
    explicit ChunkVegetationScan(WorldChunkJob& job);

    // Cursors start again at every row.
    void BeginRow();
    // An empty position (r, c) of the chunk: a ceiling plant may hang here.
    void OnEmpty(int32_t r, int32_t c);
    // A cell just made at (r, c): grass may grow above it and a tree stand on it.
    void OnCell(int32_t r, int32_t c, ICell* cell);

private:
    struct Entry
    {
        int32_t x = 0;
        const VegetationRule* rule = nullptr;
    };

    // The next value of the job's sequence, in [0, 32767].
    int32_t Draw();
    void Advance(const std::vector<Entry>& list, size_t& cursor, int32_t x) const;
    bool IsSurface(int32_t r, int32_t c) const;
    bool IsMainBiome(int32_t x, int32_t y) const;
    void TryGrass(int32_t r, int32_t c, ICell* cell);
    void TryTree(int32_t r, int32_t c, ICell* cell);
    bool PassesHeightCheck(int32_t r, int32_t c, int32_t height_check) const;

    WorldChunkJob& mJob;
    uint32_t mSeed = 0;
    Biome* mMainBiome = nullptr;
    std::vector<Entry> mCeiling; // sorted by x; slot i of the job's ceiling list belongs to entry i
    std::vector<Entry> mTrees;   // shuffled, then sorted by x
    std::vector<const VegetationRule*> mGrass;
    size_t mCeilingCursor = 0;
    size_t mTreeCursor = 0;
};

} // namespace grid
