#pragma once
// The places one step around a cell, for the movement rules that look at them over and over.

#include "grid/core/grid_chunk_map.h"
#include "grid/core/igrid_world.h"

#include <algorithm>
#include <cstdint>

namespace grid {

// A cell's place and its eight neighbours. While those nine places lie inside both the world's reach
// box and the map's home chunk, every neighbour is accessible and its slot and info sit a fixed step
// from the place's, so a look costs no bounds test; elsewhere the world and the map answer as ever.
// Each answer is the one IsAccessibleFast, GetInfo and GetCell give for (at.x + dx, at.y + dy), with
// dx and dy in -1..1. Whoever moves the cell calls Moved with its new place.
class Neighbourhood
{
public:
    [[gnu::always_inline]] Neighbourhood(IGridWorld* world, GridChunkMap* map, IntPoint at)
    {
        const GridChunkMap::HomeChunk home = map->GetHome();
        const IntBox* reach = world->GetReachBox();
        if (reach && home.span != 0) {
            const int32_t span = static_cast<int32_t>(home.span);
            mMinX = std::max(reach->min_x, home.x) + 1;
            mMinY = std::max(reach->min_y, home.y) + 1;
            mWidth = static_cast<uint32_t>(std::max(std::min(reach->max_x, home.x + span) - 1 - mMinX, 0));
            mHeight = static_cast<uint32_t>(std::max(std::min(reach->max_y, home.y + span) - 1 - mMinY, 0));
            mHomeX = home.x;
            mHomeY = home.y;
            mShift = home.shift;
            mStride = 1 << home.shift;
            mSlots = home.slots;
            mInfos = home.infos;
        }
        Moved(at);
    }

    [[gnu::always_inline]] void Moved(IntPoint at)
    {
        mInside =
            (static_cast<uint32_t>(at.x - mMinX) < mWidth) & (static_cast<uint32_t>(at.y - mMinY) < mHeight);
        mIndex = ((at.y - mHomeY) << mShift) + (at.x - mHomeX);
    }

    [[gnu::always_inline]] bool Accessible(IGridWorld* world, IntPoint at, int32_t dx, int32_t dy) const
    {
        return mInside || world->IsAccessibleFast(at.x + dx, at.y + dy);
    }
    [[gnu::always_inline]] SlotInfo Info(const GridChunkMap* map, IntPoint at, int32_t dx, int32_t dy) const
    {
        if (!mInside) {
            return map->GetInfo(at.x + dx, at.y + dy);
        }
        const int32_t i = mIndex + dy * mStride + dx;
        const SlotInfo info = mInfos[i];
        return info.kind != kSlotUnknown ? info : SlotInfoOf(mSlots[i]);
    }
    [[gnu::always_inline]] ICell* Cell(const GridChunkMap* map, IntPoint at, int32_t dx, int32_t dy) const
    {
        return mInside ? mSlots[mIndex + dy * mStride + dx] : map->GetCell(at.x + dx, at.y + dy);
    }

private:
    // The places whose neighbours all lie inside: mMinX .. mMinX + mWidth - 1 across, and so down.
    int32_t mMinX = 0;
    int32_t mMinY = 0;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    int32_t mHomeX = 0;
    int32_t mHomeY = 0;
    int32_t mShift = 0;
    int32_t mStride = 0;
    ICell** mSlots = nullptr;
    const SlotInfo* mInfos = nullptr;
    bool mInside = false;
    // The place's slot in the home chunk, meaningful while mInside.
    int32_t mIndex = 0;
};

} // namespace grid
