// The rules of gas and fire cells: movement, the burn timer of hot gases, burning and reactions.
#include "grid/cells/cell.h"
#include "grid/cells/cell_swap.h"
#include "grid/cells/liquid_rules.h"
#include "grid/cells/neighbourhood.h"
#include "grid/core/grid_chunk_map.h"

namespace grid {

namespace {

// The order of the tests matters: the place must be accessible and its chunk present before the
// occupancy lookup runs.
bool IsFree(IGridWorld* world, GridChunkMap* chunk_map, int32_t x, int32_t y)
{
    return world->IsAccessibleFast(x, y) && chunk_map->HasChunk(x, y) && !IsOccupied(chunk_map, x, y);
}

// IsFree of the neighbour (at.x + dx, at.y + dy): inside `near`, every neighbour is accessible and in
// a loaded chunk.
[[gnu::always_inline]] inline bool IsFreeNear(IGridWorld* world, GridChunkMap* chunk_map,
                                              const Neighbourhood& near, IntPoint at, int32_t dx, int32_t dy)
{
    return near.Inside() ? near.Info(chunk_map, at, dx, dy).kind == kSlotAir
                         : IsFree(world, chunk_map, at.x + dx, at.y + dy);
}

// CGasCell::CanDisplace of the cell at the place whose info is `info`, asking the neighbour array
// first, for a gas of material `own` drawing from `world` (its World()); `cell_at` loads the cell
// there, only for a gas the info and the area's table of materials do not name. The roll joins the
// density test without a branch, as in the liquid's.
template <typename CellAtPlace>
[[gnu::always_inline]] inline bool GasDisplacesInfo(const CellData* own, IGridWorld* world, SlotInfo info,
                                                    CellAtPlace cell_at)
{
    // Air is entered without a draw, so gas spreads freely through empty space; only a swap with
    // another gas has to pass the roll below.
    if (info.kind == kSlotAir) {
        return true;
    }
    if (info.kind == kCellTypeSolid || info.kind == kCellTypeLiquid) {
        return false;
    }
    if (info.kind == kCellTypeGas) {
        // The cell is loaded only when the slot info does not name the material. A gas never swaps
        // with its own material, which would change nothing but keep both cells busy.
        const int32_t material = info.material != kSlotNoMaterial ? info.material : cell_at()->GetMaterial();
        if (material == (own ? own->type_id : -1)) {
            return false;
        }
    }
    // Drawn before the kind test, as in CanDisplace, so both use up one random number for a
    // neighbour that is not air, solid, liquid or gas and is refused right after. Moving the draw
    // would shift the random sequence that follows.
    const bool roll_passes = world->RandomPercent() > 74;
    if (info.kind != kCellTypeGas) {
        return false;
    }
    const CellData* other_material = KnownMaterialOf(world, info);
    if (!other_material) {
        other_material = cell_at()->GetCellData();
    }
    // A gas swaps only with a denser one: density 1 may enter a place holding density 2, but not
    // the other way round, and equal densities stay put. The rule is the same for every direction
    // of movement.
    return roll_passes & (other_material->density > own->density);
}

// Whether the gas may move into the neighbour (at.x + dx, at.y + dy).
[[gnu::always_inline]] inline bool GasEntersNear(const CGasCell& gas, IGridWorld* world,
                                                 GridChunkMap* chunk_map, const Neighbourhood& near,
                                                 IntPoint at, int32_t dx, int32_t dy)
{
    // Accessibility is tested first, so the slot info is read only for a place that may be
    // accessed.
    return near.Accessible(world, at, dx, dy) &&
           GasDisplacesInfo(
               gas.mCellData, gas.World(),
               near.Info(chunk_map, at, dx, dy), [&] __attribute__((always_inline)) {
                   return near.Cell(chunk_map, at, dx, dy);
               });
}

// The cell's move by (dx, dy) through `near`.
template <typename Cell>
[[gnu::always_inline]] inline void MoveCellNear(Cell& cell, IGridWorld* world, GridChunkMap* chunk_map,
                                                const Neighbourhood& near, IntPoint& at, int32_t dx,
                                                int32_t dy)
{
    // Inside the neighbour array both slots are already at hand, the target's and the cell's own
    // at (0, 0), and go straight to MoveTo; otherwise MoveTo gets the chunk map to find them.
    // `near` was built for the old place, so callers return right after a move.
    if (near.Inside()) {
        cell.MoveTo(world, at, at.x + dx, at.y + dy, near.Ref(dx, dy), near.Ref(0, 0), true);
    } else {
        cell.MoveTo(world, chunk_map, at, at.x + dx, at.y + dy);
    }
}

} // namespace

// The same rule as GasDisplacesInfo, asked of a cell pointer instead of slot info, with null
// standing for air. Change the two together, including the order of their draws.
bool CGasCell::CanDisplace(ICell* other)
{
    if (!other) {
        return true;
    }
    // One virtual call answers solid, liquid and gas: this runs for every neighbour of every gas.
    const int32_t kind = other->GetCellKind();
    if (kind == kCellTypeSolid || kind == kCellTypeLiquid ||
        (kind == kCellTypeGas && other->GetMaterial() == GetMaterial())) {
        return false;
    }
    if (World()->RandomPercent() <= 74) {
        return false;
    }
    if (kind != kCellTypeGas) {
        return false;
    }
    return other->GetCellData()->density > mCellData->density;
}

void CGasCell::Update(int32_t frame, bool full, IGridWorld* world, GridChunkMap* chunk_map, int32_t x,
                      int32_t y)
{
    IntPoint at{x, y};
    // A gas that moves can be met again later in the same frame at its new place; the stored frame
    // number limits it to one update.
    if (frame == mLastUpdateFrame) {
        return;
    }
    mLastUpdateFrame = frame;
    // Must come before any neighbour test, because GasEntersNear draws its random numbers through
    // the gas's own World().
    SetWorld(world);
    // A lifetime of 0 or less means that age never ends the gas.
    if (mCellData->lifetime > 0 && mAge >= mCellData->lifetime) {
        ConvertTo(world, at.x, at.y, 0);
        return;
    }
    if (!full && IsResting()) {
        return;
    }
    if (mCellData->liquid_static) {
        // A static gas skips the speed draw and goes straight to the rest count's cap. It still
        // burns and reacts, because Move leaves out only the movement part for it.
        mRestCounter = 100;
    } else if (world->RandomPercent() > mCellData->gas_speed) {
        // With gas_speed 30, a draw of 50 ends the update here, before burning and reactions,
        // while a draw of 20 goes on. If the place above could be entered, the cell is marked
        // dirty so that a gas with room to rise is not forgotten.
        const Neighbourhood near(world, at);
        if (GasEntersNear(*this, world, chunk_map, near, at, 0, -1)) {
            world->MarkDirtyFast(at.x, at.y, 1);
        }
        return;
    }
    // A gas made by a fire (flames, smoke) carries heat for a while and spreads the fire.
    if (mBurnTimer > 0) {
        // Takes off 0, 1 or 2, so the heat runs out at an uneven pace: a timer of 50 with a
        // remainder of 2 becomes 48, and so does the fire temperature.
        mBurnTimer -= world->Step() % 3;
        mFireTemperature = static_cast<int8_t>(mBurnTimer & 0xFF);
        if (world->RandomPercent() < GetFireTemperature()) {
            FireSpreadStep(world, at.x, at.y);
        }
    }
    if (IsOnFire()) {
        Burn(world, at.x, at.y);
        world->MarkDirtyFast(at.x, at.y, 1);
    }
    Move(at, world, chunk_map, full);
}

// Tries up, sideways, then down, each with its own draw against the material's speed for that
// direction, and returns on the first move. Rest counting and reactions are thus reached only by a
// gas that stayed where it is.
void CGasCell::Move(IntPoint& at, IGridWorld* world, GridChunkMap* chunk_map, bool full)
{
    const Neighbourhood near(world, at);
    const auto can_enter = [&](int32_t dx, int32_t dy) __attribute__((always_inline))
    {
        return GasEntersNear(*this, world, chunk_map, near, at, dx, dy);
    };
    if (!mCellData->liquid_static) {
        if (world->RandomPercent() < mCellData->gas_upwards_speed && can_enter(0, -1)) {
            MoveCellNear(*this, world, chunk_map, near, at, 0, -1);
            return;
        }
        if (world->RandomPercent() < mCellData->gas_horizontal_speed) {
            // The direction flips only when the move the other way succeeds. With mDirection 1,
            // the right blocked and the left open, the gas goes to x - 1 and keeps heading left;
            // with both sides blocked it keeps its direction.
            const int32_t d = mDirection;
            if (can_enter(d, 0)) {
                MoveCellNear(*this, world, chunk_map, near, at, d, 0);
                return;
            }
            if (can_enter(-d, 0)) {
                MoveCellNear(*this, world, chunk_map, near, at, -d, 0);
                mDirection = static_cast<int8_t>(-mDirection);
                return;
            }
        }
        // Down accepts only air, with no density test, so a gas never sinks by swapping with
        // another gas.
        if (world->RandomPercent() < mCellData->gas_downwards_speed && near.Accessible(world, at, 0, 1) &&
            near.Info(chunk_map, at, 0, 1).kind == kSlotAir) {
            MoveCellNear(*this, world, chunk_map, near, at, 0, 1);
            return;
        }
        if (mRestCounter < 100) {
            ++mRestCounter;
        }
    }
    // The gas could rise but did not this time, so its place stays marked for another try. A
    // resting gas skips this, which lets still areas settle.
    if (!IsResting() && can_enter(0, -1)) {
        world->MarkDirtyFast(at.x, at.y, 1);
    }
    // A full update runs the complete reaction check; other updates run the fast one, and only for
    // materials that have fast reactions.
    if (full) {
        CheckReactions(world, at.x, at.y);
    } else if (mCellData->fast_reaction_probability > 0) {
        CheckFastReactions(world, at.x, at.y);
    }
}

// Spreads fire twice, then may rise, step sideways or darken what lies above, and last may burn
// out or react. A move returns at once, so a fire that moved neither burns out nor reacts in that
// update.
void CFireCell::Update(int32_t /*frame*/, bool /*full*/, IGridWorld* world, GridChunkMap* chunk_map,
                       int32_t x, int32_t y)
{
    IntPoint at{x, y};
    SetWorld(world);
    FireSpreadStep(world, at.x, at.y);
    FireSpreadStep(world, at.x, at.y);
    if (world->RandomPercent() < 35) {
        const Neighbourhood near(world, at);
        ICell* above = nullptr;
        // Kept apart from `above` because a null cell means air only where the place could be
        // looked up; otherwise the fire would rise into a place it may not enter.
        const bool above_known =
            near.Inside() || (world->IsAccessibleFast(at.x, at.y - 1) && chunk_map->HasChunk(at.x, at.y - 1));
        if (above_known) {
            above = near.Cell(chunk_map, at, 0, -1);
            if (!above) {
                MoveCellNear(*this, world, chunk_map, near, at, 0, -1);
                return;
            }
        }
        if (world->RandomPercent() < 35) {
            return;
        }
        const int32_t d = world->RandomPercent() < 50 ? -1 : 1;
        // Tries the randomly chosen side first and then the other, so neither side is favoured
        // when both are free.
        for (const int32_t dx : {d, -d}) {
            if (IsFreeNear(world, chunk_map, near, at, dx, 0)) {
                MoveCellNear(*this, world, chunk_map, near, at, dx, 0);
                return;
            }
        }
        if (above && (above->IsSand() || above->IsSolid()) && world->RandomPercent() < 20) {
            float f = world->RandomFloat(0.2f, 0.35f);
            // n is 2 to 7, and the loop darkens rows 2 to n - 1 above the fire, so at most five
            // more cells after `above`. A Step() of 9 leaves 3, n is 5, and rows 2, 3 and 4 are
            // tried.
            const int32_t n = 2 + world->Step() % 6;
            DarkenCell(above, f);
            for (int32_t k = 2; k < n; ++k) {
                const int32_t r1 = world->Step();
                const int32_t r2 = world->Step();
                // Each row keeps 0.6 to 0.8 of the previous strength, so the mark fades upwards:
                // 0.3 becomes 0.18 when r1 is 0 and 0.24 when it is 32767. The two draws have
                // their own statements above, which fixes their order.
                f *= 0.6f + 0.2f * static_cast<float>(r1) / 32767.0f;
                // The column is the fire's own or one beside it, chosen anew for each row, which
                // gives the mark a ragged edge.
                const int32_t tx = at.x + r2 % 3 - 1;
                const int32_t ty = at.y - k;
                if (!world->IsAccessibleFast(tx, ty) || !chunk_map->HasChunk(tx, ty)) {
                    break;
                }
                ICell* target = chunk_map->GetCell(tx, ty);
                // The mark ends at the first gap or other kind of cell, so it does not jump across
                // open space to a ceiling further up.
                if (!target || !(target->IsSand() || target->IsSolid())) {
                    break;
                }
                DarkenCell(target, f);
            }
        }
    }
    world->MarkDirtyFast(at.x, at.y, 1);
    world->Step();
    // Tests four bits of the seed itself, not Step()'s result; the fire ends on one of their 16
    // values, and the return keeps a converted cell out of the reactions.
    if (((world->seed >> 16) & 15) == 0) {
        ConvertTo(world, at.x, at.y, 0);
        return;
    }
    CheckReactions(world, at.x, at.y);
}

} // namespace grid
