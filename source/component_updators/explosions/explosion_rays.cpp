/*
 * Traces the rays of an explosion through the cell grid and turns directions into ray numbers.
 * ExplosionRays::Cast gives each ray the same starting energy, and CastExplosionRay moves an
 * ExplosionRayWalk from cell to cell, charging for what blocks the way. Distances stay squared, so
 * a reach of 25 means 5 units. The random generator is drawn from only when a ray is stopped, so
 * the number of draws depends on the terrain.
 */
#include "component_updators/explosions/explosion_rays.h"

#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/core/grid_chunk_map.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr float kTwoPi = 6.2831853071795864f;

// Powder (sand-like loose ground and static ground) and body cells block a ray; liquids, gases and
// fire let it pass.
bool BlocksExplosionRay(grid::ICell* cell)
{
    if (cell->GetBody()) {
        return true;
    }
    // Powders are liquids whose material has liquid_sand set; IsLiquid alone would make plain
    // liquids block too.
    return cell->IsLiquid() && cell->GetCellData() && cell->GetCellData()->liquid_sand;
}

float SquaredFrom(const kuvo::math::CVector2<float>& p, const kuvo::math::CVector2<float>& start)
{
    const float dx = p.x - start.x;
    const float dy = p.y - start.y;
    return dx * dx + dy * dy;
}

} // namespace

int32_t AngleToRayIndex(float angle)
{
    double v = static_cast<double>(angle) * kDegreesPerRadian + 179.0;
    // Adding the half before flooring rounds to nearest: a quarter turn gives 90 + 179 = 269, then
    // 269.5, then 269. Angles below -179 degrees go negative and are clamped to ray 0.
    v = v >= 0.0 ? v + 0.5 : v - 0.5;
    return std::clamp(static_cast<int32_t>(std::floor(v)), 0, kExplosionRayCount - 1);
}

int32_t RayOfDirection(float dx, float dy)
{
    const float length = std::sqrt(dx * dx + dy * dy);
    // Dividing by a zero length would pass NaN on to the integer conversion, whose result is
    // undefined.
    if (length <= 0.0f) {
        return AngleToRayIndex(0.0f);
    }
    return AngleToRayIndex(std::atan2(dy / length, dx / length));
}

ExplosionRayWalk::ExplosionRayWalk(const kuvo::math::CVector2<float>& start,
                                   const kuvo::math::CVector2<float>& end)
    : mStart(start), mPoint(start), mPrevious(start), mLastX(static_cast<int32_t>(start.x)),
      mLastY(static_cast<int32_t>(start.y))
{
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    const float length_squared = dx * dx + dy * dy;
    // From (0, 0) to (3, 4) the limit is 25, the step (0.6, 0.8) and the step budget 7. A squared
    // length under 0.5 leaves the limit 0, so NextCell fails at once.
    mLimit = static_cast<int32_t>(length_squared + 0.5f);
    if (mLimit > 0) {
        const float length = std::sqrt(length_squared);
        mStep = {dx / length, dy / length};
        mStepsLeft = static_cast<int32_t>(length) + 2;
    }
}

bool ExplosionRayWalk::NextCell()
{
    while (mLimit > 0 && static_cast<float>(mLimit) > Reach() && mStepsLeft-- > 0) {
        mPrevious = mPoint;
        mPoint.x += mStep.x;
        mPoint.y += mStep.y;
        const int32_t ix = static_cast<int32_t>(mPoint.x);
        const int32_t iy = static_cast<int32_t>(mPoint.y);
        // Steps that stay in the same cell are skipped. The last cell begins as the start cell, so
        // that one is not reported or charged for.
        if (ix != mLastX || iy != mLastY) {
            mLastX = ix;
            mLastY = iy;
            return true;
        }
    }
    return false;
}

float ExplosionRayWalk::SquaredFromStart(const kuvo::math::CVector2<float>& p) const
{
    return SquaredFrom(p, mStart);
}

ExplosionRayHit CastExplosionRay(const GridChunkMap& cells, int32_t energy, int32_t max_durability,
                                 const kuvo::math::CVector2<float>& start,
                                 const kuvo::math::CVector2<float>& end, grid::GridRandomUtility& random)
{
    ExplosionRayHit hit;
    ExplosionRayWalk walk(start, end);
    while (walk.NextCell()) {
        const int32_t ix = walk.CellX();
        const int32_t iy = walk.CellY();
        grid::ICell* cell = cells.HasChunk(ix, iy) ? cells.GetCell(ix, iy) : nullptr;
        if (!cell || !BlocksExplosionRay(cell)) {
            continue;
        }
        hit.body = cell->GetBody();
        // With energy 100, cells of 30 and 80 hit points cost 30 and then 70, which ends the ray
        // with a largest payment of 70. The lower bound keeps negative hit points from adding
        // energy.
        const int32_t spent = std::max(0, std::min(energy, cell->GetHp()));
        hit.largest_payment = std::max(hit.largest_payment, spent);
        energy -= spent;
        const grid::CellData* material = cell->GetCellData();
        // Tested after paying, so a cell that is too durable still counts in the body and the
        // largest payment.
        if ((material && material->durability > max_durability) || energy <= 0) {
            hit.reach = walk.Reach() + (random.RandomUpTo(1) == 0 ? 1.0f : 0.0f);
            return hit;
        }
    }
    hit.reach = walk.Reach();
    return hit;
}

void ExplosionRays::Cast(const GridChunkMap& cells, const kuvo::math::CVector2<float>& centre, float radius,
                         int32_t energy, int32_t max_durability, grid::GridRandomUtility& random)
{
    for (int32_t i = 0; i < kExplosionRayCount; ++i) {
        const float theta = static_cast<float>(i) / static_cast<float>(kExplosionRayCount) * kTwoPi;
        // Subtracting turns the ray by half a circle: ray 0 ends at centre.x - radius, ray 90 at
        // centre.y - radius.
        const kuvo::math::CVector2<float> end{centre.x - radius * std::cos(theta),
                                              centre.y - radius * std::sin(theta)};
        hits[i] = CastExplosionRay(cells, energy, max_durability, centre, end, random);
    }
}
