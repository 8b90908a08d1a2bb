#pragma once
// The slot infos (grid/core/grid_chunk_map.h) the bodies' write-back gives the slots it writes, which it
// keeps as the map's SetCell does. Main thread, one write-back at a time.

#include "grid/cells/cell.h"
#include "grid/core/grid_chunk_map.h"

namespace grid {

// What SlotInfoOf gives an empty slot.
constexpr SlotInfo kAirSlotInfo{kSlotAir, kSlotNoMaterial};

// SlotInfoOf of the cells one write-back moves, worked out again only when a cell's material or fire
// differs from the last one's: a solid cell's info (its kind, and its material while it does not burn
// and its material has no fast reaction) depends on nothing else, and a body's cells mostly share both.
class SolidSlotInfos
{
public:
    SlotInfo Of(CSolidCell& cell)
    {
        // A solid cell is never of the fire kind: its own flag says whether it burns.
        const CellData* material = cell.mCellData.Get();
        const bool burning = cell.mOnFire;
        if (!mKnown || material != mMaterial || burning != mBurning) {
            mInfo = SlotInfoOf(&cell);
            mMaterial = material;
            mBurning = burning;
            mKnown = true;
        }
        return mInfo;
    }

private:
    SlotInfo mInfo;
    const CellData* mMaterial = nullptr;
    bool mBurning = false;
    bool mKnown = false;
};

} // namespace grid
