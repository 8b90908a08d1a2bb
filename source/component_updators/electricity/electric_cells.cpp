/*
 * Holds the stateless cell tests and vector helpers that bolts, cracks, charges, receivers and
 * sources build on. Electrification is not a flag but an age: a bolt writes the current frame into
 * a cell, and later tests compare that stamp with their own frame, so nothing has to clear it.
 * Touched cells are gathered in a box during a frame and reported to the world at its end.
 */
#include "component_updators/electricity/electric_cells.h"

#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell.h"
#include "grid/update/grid_world_thread_impl.h"
#include "grid/world/grid_world.h"

#include <cmath>

namespace {

// The share of white a crack mixes into a cell's colour, in 1/255 per channel.
constexpr uint32_t kCrackWhite = 153;

} // namespace

bool IsCellConductive(grid::ICell* cell)
{
    const grid::CellData* material = cell ? cell->GetCellData() : nullptr;
    return material && material->electrical_conductivity;
}

bool IsCellLiquidNotSand(grid::ICell* cell)
{
    return cell && cell->IsLiquid() && !cell->IsSand();
}

bool IsCellElectrified(grid::ICell* cell, int32_t frame)
{
    // A cell stamped in frame 100 reads as electrified up to frame 109 and no longer in 110.
    return cell && frame - cell->GetFrameStamp() < kElectrifiedFrames && cell->mKeepActive == 0;
}

void StampCell(grid::ICell* cell, int32_t frame)
{
    cell->SetFrameStamp(frame);
}

void CrackCell(grid::ICell* cell)
{
    cell->SetHp(cell->GetHp() - 1);
    const uint32_t color = cell->GetColor();
    uint32_t whitened = 0;
    for (int32_t shift = 0; shift < 32; shift += 8) {
        const uint32_t channel = (color >> shift) & 0xffu;
        // Channel 0 becomes 153, 100 becomes 40 + 153 = 193, and 255 becomes 102 + 153 = 255, so
        // the sum never carries into the next channel.
        whitened |= (static_cast<uint32_t>(static_cast<float>(channel) * 0.4f) + kCrackWhite) << shift;
    }
    cell->SetColor(whitened);
}

kuvo::math::CVector2<int> CellCoordinates(const kuvo::math::CVector2<float>& position)
{
    return {static_cast<int32_t>(position.x), static_cast<int32_t>(position.y)};
}

grid::ICell* CellAtEntity(const kuvo::math::CVector2<float>& position)
{
    const kuvo::math::CVector2<int> at = CellCoordinates(position);
    return GetContextCell(at.x, at.y);
}

kuvo::math::CVector2<float> Normalized(const kuvo::math::CVector2<float>& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (!(length > 0.0f)) {
        return {0.0f, 0.0f};
    }
    return {v.x / length, v.y / length};
}

kuvo::math::CVector2<float> Rotated(const kuvo::math::CVector2<float>& v, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Length is preserved, so callers can normalise first and scale the result; (1, 0) turned by a
    // quarter turn gives (0, 1).
    return {v.x * c - v.y * s, v.y * c + v.x * s};
}

void TouchedBox::Add(int32_t x, int32_t y)
{
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    min_x = std::min(min_x, fx);
    min_y = std::min(min_y, fy);
    max_x = std::max(max_x, fx);
    max_y = std::max(max_y, fy);
}

void TouchedBox::Report(grid::GridWorld* world) const
{
    // The box starts inverted, so one without cells fails this test and is not reported.
    if (world && max_x > min_x && max_y > min_y) {
        world->AddUpdateAABB(min_x, min_y, max_x, max_y);
    }
}
