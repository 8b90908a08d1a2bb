#pragma once
// grid::ChunkCursor: the slots of the chunk the last position fell in. A body's cells lie mostly in one
// chunk, so the write-back looks a chunk up again only when a cell falls in another one, and within it a
// slot's index takes two subtractions, one test and one multiply. Lookups go through the map's GetChunk,
// as SlotAt does.

#include "grid/core/grid_chunk_map.h"

#include <cstdint>

namespace grid {

class ChunkCursor
{
public:
    explicit ChunkCursor(GridChunkMap& map) : mMap(map), mShift(map.GetStore()->shift) {}
    // The chunk holding (x, y) and the slot's index in it; null without a chunk there (the index then
    // means nothing).
    GridChunk* At(int32_t x, int32_t y, int32_t& index)
    {
        uint32_t dx = static_cast<uint32_t>(x) - mOriginX;
        uint32_t dy = static_cast<uint32_t>(y) - mOriginY;
        if ((dx | dy) >= mSpan) {
            LookUp(x, y);
            dx = static_cast<uint32_t>(x) - mOriginX;
            dy = static_cast<uint32_t>(y) - mOriginY;
        }
        index = static_cast<int32_t>(dx + dy * mWidth);
        return mChunk;
    }
    // The slots of the chunk holding (x, y) (null without a chunk there) and the positions they cover: a
    // position lies in them while its x less origin_x and y less origin_y, unsigned, are both below span,
    // at that x plus that y times width. For loops that stay in one chunk with their state in registers.
    struct Window
    {
        ICell** slots = nullptr;
        uint32_t origin_x = 0;
        uint32_t origin_y = 0;
        uint32_t span = 0;
        uint32_t width = 0;
    };
    Window WindowAt(int32_t x, int32_t y)
    {
        int32_t i = 0;
        GridChunk* chunk = At(x, y, i);
        return {chunk ? chunk->Slots() : nullptr, mOriginX, mOriginY, mSpan, mWidth};
    }
    // After writes that may have gone anywhere (a cell's full placement).
    void Forget() { mSpan = 0; }

private:
    // The chunk of (x, y), known or not, covers the span from its origin on.
    void LookUp(int32_t x, int32_t y)
    {
        mChunk = mMap.GetChunk(x, y);
        const uint32_t outside = ~((1u << mShift) - 1u);
        mOriginX = static_cast<uint32_t>(x) & outside;
        mOriginY = static_cast<uint32_t>(y) & outside;
        mSpan = 1u << mShift;
        mWidth = mChunk ? static_cast<uint32_t>(mChunk->GetWidth()) : 0u;
    }

    GridChunkMap& mMap;
    const int32_t mShift;
    GridChunk* mChunk = nullptr;
    uint32_t mOriginX = 0;
    uint32_t mOriginY = 0;
    // 0 while nothing is known.
    uint32_t mSpan = 0;
    uint32_t mWidth = 0;
};

} // namespace grid
