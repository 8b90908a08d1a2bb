// The grid world's side of the grid particles: the frame hook, sparks, images of materials and thrown
// cells.
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"

#include <set>

namespace grid {

// Moves cells and sparks between the grid and the particle system, and paints images of materials
// into the world. Thrown or kicked liquid and gas cells become particles; once the particle step
// has run, the cells it could not place join mWeShouldJustReleaseThese, the list a throw also uses
// when its cell cannot fly. Solids take another path, through the body hooks. Without a particle
// system, sparks, the frame step and impulses on liquid or gas do nothing.
void GridWorld::EmitSparks(int32_t x, int32_t y, int32_t count, int32_t color)
{
    if (!mGridParticles) {
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        mGridParticles->AddSpark(static_cast<float>(x), static_cast<float>(y), 0.0f, 0.0f,
                                 static_cast<uint32_t>(color), -1, -1);
    }
}

void GridWorld::UpdateGridParticles(float dt)
{
    if (!mGridParticles) {
        return;
    }
    mGridParticles->IMPL_Update(dt);
    // Taken after the update so this frame's leftovers are included; clearing the source keeps a
    // cell from being handed over twice.
    std::vector<LooseCell>& unplaced = mGridParticles->mUnplacedCells;
    mWeShouldJustReleaseThese.insert(mWeShouldJustReleaseThese.end(), unplaced.begin(), unplaced.end());
    unplaced.clear();
}

// With replace the body cells under the image are broken first. Solid pixels over occupied places
// become one body per material; over free places one-cell bodies.
void GridWorld::CreateParticles(int32_t x, int32_t y, kuvo::CArray2D<int32_t>& materials, bool replace,
                                const kuvo::CArray2D<uint32_t>& colors)
{
    if (replace) {
        // Must come before the loop, which overwrites the image's pixels with -1 as it consumes
        // them.
        mBodyHooks->DestroyPhysicsBlocks(x, y, materials);
    }
    std::set<int32_t> solids;
    for (int32_t j = 0; j < materials.GetHeight(); ++j) {
        for (int32_t i = 0; i < materials.GetWidth(); ++i) {
            int32_t& pixel = materials.GetData()[j * materials.GetWidth() + i];
            const int32_t m = pixel;
            if (m < 0) {
                continue;
            }
            const CellData* data = mCellFactory->GetCellData(m);
            if (data && data->cell_type == kCellTypeSolid) {
                // A solid that meets an occupied place keeps its pixel value, which is how the
                // mask pass below finds it again.
                if (!replace && mChunkMap.GetCell(x + i, y + j)) {
                    solids.insert(m);
                    continue;
                }
                if (replace) {
                    logger_warning << "Warning - Gridworld::CreateParticles() - cell_solid, replace=true: "
                                   << m << "\n";
                }
            }
            ICell* cell = CreateCell(x + i, y + j, m, replace);
            // The colour image may be smaller than the material image, and a pixel with zero alpha
            // leaves the cell's colour alone: 0x00FF0000 is skipped, 0xFF00FF00 is applied.
            if (cell && colors.IsInside(i, j) && (colors.Get(i, j) >> 24) != 0) {
                cell->SetColor(colors.Get(i, j));
            }
            // Marked as consumed even when no cell was made, so no body mask picks it up.
            pixel = -1;
        }
    }
    for (const int32_t m : solids) {
        IntMap mask(materials.GetWidth(), materials.GetHeight());
        for (int32_t k = 0; k < mask.GetWidth() * mask.GetHeight(); ++k) {
            // Only postponed pixels still hold m: in a row 5, 5, 5 whose middle place alone was
            // occupied, the image now reads -1, 5, -1 and the mask 0, 1, 0.
            mask.GetData()[k] = materials.GetData()[k] == m ? 1 : 0;
        }
        mBodyHooks->CreatePhysicsBody(x, y, mask, m, true, &colors);
    }
}

ICell* GridWorld::CreateFlyingCell(int32_t x, int32_t y, int32_t material, float vel_x, float vel_y)
{
    ICell* cell = NewCell(this, x, y, mCellFactory->GetCellData(material));
    if (!cell) {
        return nullptr;
    }
    const int32_t kind = cell->GetCellKind();
    if (!mGridParticles || (kind != kCellTypeLiquid && kind != kCellTypeGas)) {
        // Not a flying kind: the cell goes into the grid at its place, like a refused particle.
        mWeShouldJustReleaseThese.push_back({cell, {x, y}});
        return cell;
    }
    // One factor for both axes varies the speed by up to 2% but keeps the direction: (100, -50) at
    // 1.02 becomes (102, -51).
    const float factor = ::RandomFloat(0.98f, 1.02f); // the engine generator, not the cell rules' state
    CellParticle* p =
        mGridParticles->AddAsParticle(cell, {x, y}, vel_x * factor, vel_y * factor, true, true, false);
    if (p) {
        // Current, previous and start positions agree, so the particle begins with no travel
        // behind it.
        p->mX = p->mPrevX = p->mStartX = static_cast<float>(x);
        p->mY = p->mPrevY = p->mStartY = static_cast<float>(y);
        p->ApplyKickSettings(kind);
    }
    return cell;
}

void GridWorld::ApplyImpulseToCell(int32_t x, int32_t y, float impulse_x, float impulse_y)
{
    ICell* const* slot = mChunkMap.GetWorldCell(x, y);
    ICell* cell = slot ? *slot : nullptr;
    if (!cell) {
        return;
    }
    const CellData* material = cell->GetCellData();
    if (material && material->liquid_static && cell->IsStatic()) {
        return;
    }
    const int32_t kind = cell->GetCellKind();
    if ((kind == kCellTypeLiquid || kind == kCellTypeGas) && mGridParticles) {
        // Taken out of the grid before the hand-over, so the cell is not held by a grid slot and a
        // particle at once.
        mChunkMap.SetCell(x, y, nullptr);
        const float factor = ::RandomFloat(0.98f, 1.02f); // the engine generator, as a thrown cell's
        CellParticle* p = mGridParticles->AddAsParticle(cell, {x, y}, impulse_x * factor, impulse_y * factor,
                                                        true, true, false);
        if (p) {
            p->mX = p->mPrevX = p->mStartX = static_cast<float>(x);
            p->mY = p->mPrevY = p->mStartY = static_cast<float>(y);
            p->ApplyKickSettings(kind);
        }
    } else if (kind == kCellTypeSolid) {
        // The body gets a hundredth of the impulse with its sign turned: 200 arrives as -2.
        mBodyHooks->ApplyImpulseAtCell(static_cast<CSolidCell*>(cell), static_cast<float>(x),
                                       static_cast<float>(y), impulse_x * -0.01f, impulse_y * -0.01f);
    }
}

} // namespace grid
