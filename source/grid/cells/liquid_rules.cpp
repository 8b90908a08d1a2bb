#include "grid/cells/liquid_rules.h"

#include "grid/cells/cell.h"
#include "grid/grid_chunk_map.h"
#include "grid/hash_noise.h"

#include <cmath>

namespace grid {

namespace {

ICell* CellAt(GridChunkMap* chunk_map, int32_t x, int32_t y)
{
    return chunk_map->GetCell(x, y);
}

// (seed >> 16) & 7 of a fresh step: 1 left, 2 right, else straight down.
int32_t DrawFallDirection(IGridWorld* world)
{
    world->Step();
    const int32_t pick = static_cast<int32_t>((world->seed >> 16) & 7);
    return pick == 1 ? -1 : (pick == 2 ? 1 : 0);
}

// Bits 16..22 of the state after a fresh step.
int32_t DrawSevenBits(IGridWorld* world)
{
    world->Step();
    return static_cast<int32_t>((world->seed >> 16) & 0x7F);
}

} // namespace

void WakeCellAt(IGridWorld* world, GridChunkMap* chunk_map, int32_t x, int32_t y)
{
    if (!world->IsAccessible(x, y)) {
        return;
    }
    ICell* cell = CellAt(chunk_map, x, y);
    if (!cell) {
        return;
    }
    world->MarkDirty(x, y, 1);
    cell->WakeUp();
}

bool IsSupport(ICell* cell)
{
    if (!cell) {
        return false;
    }
    if (cell->IsLiquid()) {
        const int32_t state = cell->GetState();
        if (state == 5 || state == 6 || state == 7) {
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
    return (y % 2 == 0) ? 7 + h % 3 : 5 - h % 3;
}

bool CLiquidCell::CanDisplace(ICell* other)
{
    if (!other || other->IsGas() || other->GetCellKind() == kCellTypeFire) {
        return true;
    }
    if (mWorld->RandomPercent() < 75) {
        return false;
    }
    if (other->IsLiquid() && IsSand() && other->IsSand()) {
        return false;
    }
    if (!other->IsLiquid()) {
        return false;
    }
    return mCellData->density > other->GetCellData()->density;
}

void CLiquidCell::MoveLiquid(int32_t x, int32_t y)
{
    MoveTo(x, y);
}

void CLiquidCell::Update(int32_t frame, bool full, IGridWorld* world, GridChunkMap* chunk_map)
{
    mWorld = world;
    mChunkMap = chunk_map;
    if (mNeedsRedraw) {
        world->MarkDirty(mX, mY, 0);
    }
    if (mStatic) {
        UpdateStatic(full);
        return;
    }
    if (!full && mState == 3 && mSettleCounter >= 50) {
        return;
    }
    if (frame == mLastUpdateFrame) {
        return;
    }
    mLastUpdateFrame = frame;
    if (mCellData->lifetime > 0 && GetAge() >= mCellData->lifetime) {
        ConvertTo(world, 0);
        return;
    }
    if (IsSand()) {
        mSettleCounter = mState == 3 ? (mSettleCounter <= 50 ? mSettleCounter + 1 : mSettleCounter) : 0;
        UpdatePowder();
        return;
    }
    UpdateLiquid();
}

void CLiquidCell::UpdateStatic(bool full)
{
    if (!full || mWorld->RandomPercent() >= 20) {
        return;
    }
    if (mCellData->liquid_sticks_to_ceiling <= 0) {
        return;
    }
    const int32_t hx = mState == 5 ? mX + 1 : (mState == 7 ? mX - 1 : mX);
    const int32_t hy = (mState == 5 || mState == 7) ? mY : mY - 1;
    if (!mWorld->IsAccessible(hx, hy) || !IsSupport(CellAt(mChunkMap, hx, hy))) {
        mStatic = false;
        return;
    }
    if (mWorld->RandomPercent() < mCellData->liquid_sticks_to_ceiling && mWorld->IsAccessible(mX, mY + 1) &&
        !CellAt(mChunkMap, mX, mY + 1)) {
        mStatic = false;
    }
}

bool CLiquidCell::CanMoveInto(int32_t x, int32_t y)
{
    return mWorld->IsAccessible(x, y) && CanDisplace(CellAt(mChunkMap, x, y));
}

void CLiquidCell::Blocked(int32_t x, int32_t y)
{
    if (mWorld->IsAccessible(x, y) && CellAt(mChunkMap, x, y)) {
        mVelocityY = 0.0f;
    }
}

void CLiquidCell::UpdateLiquid()
{
    const float gravity_step = mCellData->liquid_gravity * 0.25f;
    int32_t d = 0;
    bool fell = false;
    bool moved = false;
    bool sideways_only = false;

    if (CanMoveInto(mX, mY + 1)) {
        WakeCellAt(mWorld, mChunkMap, mX, mY - 1);
        fell = true;
        MoveLiquid(mX, mY + 1);
        mVelocityY += gravity_step;
        float c = mVelocityY - 1.0f;
        while (c > 0.0f) {
            if (DrawSevenBits(mWorld) < 64) {
                d = std::fabs(mVelocityX) >= 1.0f ? (mVelocityX >= 0.0f ? 1 : -1) : DrawFallDirection(mWorld);
            }
            if (!CanMoveInto(mX + d, mY + 1)) {
                Blocked(mX + d, mY + 1);
                break;
            }
            MoveLiquid(mX + d, mY + 1);
            c -= 2.0f;
        }
    } else {
        Blocked(mX, mY + 1);
    }

    if (!mWorld->IsAccessible(mX, mY + 1)) {
        FinishLiquid(fell, moved, sideways_only);
        return;
    }
    ICell* below = CellAt(mChunkMap, mX, mY + 1);
    const bool below_falling =
        below && below->IsLiquid() && static_cast<CLiquidCell*>(below)->mVelocityY > 0.0f;
    if (!CanDisplace(below) && !below_falling) {
        ICell* left = CellAt(mChunkMap, mX - 1, mY);
        ICell* right = CellAt(mChunkMap, mX + 1, mY);
        if (mWorld->IsAccessible(mX + 1, mY) && CanDisplace(right) && !CanDisplace(left)) {
            WakeCellAt(mWorld, mChunkMap, mX - 1, mY);
            mVelocityX += mCellData->liquid_flow_speed;
            if (mVelocityX >= 1.0f) {
                MoveLiquid(mX + 1, mY);
                moved = true;
                mVelocityX *= mCellData->liquid_damping;
            }
        } else if (mWorld->IsAccessible(mX - 1, mY) && CanDisplace(left) && !CanDisplace(right)) {
            WakeCellAt(mWorld, mChunkMap, mX + 1, mY);
            mVelocityX -= mCellData->liquid_flow_speed;
            if (mVelocityX <= -1.0f) {
                MoveLiquid(mX - 1, mY);
                moved = true;
                mVelocityX *= mCellData->liquid_damping;
            }
        }
    }

    if (std::fabs(mVelocityX) >= 1.0f) {
        const int32_t s = mVelocityX >= 0.0f ? 1 : -1;
        const int32_t dx = mVelocityX > 0.0f ? 1 : -1;
        const int32_t x0 = mX;
        while (std::fabs(mVelocityX) >= 1.0f && CanMoveInto(mX + dx, mY)) {
            MoveLiquid(mX + dx, mY);
            moved = true;
            mVelocityX *= mCellData->liquid_damping;
        }
        if (moved) {
            WakeCellAt(mWorld, mChunkMap, x0 - s, mY);
        }
    }

    if (std::fabs(mVelocityX) < 1.0f && !fell && !moved && mWorld->IsAccessible(mX, mY + 1) &&
        !CanDisplace(CellAt(mChunkMap, mX, mY + 1))) {
        const int32_t dd = mWorld->RandomRange(0, 1) == 1 ? -1 : 1;
        if (CanMoveInto(mX + dd, mY + 1)) {
            mVelocityX = static_cast<float>(dd);
            WakeCellAt(mWorld, mChunkMap, mX - dd, mY - 1);
            MoveLiquid(mX + dd, mY + 1);
            fell = true;
        } else if (CanMoveInto(mX - dd, mY + 1)) {
            mVelocityX = static_cast<float>(-dd);
            WakeCellAt(mWorld, mChunkMap, mX + dd, mY - 1);
            MoveLiquid(mX - dd, mY + 1);
            fell = true;
        }
    }
    sideways_only = moved && !fell;
    FinishLiquid(fell, moved, sideways_only);
}

void CLiquidCell::FinishLiquid(bool fell, bool moved, bool sideways_only)
{
    if (fell || moved) {
        mWorld->MarkDirty(mX, mY, 1);
        WakeCellAt(mWorld, mChunkMap, mX, mY + 1);
        mSettleCounter = 0;
        mState = sideways_only ? 2 : (mVelocityY >= 4.0f ? 8 : 1);
        return;
    }
    mState = 3;
    if (mSettleCounter < 5) {
        mWorld->MarkDirty(mX, mY, 1);
        ++mSettleCounter;
    }
}

void CLiquidCell::UpdatePowder()
{
    if (mCellData->liquid_sticks_to_ceiling > 0) {
        const int32_t side = StickSide(mX, mY);
        const int32_t hx = side == 5 ? mX + 1 : (side == 7 ? mX - 1 : mX);
        const int32_t hy = (side == 5 || side == 7) ? mY : mY - 1;
        if (mWorld->IsAccessible(hx, hy) && IsPowderSupport(CellAt(mChunkMap, hx, hy))) {
            mStatic = true;
            mState = static_cast<uint8_t>((side == 5 || side == 7) ? side : 6);
            return;
        }
    }
    if (mState == 1 && (1.0f - mCellData->liquid_gravity) * 0.5f > RandomFloat(mWorld->seed, 0.0f, 1.0f)) {
        mWorld->MarkDirty(mX, mY, 1);
        return;
    }
    if (CanMoveInto(mX, mY + 1)) {
        WakeCellAt(mWorld, mChunkMap, mX, mY - 1);
        MoveLiquid(mX, mY + 1);
        if (mState != 1) {
            mVelocityY = 0.0f;
            mState = 1;
            Blocked(mX, mY + 1);
            return;
        }
        mVelocityY += mCellData->liquid_gravity * 0.25f;
        float c = mVelocityY - 1.0f;
        int32_t d = 0;
        while (c > 0.0f) {
            if (DrawSevenBits(mWorld) < 64) {
                d = DrawFallDirection(mWorld);
            }
            if (!CanMoveInto(mX + d, mY + 1)) {
                Blocked(mX + d, mY + 1);
                return;
            }
            MoveLiquid(mX + d, mY + 1);
            c -= 2.0f;
        }
        return;
    }
    if (mCellData->liquid_viscosity < 100 && mWorld->RandomPercent() < mCellData->liquid_viscosity) {
        for (const int32_t dx : {-1, 1}) {
            if (CanMoveInto(mX + dx, mY + 1)) {
                WakeCellAt(mWorld, mChunkMap, mX, mY - 1);
                MoveLiquid(mX + dx, mY + 1);
                mState = 1;
                return;
            }
        }
    }
    if (CellAt(mChunkMap, mX + 1, mY) && CellAt(mChunkMap, mX - 1, mY)) {
        mState = 3;
    }
}

} // namespace grid
