#pragma once
// The swap that every kind's move is made of.

#include "grid/cells/cell.h"
#include "grid/core/grid_chunk_map.h"

namespace grid {

// The mover from `at`, whose slot and info are `source`, to (x, y), whose slot and info are `target`;
// the occupant there goes to the mover's old place, and `at` follows the mover. A solid occupant keeps
// its place itself and cannot be moved so: the world takes it back. The two cells trade their
// neighbour infos with them. With `infos_fresh` both refs lie in an up-to-date neighbour array (the
// home chunk's), whose known kind tells a solid occupant without loading it. Returns the occupant
// when it is a liquid cell, now at the mover's old place (its kind known the same way); else null.
[[gnu::always_inline]] inline CLiquidCell* SwapSlots(ICell* mover, IGridWorld* world, CellSlotRef target,
                                                     CellSlotRef source, IntPoint& at, int32_t x, int32_t y,
                                                     int32_t wake, bool infos_fresh)
{
    const IntPoint old_position = at;
    ICell* occupant = *target.slot;
    const SlotInfo occupant_info = *target.info;
    const bool known = infos_fresh && occupant_info.kind != kSlotUnknown;
    const bool solid = known ? occupant_info.kind == kCellTypeSolid : occupant && occupant->IsSolid();
    const bool liquid = known ? occupant_info.kind == kCellTypeLiquid : occupant && occupant->IsLiquid();
    *target.info = *source.slot == mover ? *source.info : SlotInfoOf(mover);
    *target.slot = mover;
    *source.slot = occupant;
    *source.info = occupant_info;
    if (solid) {
        *source.slot = nullptr;
        *source.info = SlotInfoOf(nullptr);
        world->ReleaseDisplacedCell(occupant, old_position.x, old_position.y);
    }
    at = {x, y};
    world->MarkDirtyFast(x, y, wake);
    return liquid ? static_cast<CLiquidCell*>(occupant) : nullptr;
}

[[gnu::always_inline]] inline void CLiquidCell::MoveTo(IGridWorld* world, IntPoint& at, int32_t x, int32_t y,
                                                       CellSlotRef target, CellSlotRef source, bool sand,
                                                       bool infos_fresh)
{
    const IntPoint from = at;
    CLiquidCell* occupant = SwapSlots(this, world, target, source, at, x, y, sand ? 0 : 1, infos_fresh);
    // A vegetation sprite follows its cell. Only powders hold one, and of the movers only a plain
    // liquid sinks through a powder, so no other occupant is looked at.
    if (mHasAttachedSprite) {
        world->MoveVegetationSprite(this, x, y);
    }
    if (!sand && occupant && occupant->mHasAttachedSprite) {
        world->MoveVegetationSprite(occupant, from.x, from.y);
    }
    if (mSettleCounter != 0) {
        --mSettleCounter;
    }
}

[[gnu::always_inline]] inline void CGasCell::MoveTo(IGridWorld* world, IntPoint& at, int32_t x, int32_t y,
                                                    CellSlotRef target, CellSlotRef source, bool infos_fresh)
{
    if (y != at.y) {
        mRestCounter = 0;
    }
    SwapSlots(this, world, target, source, at, x, y, 1, infos_fresh);
    ++mAge;
}

[[gnu::always_inline]] inline void CFireCell::MoveTo(IGridWorld* world, IntPoint& at, int32_t x, int32_t y,
                                                     CellSlotRef target, CellSlotRef source, bool infos_fresh)
{
    SwapSlots(this, world, target, source, at, x, y, 1, infos_fresh);
}

} // namespace grid
