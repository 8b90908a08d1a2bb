/*
 * Estimates the direction of the ground around a point by casting a ring of rays and summing those
 * that count. A point already in ground takes the other path, where counted rays are subtracted
 * and the distance comes out negative.
 */
#include "grid/cells/cell.h"
#include "grid/core/grid_chunk_map.h"
#include "physics/ray_casts/cell_raytracer.h"

#include <cmath>

namespace {

bool IsGround(grid::ICell* cell)
{
    return cell && cell->GetPlatformType() == 1;
}

} // namespace

bool CellRaytracer::GetSurfaceNormal(const Vec2f& point, Vec2f& normal, float ray_length, int32_t ray_count,
                                     bool stop_at_body_cells, float* distance)
{
    const float step = 6.2831855f / static_cast<float>(ray_count);
    const bool inside =
        IsGround(mChunkMap->GetCell(static_cast<int32_t>(point.x), static_cast<int32_t>(point.y)));
    Vec2f sum(0.0f, 0.0f);
    int32_t counted = 0;
    for (int32_t i = 0; i < ray_count; ++i) {
        const float a = static_cast<float>(i) * step;
        const Vec2f d(-ray_length * std::sin(a), ray_length * std::cos(a));
        const Vec2f end(point.x + d.x, point.y + d.y);
        Vec2f hit;
        if (!inside) {
            if (Raytrace(point, end, hit, stop_at_body_cells, -1)) {
                // The whole ray is added, however near it struck: with length 10, hits along (0,
                // 10) and (10, 0) sum to (10, 10), a distance of about 7.07.
                sum = Vec2f(sum.x + d.x, sum.y + d.y);
                ++counted;
            }
            continue;
        }
        const auto in_ground = [](const Vec2i&, grid::ICell* cell) { return IsGround(cell); };
        if (RaytraceFiltered(point, end, hit, in_ground)) {
            sum = Vec2f(sum.x - d.x, sum.y - d.y);
            ++counted;
        }
    }
    // No counted ray leaves normal untouched.
    if (counted == 0) {
        if (distance) {
            *distance = 0.0f;
        }
        return false;
    }
    const float length = std::sqrt(sum.x * sum.x + sum.y * sum.y);
    // Rays that cancel out give a zero normal, and still true.
    normal = length > 0.0f ? Vec2f(sum.x / length, sum.y / length) : Vec2f(0.0f, 0.0f);
    if (distance) {
        *distance = (inside ? -length : length) / static_cast<float>(counted);
    }
    return true;
}
