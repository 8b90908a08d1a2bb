/*
 * Decides from the path finding grid whether a fish may be at a place and whether a ray can reach
 * it. CanFishSwimTo tests the end first with IsFishSwimPosition and then traces the ray; the start
 * is not tested.
 */
#include "component_updators/creatures/fish_swim_spots.h"

#include "grid/path_finding/path_finding_grid.h"

namespace {

// More than half of a node's 16 cells.
constexpr int32_t kMostlyLiquid = 8;

} // namespace

bool IsFishSwimPosition(const grid::PathFindingGrid& grid, const kuvo::math::CVector2<int>& position,
                        int32_t slack)
{
    const grid::PathFindingNode* node = grid.GetNodeAt(position.x, position.y);
    if (!node) {
        return false;
    }
    const grid::PathFindingNodeExtras& extras = grid::ExtrasOf(node);
    if (extras.LiquidCount() <= kMostlyLiquid || extras.Clearance() < kFishClearance - slack) {
        return false;
    }
    // Slack lowers the clearance needed; from kFishClearance upward it also waives the look for
    // liquid above.
    if (slack >= kFishClearance) {
        return true;
    }
    const grid::PathFindingNode* above = grid.GetNodeAt(position.x, position.y - kFishSurfaceProbe);
    // A missing node above counts as liquid.
    return !above || grid::ExtrasOf(above).LiquidCount() > kMostlyLiquid;
}

bool CanFishSwimTo(const grid::PathFindingGrid& grid, const kuvo::math::CVector2<int>& from,
                   const kuvo::math::CVector2<int>& to, int32_t slack)
{
    if (!IsFishSwimPosition(grid, to, slack)) {
        return false;
    }
    grid::PathFindingRay ray;
    ray.x0 = from.x;
    ray.y0 = from.y;
    ray.x1 = to.x;
    ray.y1 = to.y;
    ray.test_solid = false;
    ray.mode = 0;
    ray.mark = false;
    return grid.FindPath(ray).reached_end;
}
