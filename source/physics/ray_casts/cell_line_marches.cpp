/*
 * Walks a straight line over the grid in steps of length one and looks at a cell only when the
 * truncated position enters a new one. StartMarch supplies the unit step and the squared length,
 * and both raytraces compare squared distances from the start with it. The start cell is passed
 * over; when the ends are too close to walk, only the end cell is tested.
 */
#include "physics/ray_casts/cell_line_marches.h"

#include "grid/cells/cell.h"
#include "grid/core/grid_chunk_map.h"

#include <algorithm>
#include <cmath>

namespace {

using Vec2f = kuvo::math::CVector2<float>;
using Vec2i = kuvo::math::CVector2<int>;

constexpr int32_t kMarchLimit = 1048576;

struct MarchStart
{
    int32_t n = 0;
    Vec2f step;
};

// Ends (3, 4) apart give n 25 and a step of (0.6, 0.8). A length under about 0.7 rounds to n 0,
// which the callers take as no walk.
MarchStart StartMarch(float dx, float dy)
{
    const float squared = dx * dx + dy * dy;
    const float length = static_cast<float>(std::sqrt(static_cast<double>(squared)));
    MarchStart start;
    start.n = static_cast<int32_t>(squared + 0.5f);
    if (length > 0.0f) {
        start.step = {dx / length, dy / length};
    }
    return start;
}

// The solid test has to come before the cast, which is meant for solid cells only.
bool IsBodyPixel(grid::ICell* cell)
{
    return cell && cell->IsSolid() && static_cast<grid::CSolidCell*>(cell)->mStaticType == 0;
}

bool IsStaticGround(grid::ICell* cell)
{
    return cell && cell->IsLiquid() && cell->IsStatic();
}

Vec2i Truncate(const Vec2f& p)
{
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
}

} // namespace

bool IsCellPassable(grid::ICell* cell)
{
    return !cell || (cell->IsLiquid() && !cell->IsSand());
}

bool RaytraceForBodyCell(const Vec2i& a, const Vec2i& b, Vec2i& out_before, Vec2i& out_hit, GridChunkMap* map)
{
    const MarchStart start = StartMarch(static_cast<float>(b.x - a.x), static_cast<float>(b.y - a.y));
    if (start.n <= 0) {
        out_before = a;
        out_hit = b;
        return IsBodyPixel(map->GetCell(b.x, b.y));
    }
    const int32_t limit = std::min(start.n, kMarchLimit);
    Vec2f p(static_cast<float>(a.x), static_cast<float>(a.y));
    Vec2f prev = p;
    Vec2i c = a;
    while ((c.x - a.x) * (c.x - a.x) + (c.y - a.y) * (c.y - a.y) < limit) {
        p = Vec2f(p.x + start.step.x, p.y + start.step.y);
        const Vec2i at = Truncate(p);
        const Vec2i was = Truncate(prev);
        if (at.x == was.x && at.y == was.y) {
            continue;
        }
        c = at;
        grid::ICell* cell = map->GetCell(c.x, c.y);
        // Static ground ends the walk too, with a false result; out_hit then names the ground
        // cell.
        if (IsBodyPixel(cell) || IsStaticGround(cell)) {
            out_before = was;
            out_hit = c;
            return IsBodyPixel(cell);
        }
        prev = p;
    }
    out_before = b;
    out_hit = b;
    return false;
}

bool RaytraceToObstacle(const Vec2f& a, const Vec2f& b, Vec2f& out, GridChunkMap* map)
{
    const MarchStart start = StartMarch(b.x - a.x, b.y - a.y);
    if (start.n <= 0) {
        out = a;
        const Vec2i at = Truncate(b);
        return !IsCellPassable(map->GetCell(at.x, at.y));
    }
    const float limit = static_cast<float>(std::min(start.n, kMarchLimit));
    Vec2f p = a;
    Vec2f prev = a;
    while ((p.x - a.x) * (p.x - a.x) + (p.y - a.y) * (p.y - a.y) < limit) {
        p = Vec2f(p.x + start.step.x, p.y + start.step.y);
        const Vec2i at = Truncate(p);
        const Vec2i was = Truncate(prev);
        if (at.x == was.x && at.y == was.y) {
            continue;
        }
        if (!IsCellPassable(map->GetCell(at.x, at.y))) {
            // prev moves on only when a new cell lets the walk through, so this is the first
            // sampled point in the last passable cell, or a itself.
            out = prev;
            return true;
        }
        prev = p;
    }
    out = b;
    return false;
}
