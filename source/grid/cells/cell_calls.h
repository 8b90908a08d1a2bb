/*
 * Picks a cell's behaviour by a switch on its kind tag, mKind, and a static_cast to that kind's
 * class. No cast is checked at run time, so the tag must always match the object's real class.
 * Material lookups cast to ICellBurnable whatever the kind, and many of them allow for a cell
 * without a material. Reactions run in a chain: CheckReactions parts burning cells from the rest,
 * and CheckOwnReactions makes one cheap roll before handing over to CheckOwnReactionsByRoll.
 */
#pragma once
// The calls on any cell (ICell), each answered as the cell's kind. Included by cell.h after the
// classes, which these need whole.

#include "grid/cells/cell.h"
#include "grid/cells/cell_side_values.h"

namespace grid {

// Each is what the kind's own class answers, and a kind with nothing of its own answers what every
// burnable cell does.

inline void ICell::Update(int32_t frame, bool full, IGridWorld* world, GridChunkMap* chunk_map, int32_t x,
                          int32_t y)
{
    switch (mKind) {
    case kKindLiquid:
        static_cast<CLiquidCell*>(this)->Update(frame, full, world, chunk_map, {x, y});
        return;
    case kKindGas:
        static_cast<CGasCell*>(this)->Update(frame, full, world, chunk_map, x, y);
        return;
    case kKindSolid:
        static_cast<CSolidCell*>(this)->Update(frame, full, world, chunk_map, x, y);
        return;
    // Fire has no case of its own here, so any kind added later would be cast to CFireCell until
    // it gets one.
    default:
        static_cast<CFireCell*>(this)->Update(frame, full, world, chunk_map, x, y);
        return;
    }
}

// A liquid answers for itself; the other kinds read the material's type_id. Without a material
// they give -1, which is below every id that IsMaterialInRegistry accepts.
inline int32_t ICell::GetMaterial()
{
    if (mKind == kKindLiquid) {
        return static_cast<CLiquidCell*>(this)->GetMaterial();
    }
    const CellData* material = static_cast<ICellBurnable*>(this)->mCellData;
    return material ? material->type_id : -1;
}

inline int32_t ICell::GetState()
{
    switch (mKind) {
    case kKindLiquid:
        return static_cast<CLiquidCell*>(this)->GetState();
    case kKindGas:
        return static_cast<CGasCell*>(this)->GetState();
    case kKindSolid:
        return static_cast<CSolidCell*>(this)->GetState();
    default:
        return static_cast<CFireCell*>(this)->GetState();
    }
}

inline uint32_t ICell::GetColor()
{
    switch (mKind) {
    case kKindLiquid:
        return static_cast<CLiquidCell*>(this)->GetColor();
    case kKindGas:
        return static_cast<CGasCell*>(this)->GetColor();
    case kKindSolid:
        return static_cast<CSolidCell*>(this)->GetColor();
    default: {
        // A fire cell keeps no colour: its material's.
        const CellData* material = static_cast<ICellBurnable*>(this)->mCellData;
        return material ? material->graphics.color : kNoColor;
    }
    }
}

// Only liquids carry a stain; other kinds give kNoColor.
inline uint32_t ICell::GetStainColor()
{
    return mKind == kKindLiquid ? static_cast<CLiquidCell*>(this)->GetStainColor() : kNoColor;
}

inline void ICell::SetColor(uint32_t color)
{
    switch (mKind) {
    case kKindLiquid:
        static_cast<CLiquidCell*>(this)->SetColor(color);
        return;
    case kKindGas:
        static_cast<CGasCell*>(this)->SetColor(color);
        return;
    case kKindSolid:
        static_cast<CSolidCell*>(this)->SetColor(color);
        return;
    // A fire cell's colour is read from its material, so there is nothing in the cell to set and
    // the call is dropped.
    default:
        return;
    }
}

inline uint32_t ICell::GetOriginalColor()
{
    switch (mKind) {
    case kKindLiquid:
        return static_cast<CLiquidCell*>(this)->GetOriginalColor();
    case kKindSolid:
        return static_cast<CSolidCell*>(this)->GetOriginalColor();
    default:
        // Gas and fire keep one colour only.
        return GetColor();
    }
}

inline void ICell::SetColors(uint32_t color)
{
    switch (mKind) {
    case kKindLiquid:
        static_cast<CLiquidCell*>(this)->SetColors(color);
        return;
    case kKindSolid:
        static_cast<CSolidCell*>(this)->SetColors(color);
        return;
    default:
        SetColor(color);
        return;
    }
}

inline CellData* ICell::GetCellData()
{
    return static_cast<ICellBurnable*>(this)->GetCellData();
}

inline int32_t ICell::GetPlatformType()
{
    switch (mKind) {
    case kKindLiquid:
        return static_cast<CLiquidCell*>(this)->GetPlatformType();
    case kKindSolid:
        return static_cast<CSolidCell*>(this)->GetPlatformType();
    default:
        return MaterialPlatformType();
    }
}

// Liquids and solids run their own setter, which also gets the position. For gas and fire only the
// pointer is swapped and x and y go unused. The pointer is kept, not copied, so the material must
// outlive the cell's use of it.
inline void ICell::SetCellData(CellData* material, int32_t x, int32_t y)
{
    switch (mKind) {
    case kKindLiquid:
        static_cast<CLiquidCell*>(this)->SetCellData(material, x, y);
        return;
    case kKindSolid:
        static_cast<CSolidCell*>(this)->SetCellData(material, x, y);
        return;
    default:
        static_cast<ICellBurnable*>(this)->mCellData = material;
        return;
    }
}

// Null for every kind but solids, so callers must check before using the body.
inline b2Body* ICell::GetBody()
{
    return mKind == kKindSolid ? static_cast<CSolidCell*>(this)->GetBody() : nullptr;
}

// Solids keep no age: setting it does nothing and GetAge answers 0, so a value set on one can't be
// read back.
inline void ICell::SetAge(int32_t age)
{
    switch (mKind) {
    case kKindLiquid:
        static_cast<CLiquidCell*>(this)->SetAge(age);
        return;
    case kKindGas:
        static_cast<CGasCell*>(this)->SetAge(age);
        return;
    case kKindFire:
        static_cast<CFireCell*>(this)->SetAge(age);
        return;
    default:
        return;
    }
}

inline int32_t ICell::GetAge()
{
    switch (mKind) {
    case kKindLiquid:
        return static_cast<CLiquidCell*>(this)->GetAge();
    case kKindGas:
        return static_cast<CGasCell*>(this)->GetAge();
    case kKindFire:
        return static_cast<CFireCell*>(this)->GetAge();
    default:
        return 0;
    }
}

inline void ICell::WakeUp()
{
    if (mKind == kKindLiquid) {
        static_cast<CLiquidCell*>(this)->WakeUp();
    }
}

inline bool ICell::IsSand()
{
    return mKind == kKindLiquid && static_cast<CLiquidCell*>(this)->IsSand();
}

inline bool ICell::IsStatic()
{
    return mKind == kKindLiquid && static_cast<CLiquidCell*>(this)->IsStatic();
}

inline uint8_t ICell::GetSupport()
{
    return mKind == kKindLiquid ? static_cast<CLiquidCell*>(this)->GetSupport() : 0;
}

// A cell without a material counts as burnable, yet IgniteByRoll and SetOnFire both return at once
// for it, so true here does not promise that it can be lit.
inline bool ICell::IsBurnable()
{
    if (mKind == kKindFire) {
        return static_cast<CFireCell*>(this)->IsBurnable();
    }
    const CellData* material = static_cast<ICellBurnable*>(this)->mCellData;
    return material ? material->burnable : true;
}

inline bool ICell::IsOnFire()
{
    return mKind == kKindFire ? static_cast<CFireCell*>(this)->IsOnFire() : mOnFire;
}

inline int8_t ICell::GetFireTemperature()
{
    return static_cast<ICellBurnable*>(this)->GetFireTemperature();
}

inline void ICell::Extinguish()
{
    static_cast<ICellBurnable*>(this)->Extinguish();
}

// Lighting is by chance: IgniteByRoll gives up when its roll reaches ignition_chance, so a chance
// of 0 never lights and with 30 a roll of 29 does. Liquids and gases go through their own Ignite
// because they may then turn into the flame material: a liquid when it is burning and its fire_hp
// is 0, a gas whatever the roll gave, unless its material is already of the fire type.
inline void ICell::Ignite(IGridWorld* world, int32_t x, int32_t y, int32_t temperature)
{
    switch (mKind) {
    case kKindLiquid:
        static_cast<CLiquidCell*>(this)->Ignite(world, x, y, temperature);
        return;
    case kKindGas:
        static_cast<CGasCell*>(this)->Ignite(world, x, y, temperature);
        return;
    default:
        static_cast<ICellBurnable*>(this)->IgniteByRoll(world, x, y, temperature);
        return;
    }
}

// Unlike Ignite this makes no roll and is the same for all kinds, so a liquid or gas is set
// burning without being turned into its flame material.
inline void ICell::SetOnFire(IGridWorld* world, int32_t x, int32_t y, int32_t temperature)
{
    static_cast<ICellBurnable*>(this)->SetOnFire(world, x, y, temperature);
}

inline void ICell::CheckReactions(IGridWorld* world, int32_t x, int32_t y)
{
    static_cast<ICellBurnable*>(this)->CheckReactions(world, x, y);
}

inline void ICellBurnable::CheckReactions(IGridWorld* world, int32_t x, int32_t y)
{
    CheckReactions(world, x, y, mCellData);
}

// The material passed in matters only while the cell is not burning; the burning branch does not
// receive it.
inline void ICellBurnable::CheckReactions(IGridWorld* world, int32_t x, int32_t y, const CellData* material)
{
    if (mOnFire) {
        CheckReactionsOnFire(world, x, y);
        return;
    }
    CheckOwnReactions(world, x, y, material);
}

inline void ICell::CheckOwnReactions(IGridWorld* world, int32_t x, int32_t y)
{
    CheckOwnReactions(world, x, y, static_cast<ICellBurnable*>(this)->mCellData);
}

// The roll is 0 to 10000 and passes on either of two limits. With reaction_requires_percent 500
// and reaction_probability 20, a roll of 499 passes by the first and 500 fails both; with the
// first at 0, a roll of 20 still passes and 21 does not. The second test includes its limit, so a
// probability of 0 still lets a roll of 0 through.
inline void ICell::CheckOwnReactions(IGridWorld* world, int32_t x, int32_t y, const CellData* material)
{
    // Leaving before the draw means a cell without a material does not advance the world's
    // generator, which the other rules share.
    if (!material || !world->CellFactoryAtHand()) {
        return;
    }
    const int32_t roll = world->Step() % 10001;
    const bool may_require =
        material->reaction_requires_percent != 0 && roll < material->reaction_requires_percent;
    if (may_require || roll <= material->reaction_probability) {
        // The same roll is handed on instead of a fresh one, so what follows is tied to the value
        // that passed here.
        CheckOwnReactionsByRoll(world, x, y, roll);
    }
}

inline int32_t ICell::MaterialHp()
{
    const CellData* material = static_cast<ICellBurnable*>(this)->mCellData;
    return material ? material->hp : 0;
}

// Hit points live in the cell's side values only when mHpKeptBeside is set. Otherwise the
// material's figure is read afresh, or 0 without a material, so cells without the flag follow any
// change to their material's hp.
inline int32_t ICell::GetHp()
{
    return mHpKeptBeside ? GetSideHp(this) : MaterialHp();
}

} // namespace grid
