// The grid world's side of the vegetation sprites: which cells may grow one, and the hand-over to the
// installed sprites.
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/world/grid_world.h"

namespace grid {

namespace {

// A liquid-class powder of a material with a vegetation sprite and no sprite yet.
CLiquidCell* VegetationCell(ICell* cell)
{
    if (!cell || cell->GetCellKind() != kCellTypeLiquid) {
        return nullptr;
    }
    auto* powder = static_cast<CLiquidCell*>(cell);
    const CellData* material = powder->GetCellData();
    if (!material || !material->liquid_sand || material->vegetation_sprite.empty() ||
        powder->mHasAttachedSprite) {
        return nullptr;
    }
    return powder;
}

} // namespace

void GridWorld::GrowVegetation(ICell* cell, int32_t x, int32_t y)
{
    CLiquidCell* powder = mVegetationSprites ? VegetationCell(cell) : nullptr;
    if (!powder) {
        return;
    }
    // Whatever lies below: the sprite follows its cell (MoveVegetationSprite), a falling grain's too.
    powder->SetAttachedSprite(
        mVegetationSprites->GrowSprite(powder, powder->GetCellData()->vegetation_sprite, x, y));
}

void GridWorld::RemoveVegetationSprite(ICell* /*cell*/, as::Sprite* sprite)
{
    if (sprite && mVegetationSprites) {
        mVegetationSprites->ReleaseSprite(sprite);
    }
}

void GridWorld::MoveVegetationSprite(ICell* cell, int32_t x, int32_t y)
{
    if (!mVegetationSprites || !cell || !cell->IsLiquid()) {
        return;
    }
    if (as::Sprite* sprite = static_cast<CLiquidCell*>(cell)->GetAttachedSprite()) {
        mVegetationSprites->MoveSprite(sprite, x, y);
    }
}

} // namespace grid
