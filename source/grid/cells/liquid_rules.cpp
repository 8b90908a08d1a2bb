#include "grid/cells/liquid_rules.h"

#include "grid/cells/cell.h"
#include "grid/cells/cell_swap.h"
#include "grid/cells/neighbourhood.h"
#include "grid/cells/rule_draws.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/core/hash_noise.h"
#include "utils/math/color.h"

#include <algorithm>
#include <cmath>

namespace grid {

namespace {

[[gnu::always_inline]] inline ICell* CellAt(GridChunkMap* chunk_map, int32_t x, int32_t y)
{
    return chunk_map->GetCell(x, y);
}

// The material of a cell the neighbour array names liquid, gas or fire: every such cell is a burnable
// cell, so its material is read straight from it instead of through a virtual call.
[[gnu::always_inline]] inline CellData* MaterialOfKnownCell(ICell* cell)
{
    return static_cast<ICellBurnable*>(cell)->mCellData;
}

// The material of a moving liquid cell, with whether it is sand: the powder and liquid rules know that
// before they run, and give it as a constant; elsewhere it is the material's.
struct Mover
{
    explicit Mover(const CellData* own) : material(own), sand(own->liquid_sand) {}
    Mover(const CellData* own, bool is_sand) : material(own), sand(is_sand) {}
    const CellData* material;
    bool sand;
};

// CanDisplaceAt of a cell of liquid material `own`, inlined into the rules, which ask it for nearly every
// neighbour they look at. The cell is loaded only for a liquid neighbour whose material the array or
// the area's table does not give. The roll of a liquid neighbour is combined with the density test
// without a branch, since a branch on a fresh random draw is mispredicted a quarter of the time; the
// draws are the same as CanDisplace's.
[[gnu::always_inline]] inline bool DisplacesInfo(Mover own, RuleDraws& world, GridChunkMap* map,
                                                 SlotInfo info, int32_t x, int32_t y)
{
    const int32_t kind = info.kind;
    if (kind == kSlotAir || kind == kCellTypeGas || kind == kCellTypeFire) {
        return true;
    }
    const bool roll_passes = world.Percent() >= 75;
    if (kind != kCellTypeLiquid) {
        return false;
    }
    CellData* other_material = KnownMaterialOf(world, info);
    if (!other_material) {
        other_material = MaterialOfKnownCell(CellAt(map, x, y));
    }
    const bool both_sand = own.sand & other_material->liquid_sand;
    const bool denser = own.material->density > other_material->density;
    return roll_passes & !both_sand & denser;
}

// True when the info alone shows that DisplacesInfo for a cell of `own` gives false whatever its roll:
// a place that is not air, gas or fire (DisplacesInfo draws once for it) holding no liquid, or a liquid
// whose material, at hand in the area's table, the cell cannot sink through. False where it may move
// there, or where the material is not at hand.
[[gnu::always_inline]] inline bool SurelyBlocks(Mover own, const IGridWorld* world, SlotInfo info)
{
    const int32_t kind = info.kind;
    if (kind == kSlotAir || kind == kCellTypeGas || kind == kCellTypeFire) {
        return false;
    }
    if (kind != kCellTypeLiquid) {
        return true;
    }
    const CellData* other = KnownMaterialOf(world, info);
    return other && ((own.sand & other->liquid_sand) || !(own.material->density > other->density));
}

// SurelyBlocks of the neighbour (at.x + dx, at.y + dy), for a place whose neighbours lie inside.
[[gnu::always_inline]] inline bool SurelyBlocksNear(Mover own, const IGridWorld* world, GridChunkMap* map,
                                                    const Neighbourhood& near, IntPoint at, int32_t dx,
                                                    int32_t dy)
{
    return SurelyBlocks(own, world, near.Info(map, at, dx, dy));
}

// The three places under the cell at `at` surely hold it (SurelyBlocks), all of its neighbours inside.
[[gnu::always_inline]] inline bool HeldFromBelow(Mover own, const IGridWorld* world, GridChunkMap* map,
                                                 const Neighbourhood& near, IntPoint at)
{
    return near.Inside() && SurelyBlocksNear(own, world, map, near, at, 0, 1) &&
           SurelyBlocksNear(own, world, map, near, at, -1, 1) &&
           SurelyBlocksNear(own, world, map, near, at, 1, 1);
}

// DisplacesInfo with the info of (x, y).
[[gnu::always_inline]] inline bool DisplacesAt(Mover own, RuleDraws& world, GridChunkMap* map, int32_t x,
                                               int32_t y)
{
    return DisplacesInfo(own, world, map, map->GetInfo(x, y), x, y);
}

// The world allows (x, y) and a cell of `own` may displace what is there.
[[gnu::always_inline]] inline bool MovesInto(Mover own, RuleDraws& world, GridChunkMap* map, int32_t x,
                                             int32_t y)
{
    return world->IsAccessibleFast(x, y) && DisplacesAt(own, world, map, x, y);
}

// WakeCellAt of the accessible place (x, y), whose info's kind is `kind`; `cell_at` loads its cell.
// Only liquid cells have anything to wake; the neighbour array spares loading the others.
template <typename CellAtPlace>
[[gnu::always_inline]] inline void WakeKind(IGridWorld* world, int32_t x, int32_t y, int32_t kind,
                                            CellAtPlace cell_at)
{
    if (kind == kSlotAir) {
        return;
    }
    world->MarkDirtyFast(x, y, 1);
    if (kind == kCellTypeLiquid) {
        // Only liquid cells answer the liquid kind; this is CLiquidCell::WakeUp.
        // Stored only where it lowers the counter: most woken cells are below it already.
        CLiquidCell* cell = static_cast<CLiquidCell*>(cell_at());
        if (cell->mSettleCounter > 45) {
            cell->mSettleCounter = 45;
        }
    } else if (kind == kSlotUnknown) {
        cell_at()->WakeUp();
    }
}

// WakeCellAt, inlined into the rules.
[[gnu::always_inline]] inline void Wake(IGridWorld* world, GridChunkMap* chunk_map, int32_t x, int32_t y)
{
    if (!world->IsAccessibleFast(x, y)) {
        return;
    }
    WakeKind(
        world, x, y, chunk_map->GetInfo(x, y).kind, [&] __attribute__((always_inline)) {
            return CellAt(chunk_map, x, y);
        });
}

// DisplacesAt, MovesInto and Wake of the neighbour (at.x + dx, at.y + dy), looked up through `near`.
[[gnu::always_inline]] inline bool DisplacesNear(Mover own, RuleDraws& world, GridChunkMap* map,
                                                 const Neighbourhood& near, IntPoint at, int32_t dx,
                                                 int32_t dy)
{
    return DisplacesInfo(own, world, map, near.Info(map, at, dx, dy), at.x + dx, at.y + dy);
}

[[gnu::always_inline]] inline bool MovesIntoNear(Mover own, RuleDraws& world, GridChunkMap* map,
                                                 const Neighbourhood& near, IntPoint at, int32_t dx,
                                                 int32_t dy)
{
    return near.Accessible(world, at, dx, dy) && DisplacesNear(own, world, map, near, at, dx, dy);
}

[[gnu::always_inline]] inline void WakeNear(IGridWorld* world, GridChunkMap* chunk_map,
                                            const Neighbourhood& near, IntPoint at, int32_t dx, int32_t dy)
{
    if (!near.Accessible(world, at, dx, dy)) {
        return;
    }
    WakeKind(
        world, at.x + dx, at.y + dy,
        near.Info(chunk_map, at, dx, dy).kind, [&] __attribute__((always_inline)) {
            return near.Cell(chunk_map, at, dx, dy);
        });
}

// The move by (dx, dy) of the cell, which `near` follows; `sand` is the cell's IsSand(), which the
// powder and liquid rules know before they run, so that the move's wake and sound are picked as they
// are compiled.
[[gnu::always_inline]] inline void MoveNear(CLiquidCell& cell, bool sand, IGridWorld* world,
                                            GridChunkMap* map, Neighbourhood& near, IntPoint& at, int32_t dx,
                                            int32_t dy)
{
    if (near.Inside()) {
        cell.MoveLiquid(world, at, at.x + dx, at.y + dy, near.Ref(dx, dy), near.Ref(0, 0), sand, true);
    } else {
        // Through a copy: `at` whose address no call takes stays in registers over the rules.
        IntPoint moved = at;
        cell.MoveLiquid(world, map, moved, at.x + dx, at.y + dy);
        at = moved;
    }
    near.MovedBy(dx, dy);
}

// A liquid cell under `at`, whose info is `info`, on its way down.
[[gnu::always_inline]] inline bool IsFallingLiquidBelow(GridChunkMap* chunk_map, const Neighbourhood& near,
                                                        SlotInfo info, IntPoint at)
{
    const int32_t kind = info.kind;
    if (kind != kCellTypeLiquid && kind != kSlotUnknown) {
        return false;
    }
    ICell* cell = near.Cell(chunk_map, at, 0, 1);
    // Only liquid cells answer the liquid kind, so a cell the array names liquid needs no virtual call.
    const bool liquid = kind == kCellTypeLiquid ? cell != nullptr : cell && cell->IsLiquid();
    return liquid && static_cast<CLiquidCell*>(cell)->mVelocityY > 0.0f;
}

// (seed >> 16) & 7 of a fresh step: 1 left, 2 right, else straight down.
[[gnu::always_inline]] inline int32_t DrawFallDirection(RuleDraws& world)
{
    world.Step();
    const int32_t pick = static_cast<int32_t>((world.Seed() >> 16) & 7);
    return pick == 1 ? -1 : (pick == 2 ? 1 : 0);
}

// Bits 16..22 of the state after a fresh step.
[[gnu::always_inline]] inline int32_t DrawSevenBits(RuleDraws& world)
{
    world.Step();
    return static_cast<int32_t>((world.Seed() >> 16) & 0x7F);
}

// The roll that lets a staining cell stain a neighbour now and then.
[[gnu::always_inline]] inline bool StainRolls(IGridWorld* world)
{
    RuleDraws draws(world);
    return DrawSevenBits(draws) >= 95;
}

// False when the neighbour info alone shows that the place takes no stain from a cell of `own`, so that
// the cell there is not loaded: air, gas, fire, and a liquid whose material is not stainable or is a
// plain liquid other than a self-staining `own`. Powders and solids are asked.
bool MayTakeStain(const IGridWorld* world, SlotInfo info, const CellData* own)
{
    if (info.kind == kSlotAir || info.kind == kCellTypeGas || info.kind == kCellTypeFire) {
        return false;
    }
    const CellData* material = info.kind == kCellTypeLiquid ? KnownMaterialOf(world, info) : nullptr;
    if (!material) {
        return true;
    }
    const bool stains_own = own->liquid_stains_self && material == own;
    return material->stainable && (stains_own || material->liquid_sand);
}

// Colours `target` by the stain bits of `self`'s material when it takes stains; T is CLiquidCell where
// the neighbour array names a liquid, so that the calls on the target resolve at compile time.
template <typename T> void StainTarget(CLiquidCell& self, T* target)
{
    if (!target || target->IsGas() || target->GetCellKind() == kCellTypeFire) {
        return;
    }
    CellData* stained = target->GetCellData();
    if (!stained || !stained->stainable) {
        return;
    }
    const CellData* own = self.mCellData;
    const bool stains_own = own->liquid_stains_self && stained == own;
    if (!stains_own && target->IsLiquid() && !target->IsSand()) {
        return;
    }
    const int32_t bits = own->liquid_stains;
    if (bits & 1) {
        kuvo::CColorFloat darker(target->GetOriginalColor());
        darker.r *= 0.7f;
        darker.g *= 0.7f;
        darker.b *= 0.7f;
        const uint32_t c = ColorFloatToRGBA32(darker);
        if (target->GetColor() != c) {
            target->SetColor(LerpColor(c, target->GetColor(), 0.1f, true));
        }
    }
    if (bits & 2) {
        target->SetColor(LerpColor(self.GetStainColor(), target->GetColor(), 0.2f, true));
    }
    if (bits & 4) {
        const uint32_t t = LerpColor(self.GetStainColor(), target->GetOriginalColor(), 0.5f, true);
        if (target->GetColor() != t) {
            target->SetColor(LerpColor(t, target->GetColor(), 0.2f, true));
        }
    }
}

} // namespace

void WakeCellAt(IGridWorld* world, GridChunkMap* chunk_map, int32_t x, int32_t y)
{
    Wake(world, chunk_map, x, y);
}

bool IsSupport(ICell* cell)
{
    if (!cell) {
        return false;
    }
    if (cell->IsLiquid()) {
        if (IsStuckState(cell->GetState())) {
            return true;
        }
    }
    return cell->GetSupport() == 1;
}

bool IsPowderSupport(ICell* cell)
{
    return cell && cell->IsSand() && cell->GetSupport() == 1;
}

int32_t StickSide(int32_t x, int32_t y)
{
    const int32_t h = IntHash(x, y, 745789);
    return (y % 2 == 0) ? kLiquidStuckLeft + h % 3 : kLiquidStuckRight - h % 3;
}

bool CLiquidCell::CanDisplace(ICell* other)
{
    if (!other) {
        return true;
    }
    // The kind answers gas, fire and liquid in one virtual call; this runs for every look around.
    const int32_t kind = other->GetCellKind();
    if (kind == kCellTypeGas || kind == kCellTypeFire) {
        return true;
    }
    if (World()->RandomPercent() < 75) {
        return false;
    }
    if (kind != kCellTypeLiquid) {
        return false;
    }
    CellData* other_material = other->GetCellData();
    if (mCellData->liquid_sand && other_material->liquid_sand) {
        return false;
    }
    return mCellData->density > other_material->density;
}

// The same decision as CanDisplace, with the kind and material from the neighbour array.
bool CLiquidCell::CanDisplaceAt(IGridWorld* world, GridChunkMap* map, int32_t x, int32_t y)
{
    RuleDraws draws(world);
    return DisplacesAt(Mover(mCellData), draws, map, x, y);
}

// Inline: nearly every move of the rules ends here, and only this file calls it.
[[gnu::always_inline]] inline void CLiquidCell::MoveLiquid(IGridWorld* world, IntPoint& at, int32_t x,
                                                           int32_t y, CellSlotRef target, CellSlotRef source,
                                                           bool sand, bool infos_fresh)
{
    MoveTo(world, at, x, y, target, source, sand, infos_fresh);
    const MaterialSoundCategory category =
        sand ? MaterialSoundCategory::Grain : MaterialSoundCategory::Liquid;
    world->mSoundSums.Add(category, static_cast<float>(x), static_cast<float>(y), mVelocityY);
}

void CLiquidCell::MoveLiquid(IGridWorld* world, GridChunkMap* map, IntPoint& at, int32_t x, int32_t y)
{
    const CellSlotRef target = map->GetSlotRef(x, y);
    const CellSlotRef source = map->GetSlotRef(at.x, at.y);
    MoveLiquid(world, at, x, y, target, source, IsSand(), false);
}

void CLiquidCell::UpdateStatic(IGridWorld* world, IntPoint& at, GridChunkMap* map, bool full)
{
    if (full && world->RandomPercent() < 20) {
        if (mCellData->liquid_sticks_to_ceiling > 0 && LetsGoOfCeiling(world, at, map)) {
            return;
        }
        if (mCellData->reaction_probability > 0 && world->RandomPercent() < 50) {
            CheckReactions(world, at.x, at.y);
            return;
        }
    } else if (mCellData->fast_reaction_probability > 0) {
        CheckFastReactions(world, at.x, at.y);
        return;
    }
    if (mOnFire) {
        BurnStatic(world, at, map);
    }
}

bool CLiquidCell::LetsGoOfCeiling(IGridWorld* world, IntPoint& at, GridChunkMap* map)
{
    const int32_t hx =
        mState == kLiquidStuckRight ? at.x + 1 : (mState == kLiquidStuckLeft ? at.x - 1 : at.x);
    const int32_t hy = (mState == kLiquidStuckRight || mState == kLiquidStuckLeft) ? at.y : at.y - 1;
    if (!world->IsAccessibleFast(hx, hy) || !IsSupport(CellAt(map, hx, hy))) {
        mStatic = false;
        return true;
    }
    if (world->RandomPercent() < mCellData->liquid_sticks_to_ceiling &&
        world->IsAccessibleFast(at.x, at.y + 1) && !IsOccupied(map, at.x, at.y + 1)) {
        mStatic = false;
        return true;
    }
    return false;
}

// Burning ground turns into its flame material on one in fire_hp + 1 updates, and mostly at once when
// the neighbour it looks at is air.
void CLiquidCell::BurnStatic(IGridWorld* world, IntPoint& at, GridChunkMap* map)
{
    Burn(world, at.x, at.y);
    const int32_t fire_hp = mCellData->fire_hp;
    if (fire_hp < 0) {
        return;
    }
    if (world->RandomUpTo(fire_hp) == 0 ||
        (world->RandomRange(0, fire_hp) < 30 && !world->GetRandomNeighbour(map, at.x, at.y))) {
        ConvertTo(world, at.x, at.y, mCellData->on_fire_flame_material_id);
    }
}

// Inline: nearly every update of a liquid or powder ends a move here, and only this file calls it.
[[gnu::always_inline]] inline bool CLiquidCell::Blocked(IGridWorld* world, GridChunkMap* map,
                                                        const Neighbourhood& near, IntPoint at, int32_t dx,
                                                        bool may_hand_over)
{
    if (!near.Accessible(world, at, dx, 1)) {
        return false;
    }
    const SlotInfo info = near.Info(map, at, dx, 1);
    if (info.kind == kSlotAir) {
        return false;
    }
    if (may_hand_over && (info.kind == kCellTypeLiquid || info.kind == kSlotUnknown)) {
        ICell* cell = near.Cell(map, at, dx, 1);
        auto* other = cell && cell->IsLiquid() ? static_cast<CLiquidCell*>(cell) : nullptr;
        if (other && other->mVelocityY > 0.0f && other->mLastUpdateFrame < mLastUpdateFrame) {
            map->SetCell(at.x, at.y, nullptr);
            world->DisplaceCell(this, at.x, at.y, nullptr);
            return true;
        }
    }
    mVelocityY = 0.0f;
    return false;
}

// Inline: the end of every liquid update, and only this file calls it.
[[gnu::always_inline]] inline void CLiquidCell::FinishLiquid(IGridWorld* world, IntPoint& at,
                                                             GridChunkMap* map, const Neighbourhood& near,
                                                             bool fell, bool moved, bool sideways_only)
{
    if (fell || moved) {
        // No mark of the cell's place: its last move marked it so (a liquid's swap wakes), and a mark
        // made twice grows no box.
        WakeNear(world, map, near, at, 0, 1);
        mSettleCounter = 0;
        mState = sideways_only ? kLiquidSideways : (mVelocityY >= 4.0f ? kLiquidFallingFast : kLiquidFalling);
        return;
    }
    mState = kLiquidResting;
    if (mSettleCounter < 5) {
        world->MarkDirtyFast(at.x, at.y, 1);
        ++mSettleCounter;
    } else if (mCellData->lifetime > 0) {
        // A liquid that lives only a while stays awake at rest until it ends: in a pocket nothing else
        // stirs, it would otherwise outlast its lifetime.
        world->MarkDirtyFast(at.x, at.y, 1);
    }
}

// Inline into Update, its only caller, as is UpdatePowder: a call each would cost more than their tests.
[[gnu::always_inline]] inline bool CLiquidCell::UpdateLiquid(IGridWorld* area, IntPoint& at,
                                                             GridChunkMap* map, const CellData* material)
{
    RuleDraws world(area);
    // Powders and slimes have rules of their own.
    constexpr bool sand = false;
    const Mover me{material, sand};
    const float gravity_step = material->liquid_gravity * 0.25f;
    // Only a cell falling fast as it starts hands itself over when blocked.
    const bool fast = mVelocityY >= gravity_step;
    Neighbourhood near(world, at);
    int32_t d = 0;
    bool fell = false;
    bool moved = false;
    bool sideways_only = false;

    // Held from below and on both sides with no sideways speed, the cell stays whatever its draws give:
    // the eight below (six when the liquid under it falls, which spares the sideways tests) are skipped.
    // Only a cell that stayed on its last update is looked at so: a moving one is seldom held. A fast one
    // (its last update ended at an area's edge) may yet be handed over, so it takes the whole rule.
    if (mState == kLiquidResting && !fast && std::fabs(mVelocityX) < 1.0f &&
        HeldFromBelow(me, world, map, near, at) && SurelyBlocksNear(me, world, map, near, at, -1, 0) &&
        SurelyBlocksNear(me, world, map, near, at, 1, 0)) {
        world.Skip(IsFallingLiquidBelow(map, near, near.Info(map, at, 0, 1), at) ? 6 : 8);
        mVelocityY = 0.0f;
        FinishLiquid(world, at, map, near, false, false, false);
        return false;
    }
    // What is below, read once: until the cell moves, nothing here changes a slot. A place outside
    // the world's reach is not read (another area's worker may be writing it).
    const bool below_open = near.Accessible(world, at, 0, 1);
    const SlotInfo below = below_open ? near.Info(map, at, 0, 1) : SlotInfo{};
    if (below_open && DisplacesInfo(me, world, map, below, at.x, at.y + 1)) {
        WakeNear(world, map, near, at, 0, -1);
        fell = true;
        MoveNear(*this, sand, world, map, near, at, 0, 1);
        mVelocityY += gravity_step;
        float c = mVelocityY - 1.0f;
        while (c > 0.0f) {
            if (DrawSevenBits(world) < 64) {
                d = std::fabs(mVelocityX) >= 1.0f ? (mVelocityX >= 0.0f ? 1 : -1) : DrawFallDirection(world);
            }
            if (!MovesIntoNear(me, world, map, near, at, d, 1)) {
                if (Blocked(world, map, near, at, d, fast)) {
                    return true;
                }
                break;
            }
            MoveNear(*this, sand, world, map, near, at, d, 1);
            c -= 2.0f;
        }
    } else if (below_open && Blocked(world, map, near, at, 0, fast)) {
        return true;
    }

    if (!(fell ? near.Accessible(world, at, 0, 1) : below_open)) {
        FinishLiquid(world, at, map, near, fell, moved, sideways_only);
        return false;
    }
    const SlotInfo under = fell ? near.Info(map, at, 0, 1) : below;
    if (!DisplacesInfo(me, world, map, under, at.x, at.y + 1) &&
        !IsFallingLiquidBelow(map, near, under, at)) {
        if (near.Accessible(world, at, 1, 0) && DisplacesNear(me, world, map, near, at, 1, 0) &&
            !DisplacesNear(me, world, map, near, at, -1, 0)) {
            WakeNear(world, map, near, at, -1, 0);
            mVelocityX += material->liquid_flow_speed;
            if (mVelocityX >= 1.0f) {
                MoveNear(*this, sand, world, map, near, at, 1, 0);
                moved = true;
                mVelocityX *= material->liquid_damping;
            }
        } else if (near.Accessible(world, at, -1, 0) && DisplacesNear(me, world, map, near, at, -1, 0) &&
                   !DisplacesNear(me, world, map, near, at, 1, 0)) {
            WakeNear(world, map, near, at, 1, 0);
            mVelocityX -= material->liquid_flow_speed;
            if (mVelocityX <= -1.0f) {
                MoveNear(*this, sand, world, map, near, at, -1, 0);
                moved = true;
                mVelocityX *= material->liquid_damping;
            }
        }
    }

    if (std::fabs(mVelocityX) >= 1.0f) {
        const int32_t s = mVelocityX >= 0.0f ? 1 : -1;
        const int32_t dx = mVelocityX > 0.0f ? 1 : -1;
        const int32_t x0 = at.x;
        while (std::fabs(mVelocityX) >= 1.0f && MovesIntoNear(me, world, map, near, at, dx, 0)) {
            MoveNear(*this, sand, world, map, near, at, dx, 0);
            moved = true;
            mVelocityX *= material->liquid_damping;
        }
        if (moved) {
            Wake(world, map, x0 - s, at.y);
        }
    }

    // Not moved: `below` still tells what is under the cell.
    if (std::fabs(mVelocityX) < 1.0f && !fell && !moved && below_open &&
        !DisplacesInfo(me, world, map, below, at.x, at.y + 1)) {
        const int32_t dd = world.Range(0, 1) == 1 ? -1 : 1;
        if (MovesIntoNear(me, world, map, near, at, dd, 1)) {
            mVelocityX = static_cast<float>(dd);
            WakeNear(world, map, near, at, -dd, -1);
            MoveNear(*this, sand, world, map, near, at, dd, 1);
            fell = true;
        } else if (MovesIntoNear(me, world, map, near, at, -dd, 1)) {
            mVelocityX = static_cast<float>(-dd);
            WakeNear(world, map, near, at, dd, -1);
            MoveNear(*this, sand, world, map, near, at, -dd, 1);
            fell = true;
        }
    }
    sideways_only = moved && !fell;
    FinishLiquid(world, at, map, near, fell, moved, sideways_only);
    return false;
}

// Inline: powders try it on most updates, and only this file calls it.
[[gnu::always_inline]] inline bool CLiquidCell::SlideDiagonally(RuleDraws& world, IntPoint& at,
                                                                GridChunkMap* map, Neighbourhood& near)
{
    const CellData* const material = mCellData;
    for (const int32_t dx : {-1, 1}) {
        if (MovesIntoNear(Mover(material), world, map, near, at, dx, 1)) {
            WakeNear(world, map, near, at, 0, -1);
            MoveNear(*this, material->liquid_sand, world, map, near, at, dx, 1);
            mState = kLiquidFalling;
            return true;
        }
    }
    return false;
}

[[gnu::always_inline]] inline bool CLiquidCell::UpdatePowder(IGridWorld* area, IntPoint& at,
                                                             GridChunkMap* map, const CellData* material)
{
    RuleDraws world(area);
    // Only powders take these rules.
    constexpr bool sand = true;
    const Mover me{material, sand};
    if (material->liquid_sticks_to_ceiling > 0) {
        const int32_t side = StickSide(at.x, at.y);
        const bool beside = side == kLiquidStuckRight || side == kLiquidStuckLeft;
        const int32_t hx =
            side == kLiquidStuckRight ? at.x + 1 : (side == kLiquidStuckLeft ? at.x - 1 : at.x);
        const int32_t hy = beside ? at.y : at.y - 1;
        if (world->IsAccessibleFast(hx, hy) && IsPowderSupport(CellAt(map, hx, hy))) {
            mStatic = true;
            mState = beside ? static_cast<uint8_t>(side) : kLiquidStuckAbove;
            return false;
        }
    }
    if (mState == kLiquidFalling && (1.0f - material->liquid_gravity) * 0.5f > world.Float(0.0f, 1.0f)) {
        world->MarkDirtyFast(at.x, at.y, 1);
        return false;
    }
    Neighbourhood near(world, at);
    if (mState == kLiquidResting && HeldFromBelow(me, world, map, near, at)) {
        // Neither the fall nor the slides can happen: their draws are skipped, the slides' two only
        // where the viscosity roll would have let them be tried. A moving cell is seldom held, and
        // is not looked at so.
        world.Skip(1);
        if (material->liquid_viscosity < 100) {
            world.Skip(world.Percent() < material->liquid_viscosity ? 2 : 0);
        }
    } else if (MovesIntoNear(me, world, map, near, at, 0, 1)) {
        WakeNear(world, map, near, at, 0, -1);
        MoveNear(*this, sand, world, map, near, at, 0, 1);
        if (mState != kLiquidFalling) {
            mVelocityY = 0.0f;
            mState = kLiquidFalling;
            return Blocked(world, map, near, at, 0, true);
        }
        mVelocityY += material->liquid_gravity * 0.25f;
        float c = mVelocityY - 1.0f;
        int32_t d = 0;
        while (c > 0.0f) {
            if (DrawSevenBits(world) < 64) {
                d = DrawFallDirection(world);
            }
            if (!MovesIntoNear(me, world, map, near, at, d, 1)) {
                return Blocked(world, map, near, at, d, true);
            }
            MoveNear(*this, sand, world, map, near, at, d, 1);
            c -= 2.0f;
        }
        return false;
    } else if (material->liquid_viscosity < 100 && world.Percent() < material->liquid_viscosity &&
               SlideDiagonally(world, at, map, near)) {
        return false;
    }
    if (near.Info(map, at, 1, 0).kind != kSlotAir && near.Info(map, at, -1, 0).kind != kSlotAir) {
        mState = kLiquidResting;
    }
    return false;
}

void CLiquidCell::Update(int32_t frame, bool full, IGridWorld* world, GridChunkMap* map, IntPoint at)
{
    SetWorld(world);
    if (mNeedsRedraw || mKeepActive) {
        world->MarkDirtyFast(at.x, at.y, 0);
    }
    // The calls that take a place by reference get a copy of `at`, whose address no call then takes: it
    // stays in registers over the rules instead of being read again after every byte they store.
    if (mStatic) {
        IntPoint here = at;
        UpdateStatic(world, here, map, full);
        return;
    }
    if (!full && mState == kLiquidResting && mSettleCounter >= 50) {
        return;
    }
    if (frame == mLastUpdateFrame) {
        return;
    }
    mLastUpdateFrame = frame;
    // Read from the table once: only the conversions below and the burning change the material, and
    // the movement rules do not (they are handed it).
    const CellData* material = mCellData;
    // The stain's first roll is taken here, so that the many updates it stops cost no call.
    if (material->liquid_stains != 0 && StainRolls(world)) {
        IntPoint here = at;
        StainStep(world, here, map);
    }
    if (material->lifetime > 0 && GetAge() >= material->lifetime) {
        ConvertTo(world, at.x, at.y, 0);
        return;
    }
    if (material->liquid_sand || material->liquid_slime) {
        mSettleCounter =
            mState == kLiquidResting ? (mSettleCounter <= 50 ? mSettleCounter + 1 : mSettleCounter) : 0;
    }
    if (material->liquid_sand) {
        if (UpdatePowder(world, at, map, material)) {
            return;
        }
    } else if (material->liquid_slime) {
        world->MarkDirtyFast(at.x, at.y, 1);
        IntPoint moved = at;
        UpdateSlime(world, moved, map);
        at = moved;
        world->MarkDirtyFast(at.x, at.y, 1);
    } else if (UpdateLiquid(world, at, map, material)) {
        return;
    }
    if (mOnFire) {
        Burn(world, at.x, at.y);
        material = mCellData;
        if (material->fire_hp >= 0 && world->RandomRange(0, material->fire_hp) == 0) {
            ConvertTo(world, at.x, at.y, material->on_fire_flame_material_id);
            return;
        }
    }
    // The material's test first: nearly no material grows vegetation, and every test here only reads.
    if (!material->vegetation_sprite.empty() && mLastUpdateFrame - mBirthFrame > 2 && !mHasAttachedSprite) {
        world->GrowVegetation(this, at.x, at.y);
        return;
    }
    if (full) {
        CheckReactions(world, at.x, at.y, material);
    } else if (material->fast_reaction_probability > 0) {
        CheckFastReactions(world, at.x, at.y);
    }
}

void CLiquidCell::UpdateSlime(IGridWorld* area, IntPoint& at, GridChunkMap* map)
{
    RuleDraws world(area);
    int32_t d = 0;
    world.Step();
    const bool left_first = ((world.Seed() >> 16) & 1u) != 0;
    for (const int32_t side : {left_first ? -1 : 1, left_first ? 1 : -1}) {
        if (IsOccupied(map, at.x + side, at.y) &&
            MovesInto(Mover(mCellData), world, map, at.x + side, at.y + 1)) {
            d = side;
            mVelocityX = static_cast<float>(side);
            break;
        }
    }
    if (MovesInto(Mover(mCellData), world, map, at.x + d, at.y + 1)) {
        Wake(world, map, at.x, at.y - 1);
        MoveLiquid(world, map, at, at.x + d, at.y + 1);
        FallAsSlime(world, at, map, d);
        return;
    }
    if (mCellData->liquid_viscosity < 100 && world.Percent() < mCellData->liquid_viscosity) {
        return;
    }
    Neighbourhood near(world, at);
    if (!SlideDiagonally(world, at, map, near)) {
        CreepSideways(world, at, map);
    }
}

// After the first step down: a slime under a static cell hangs there; a falling one gains speed.
void CLiquidCell::FallAsSlime(RuleDraws& world, IntPoint& at, GridChunkMap* map, int32_t d)
{
    if (world->IsAccessibleFast(at.x, at.y - 1)) {
        ICell* above = CellAt(map, at.x, at.y - 1);
        if (above && above->IsStatic()) {
            return;
        }
    }
    if (mState != kLiquidFalling) {
        mVelocityY = 0.0f;
        mState = kLiquidFalling;
        return;
    }
    mVelocityY += mCellData->liquid_gravity * 0.25f;
    float c = mVelocityY - 1.0f;
    while (c > 0.0f) {
        if (DrawSevenBits(world) < 12) {
            d = DrawFallDirection(world);
        }
        if (!MovesInto(Mover(mCellData), world, map, at.x + d, at.y + 1)) {
            mVelocityY = 0.0f;
            return;
        }
        MoveLiquid(world, map, at, at.x + d, at.y + 1);
        c -= 2.0f;
    }
}

void CLiquidCell::CreepSideways(IGridWorld* world, IntPoint& at, GridChunkMap* map)
{
    const auto is_free = [world, map, &at](int32_t x) {
        return world->IsAccessibleFast(x, at.y) && !IsOccupied(map, x, at.y);
    };
    const bool right_free = is_free(at.x + 1);
    const bool left_free = is_free(at.x - 1);
    if (right_free && !left_free) {
        mVelocityX += 0.9f;
        if (std::fabs(mVelocityX) >= 1.0f) {
            MoveLiquid(world, map, at, at.x + 1, at.y);
            mVelocityX -= 1.0f;
        }
        mState = kLiquidSideways;
        return;
    }
    if (left_free && !right_free) {
        mVelocityX -= 0.9f;
        if (std::fabs(mVelocityX) >= 1.0f) {
            MoveLiquid(world, map, at, at.x - 1, at.y);
            mVelocityX += 1.0f;
        }
        mState = kLiquidSideways;
        return;
    }
    if (IsOccupied(map, at.x + 1, at.y) && IsOccupied(map, at.x - 1, at.y)) {
        mState = kLiquidResting;
    }
}

void CLiquidCell::StainStep(IGridWorld* world, IntPoint& at, GridChunkMap* map)
{
    int32_t dx = 0;
    int32_t dy = 0;
    world->RandomStep3(dx, dy);
    // The place is one step away: the neighbourhood reads it without a chunk lookup.
    const Neighbourhood near(world, at);
    if (!near.Accessible(world, at, dx, dy)) {
        return;
    }
    const SlotInfo info = near.Info(map, at, dx, dy);
    if (!MayTakeStain(world, info, mCellData)) {
        return;
    }
    ICell* target = near.Cell(map, at, dx, dy);
    // Only liquid cells answer the liquid kind: their colour calls need no virtual call.
    if (info.kind == kCellTypeLiquid) {
        StainTarget(*this, static_cast<CLiquidCell*>(target));
    } else {
        StainTarget(*this, target);
    }
}

} // namespace grid
