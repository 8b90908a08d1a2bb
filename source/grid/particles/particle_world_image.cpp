/*
 * Keeps a lazily filled copy of the grid's materials, split into square tiles that are each
 * current or stale by a serial number. Invalidate raises the serial, which makes the tiles stale
 * at once; Get then has EnsureTile bring the wanted tile up to date before reading it. Among
 * workers that want the same stale tile, the claim picks one to run CopyTile, and the stamp tells
 * the others when its cells can be read.
 */
#include "grid/particles/particle_world_image.h"

#include "grid/cells/cell.h"
#include "grid/core/grid_chunk_map.h"

#include <algorithm>
#include <thread>

namespace grid {

namespace {

constexpr int32_t kTileShift = 6; // tiles of 64 x 64 image cells
constexpr int32_t kTileSide = 1 << kTileShift;

} // namespace

// Tile counts round up so that a partial tile at the edge is covered: a width of 100 gives 2
// columns. A negative size counts as 0 tiles.
ParticleWorldImage::ParticleWorldImage(int32_t width, int32_t height)
    : mImage(width, height), mColumns((std::max(width, 0) + kTileSide - 1) >> kTileShift),
      mRows((std::max(height, 0) + kTileSide - 1) >> kTileShift)
{
    const size_t tiles = static_cast<size_t>(mColumns) * static_cast<size_t>(mRows);
    mStamps = std::make_unique<std::atomic<uint32_t>[]>(tiles);
    mClaims = std::make_unique<std::atomic<uint32_t>[]>(tiles);
    for (size_t t = 0; t < tiles; ++t) {
        mStamps[t].store(0, std::memory_order_relaxed);
        mClaims[t].store(0, std::memory_order_relaxed);
    }
}

void ParticleWorldImage::Invalidate()
{
    ++mSerial;
    if (mSerial != 0) {
        return;
    }
    // After a wrap, a stamp left from long ago could equal the new serial.
    const size_t tiles = static_cast<size_t>(mColumns) * static_cast<size_t>(mRows);
    for (size_t t = 0; t < tiles; ++t) {
        mStamps[t].store(0, std::memory_order_relaxed);
        mClaims[t].store(0, std::memory_order_relaxed);
    }
    // The serial skips 0, which is the mark of a stale tile.
    mSerial = 1;
}

// The image cell is not range checked; (130, 70) reads tile column 2, row 1.
int32_t ParticleWorldImage::Get(const GridChunkMap& chunks, int32_t origin_x, int32_t origin_y, int32_t ix,
                                int32_t iy) const
{
    EnsureTile(chunks, origin_x, origin_y, ix >> kTileShift, iy >> kTileShift);
    return mImage.Get(ix, iy);
}

void ParticleWorldImage::EnsureTile(const GridChunkMap& chunks, int32_t origin_x, int32_t origin_y,
                                    int32_t column, int32_t row) const
{
    const size_t tile =
        static_cast<size_t>(row) * static_cast<size_t>(mColumns) + static_cast<size_t>(column);
    // The acquire pairs with the release store of the stamp: whoever sees the current serial also
    // sees the copied cells.
    if (mStamps[tile].load(std::memory_order_acquire) == mSerial) {
        return;
    }
    // The exchange returns the previous claim, so only the first worker to arrive under this
    // serial finds an older value and copies.
    if (mClaims[tile].exchange(mSerial, std::memory_order_acq_rel) != mSerial) {
        CopyTile(chunks, origin_x, origin_y, column, row);
        // Must follow the copy; stamped earlier, the tile could be read half filled.
        mStamps[tile].store(mSerial, std::memory_order_release);
        return;
    }
    // Another worker is copying it: a tile takes microseconds.
    while (mStamps[tile].load(std::memory_order_acquire) != mSerial) {
        std::this_thread::yield();
    }
}

void ParticleWorldImage::CopyTile(const GridChunkMap& chunks, int32_t origin_x, int32_t origin_y,
                                  int32_t column, int32_t row) const
{
    const int32_t ix0 = column << kTileShift;
    const int32_t iy0 = row << kTileShift;
    // The last tile stops at the image edge: in a width of 100 it covers 64 to 99. Tiles share no
    // cells, so workers can copy different ones at once.
    const int32_t ix1 = std::min(ix0 + kTileSide, mImage.GetWidth());
    const int32_t iy1 = std::min(iy0 + kTileSide, mImage.GetHeight());
    const int32_t size = chunks.GetChunkSize();
    const int32_t width = mImage.GetWidth();
    for (int32_t iy = iy0; iy < iy1; ++iy) {
        int32_t* out = mImage.GetData() + static_cast<size_t>(iy) * static_cast<size_t>(width);
        const int32_t y = origin_y + iy;
        int32_t ix = ix0;
        while (ix < ix1) {
            const int32_t x = origin_x + ix;
            // A run ends at the tile's or the chunk's edge, whichever is nearer. The mask needs a
            // power of two as the chunk size and also holds for negative positions: with 512, both
            // x = 500 and x = -12 leave 12 cells.
            const int32_t run = std::min(ix1 - ix, size - (x & (size - 1)));
            ICell* const* slots = chunks.GetRowSlots(x, y);
            for (int32_t i = 0; i < run; ++i) {
                // Zeros are written for empty slots and missing chunks too, since the image still
                // holds the previous picture.
                out[ix + i] = slots && slots[i] ? slots[i]->GetMaterial() : 0;
            }
            ix += run;
        }
    }
}

} // namespace grid
