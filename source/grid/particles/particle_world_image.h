#pragma once
// ParticleWorldImage: the particles' own picture of the grid's materials over the world rectangle, as it
// was when the picture was last marked stale, copied from the grid one square tile at a time on the first
// read of the tile instead of whole at every update (a frame's particles read a few tiles of it).
//
// Invalidate runs on the main thread while nothing reads. Reads may run on several workers at once. The
// picture is the grid at the start only while no material of the grid changes between Invalidate and the
// reads (a tile first read after a change shows it): the particles' update moves no cell of the grid, it
// queues the cells of ended particles and only stains colours.

#include "utils/safearray/array2d.h"

#include <atomic>
#include <cstdint>
#include <memory>

class GridChunkMap;

namespace grid {

class ParticleWorldImage
{
public:
    ParticleWorldImage(int32_t width, int32_t height);

    // Every tile is copied again on its next read.
    void Invalidate();
    // The material index (0: empty or no chunk) at the image cell, inside the image; origin_x, origin_y
    // is the world position of image cell (0, 0).
    int32_t Get(const GridChunkMap& chunks, int32_t origin_x, int32_t origin_y, int32_t ix, int32_t iy) const;
    // Its size; the cells are read through Get.
    const kuvo::CArray2D<int32_t>& GetImage() const { return mImage; }

private:
    void EnsureTile(const GridChunkMap& chunks, int32_t origin_x, int32_t origin_y, int32_t column,
                    int32_t row) const;
    void CopyTile(const GridChunkMap& chunks, int32_t origin_x, int32_t origin_y, int32_t column,
                  int32_t row) const;

    mutable kuvo::CArray2D<int32_t> mImage;
    int32_t mColumns = 0;
    int32_t mRows = 0;
    uint32_t mSerial = 1; // a tile whose stamp is this is current; tiles start at 0, stale
    // Per tile: the serial it was copied at, and the serial of the worker that took the copy.
    std::unique_ptr<std::atomic<uint32_t>[]> mStamps;
    std::unique_ptr<std::atomic<uint32_t>[]> mClaims;
};

} // namespace grid
