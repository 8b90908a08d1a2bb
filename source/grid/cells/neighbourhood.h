#pragma once
// The places one step around a cell, for the movement rules that look at them over and over.

#include "grid/core/grid_chunk_map.h"
#include "grid/core/igrid_world.h"

#include <algorithm>
#include <cstdint>

namespace grid {

// A cell's place and its eight neighbours. While those nine places lie inside the running world's
// InnerPlaces, every neighbour is accessible and its slot and info sit a fixed step from the place's,
// so a look costs no bounds test; elsewhere the world and the map answer as ever. Each answer is the
// one IsAccessibleFast, GetInfo and GetCell give for (at.x + dx, at.y + dy), with dx and dy in -1..1.
// Whoever moves the cell calls Moved with its new place, or MovedBy with its step.
class Neighbourhood
{
public:
    // The row step of the home chunks whose places may be inside: every chunk the world makes is this
    // wide. A known step folds a neighbour's offset into the load of its slot or info.
    static constexpr int32_t kInnerShift = 9;
    static constexpr intptr_t kInnerStride = intptr_t{1} << kInnerShift;

    // The inner places of an area whose reach box is `reach` and whose map's home chunk is `home`; none
    // for a home chunk of another width.
    static InnerPlaces PlacesOf(const IntBox& reach, const GridChunkMap::HomeChunk& home)
    {
        if (home.span == 0 || home.shift != kInnerShift) {
            return {};
        }
        const int32_t span = static_cast<int32_t>(home.span);
        InnerPlaces places;
        places.min_x = std::max(reach.min_x, home.x) + 1;
        places.min_y = std::max(reach.min_y, home.y) + 1;
        places.width =
            static_cast<uint32_t>(std::max(std::min(reach.max_x, home.x + span) - 1 - places.min_x, 0));
        places.height =
            static_cast<uint32_t>(std::max(std::min(reach.max_y, home.y + span) - 1 - places.min_y, 0));
        const uintptr_t origin = static_cast<uintptr_t>(IndexOf({home.x, home.y}));
        places.slot_origin = reinterpret_cast<uintptr_t>(home.slots) - origin * sizeof(ICell*);
        places.info_origin = reinterpret_cast<uintptr_t>(home.infos) - origin * sizeof(SlotInfo);
        return places;
    }

    [[gnu::always_inline]] Neighbourhood(IGridWorld* world, IntPoint at) : mPlaces(world->GetInnerPlaces())
    {
        Moved(at);
    }

    [[gnu::always_inline]] void Moved(IntPoint at)
    {
        const InnerPlaces& p = mPlaces;
        mOffsetX = static_cast<uint32_t>(at.x - p.min_x);
        mOffsetY = static_cast<uint32_t>(at.y - p.min_y);
        mInside = (mOffsetX < p.width) & (mOffsetY < p.height);
        const uintptr_t index = static_cast<uintptr_t>(IndexOf(at));
        mSlot = p.slot_origin + index * sizeof(ICell*);
        mInfo = p.info_origin + index * sizeof(SlotInfo);
    }
    // Moved after a step by (dx, dy) from the place last told, in fewer instructions: the offsets and the
    // addresses move by the step (the addresses by whole rows of the home chunk).
    [[gnu::always_inline]] void MovedBy(int32_t dx, int32_t dy)
    {
        mOffsetX += static_cast<uint32_t>(dx);
        mOffsetY += static_cast<uint32_t>(dy);
        mInside = (mOffsetX < mPlaces.width) & (mOffsetY < mPlaces.height);
        mSlot += Step(dx, dy) * sizeof(ICell*);
        mInfo += Step(dx, dy) * sizeof(SlotInfo);
    }

    [[gnu::always_inline]] bool Accessible(IGridWorld* world, IntPoint at, int32_t dx, int32_t dy) const
    {
        return __builtin_expect(mInside, true) || world->IsAccessibleFast(at.x + dx, at.y + dy);
    }
    [[gnu::always_inline]] SlotInfo Info(const GridChunkMap* map, IntPoint at, int32_t dx, int32_t dy) const
    {
        if (!mInside) [[unlikely]] {
            return map->GetInfo(at.x + dx, at.y + dy);
        }
        const SlotInfo info = *InfoAt(dx, dy);
        if (info.kind == kSlotUnknown) [[unlikely]] {
            return SlotInfoOf(*SlotAt(dx, dy));
        }
        return info;
    }
    // Whether the nine places lie inside, and then the slot reference of a neighbour (GetSlotRef's).
    bool Inside() const { return mInside; }
    [[gnu::always_inline]] CellSlotRef Ref(int32_t dx, int32_t dy) const
    {
        return {SlotAt(dx, dy), InfoAt(dx, dy)};
    }
    [[gnu::always_inline]] ICell* Cell(const GridChunkMap* map, IntPoint at, int32_t dx, int32_t dy) const
    {
        return __builtin_expect(mInside, true) ? *SlotAt(dx, dy) : map->GetCell(at.x + dx, at.y + dy);
    }

private:
    [[gnu::always_inline]] static intptr_t Step(int32_t dx, int32_t dy) { return dy * kInnerStride + dx; }
    // The place's index in rows of the home chunk's width counted from the world's origin: its slot's
    // and info's addresses are the inner places' origins plus this many elements.
    [[gnu::always_inline]] static intptr_t IndexOf(IntPoint at)
    {
        return static_cast<intptr_t>(at.y) * kInnerStride + at.x;
    }

    [[gnu::always_inline]] ICell** SlotAt(int32_t dx, int32_t dy) const
    {
        return reinterpret_cast<ICell**>(mSlot + Step(dx, dy) * sizeof(ICell*));
    }
    [[gnu::always_inline]] SlotInfo* InfoAt(int32_t dx, int32_t dy) const
    {
        return reinterpret_cast<SlotInfo*>(mInfo + Step(dx, dy) * sizeof(SlotInfo));
    }

    const InnerPlaces& mPlaces;
    bool mInside = false;
    // The place less the inner places' first corner, wrapping below it.
    uint32_t mOffsetX = 0;
    uint32_t mOffsetY = 0;
    // The addresses of the place's slot and info in the home chunk, meaningful while mInside. Kept as
    // addresses rather than an index into arrays read through the world, which every byte the rules
    // store would make them load again, and as integers, since outside they may point anywhere.
    uintptr_t mSlot = 0;
    uintptr_t mInfo = 0;
};

} // namespace grid
