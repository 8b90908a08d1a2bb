/*
 * Answers questions about the cells along a line or in a box: what blocks a path, where the first
 * ground or free cell lies, how much ground there is and where something can be placed. Rays go
 * through March, which takes its stop test from the caller, and most box searches go through
 * ScanRow one row at a time. Ground is platform type 1, but rays and ScanBox accept a lone ground
 * cell, while the FindFirst searches and the count ask for a ground neighbour.
 */
#include "physics/ray_casts/cell_raytracer.h"

#include "grid/cells/cell.h"
#include "grid/core/grid_chunk_map.h"
#include "utils/random/random.h"

#include <algorithm>
#include <cmath>

namespace {

using Vec2f = kuvo::math::CVector2<float>;
using Vec2i = kuvo::math::CVector2<int>;

// The longest walk in pixels squared (1024 pixels).
constexpr int32_t kMaxSquaredTravel = 1048576;

Vec2i CellOf(const Vec2f& p)
{
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
}

bool IsGround(grid::ICell* cell)
{
    return cell && cell->GetPlatformType() == 1;
}

} // namespace

void AddDebugLine(std::vector<DebugLine>& list, const Vec2f& a, const Vec2f& b, float r, float g, float bl,
                  float alpha, bool flag)
{
    DebugLine line;
    line.points = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}, {a.x, a.y}};
    line.r = r;
    line.g = g;
    line.b = bl;
    line.a = alpha;
    line.flag = flag;
    list.push_back(std::move(line));
}

namespace {

// The cell at (x, y), already read, if it is ground beside ground.
grid::ICell* GroundBesideGround(const GridChunkMap* map, grid::ICell* cell, int32_t x, int32_t y)
{
    if (!IsGround(cell)) {
        return nullptr;
    }
    // The neighbours are read through the map because they may lie in another row or chunk. One of
    // the four is enough; a stray ground cell with none is ignored.
    const bool neighbour = IsGround(map->GetCell(x, y + 1)) || IsGround(map->GetCell(x - 1, y)) ||
                           IsGround(map->GetCell(x + 1, y)) || IsGround(map->GetCell(x, y - 1));
    return neighbour ? cell : nullptr;
}

// Visits the cells of row y from left to right (null for air or a missing chunk) until visit returns true.
// The boxes the characters scan lie mostly outside the map's window: one chunk lookup per run of a
// chunk's row instead of one per cell.
template <typename Visit>
bool ScanRow(const GridChunkMap* map, int32_t left, int32_t right, int32_t y, Visit visit)
{
    const int32_t size = map->GetChunkSize();
    int32_t x = left;
    while (x <= right) {
        // The mask needs a chunk size that is a power of two and then holds for negative x as
        // well. With size 512, columns 500 to 530 split into runs of 12 and 19, and a run from -3
        // has 3 cells and ends at -1. The 64-bit arithmetic keeps the width of a huge box from
        // overflowing.
        const int32_t run = static_cast<int32_t>(
            std::min<int64_t>(static_cast<int64_t>(right) - x + 1, size - (x & (size - 1))));
        grid::ICell* const* slots = map->GetRowSlots(x, y);
        for (int32_t i = 0; i < run; ++i) {
            if (visit(x + i, slots ? slots[i] : nullptr)) {
                return true;
            }
        }
        x += run;
    }
    return false;
}

// The first ground cell beside ground in row y from left to right, with its column.
grid::ICell* FirstGroundInRow(const GridChunkMap* map, int32_t left, int32_t right, int32_t y,
                              int32_t& column)
{
    grid::ICell* found = nullptr;
    ScanRow(map, left, right, y, [&](int32_t x, grid::ICell* cell) {
        found = GroundBesideGround(map, cell, x, y);
        // Overwritten for each cell visited, so the column has a meaning only when a cell is
        // returned.
        column = x;
        return found != nullptr;
    });
    return found;
}

} // namespace

grid::ICell* GetGroundCell(GridChunkMap* map, int32_t x, int32_t y)
{
    return GroundBesideGround(map, map->GetCell(x, y), x, y);
}

bool IsGroundCell(grid::ICell* cell)
{
    return IsGround(cell);
}

bool IsLiquidPathBlocked(GridChunkMap* map, const Vec2f& from, const Vec2f& to, Vec2f* out)
{
    CellRaytracer tracer(map);
    Vec2f hit;
    // The lambda names the cells the path may cross, the same set IsCellPassable accepts. The hit
    // is the last free point when blocked and the end point when clear.
    const bool blocked = tracer.RaytraceFiltered(from, to, hit, [](const Vec2i&, grid::ICell* cell) {
        return !cell || (cell->IsLiquid() && !cell->IsSand());
    });
    if (out) {
        *out = hit;
    }
    return blocked;
}

void CellRaytracer::AddDebugBox(const Vec2f& a, const Vec2f& b, float r, float g, float bl, float alpha)
{
    if (!mDebugDrawing) {
        return;
    }
    std::lock_guard<std::mutex> lock(mDebugMutex);
    AddDebugLine(mDebugLines, a, b, r, g, bl, alpha, false);
}

std::vector<DebugLine> CellRaytracer::TakeDebugLines()
{
    std::lock_guard<std::mutex> lock(mDebugMutex);
    // Moving the vector out leaves mDebugLines empty, so a line is handed out once; the lock is
    // held until the result is built.
    return std::move(mDebugLines);
}

// Asks stops about each newly entered cell. The start cell is not asked about, so a ray may begin
// inside something solid, and a unit step can cut diagonally past the corner of a cell without
// visiting it. On a stop, hit is the first sampled point in the last free cell and hit_cell is the
// blocking cell; on a clear path both describe b.
bool CellRaytracer::March(const Vec2f& a, const Vec2f& b, Vec2f& hit, Vec2i& hit_cell,
                          const std::function<bool(const Vec2i&, grid::ICell*)>& stops)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float squared = dx * dx + dy * dy;
    const int32_t steps = static_cast<int32_t>(squared + 0.5f);
    if (steps <= 0) {
        hit = a;
        hit_cell = CellOf(b);
        return stops(hit_cell, mChunkMap->GetCell(hit_cell.x, hit_cell.y));
    }
    const float length = std::sqrt(squared);
    const Vec2f step(dx / length, dy / length);
    const float limit = static_cast<float>(std::min(steps, kMaxSquaredTravel));
    Vec2f current = a;
    Vec2i previous = CellOf(a);
    Vec2f last_free = a;
    // Each step walks one cell's length, so the walk ends within the limit's root of steps; far from the
    // origin a float step may no longer move the point, and the count still ends the walk there.
    const int32_t most_steps = static_cast<int32_t>(std::sqrt(limit)) + 2;
    // For ends 10 apart the limit is 100 and most_steps is 12, two above the exact count, so
    // rounding does not cut the walk short.
    int32_t walked = 0;
    while ((current.x - a.x) * (current.x - a.x) + (current.y - a.y) * (current.y - a.y) < limit &&
           walked++ < most_steps) {
        current = Vec2f(current.x + step.x, current.y + step.y);
        const Vec2i cell_at = CellOf(current);
        if (cell_at.x == previous.x && cell_at.y == previous.y) {
            continue;
        }
        if (stops(cell_at, mChunkMap->GetCell(cell_at.x, cell_at.y))) {
            hit = last_free;
            hit_cell = cell_at;
            return true;
        }
        last_free = current;
        previous = cell_at;
    }
    hit = b;
    hit_cell = CellOf(b);
    return false;
}

// Ground blocks here with or without a ground neighbour, and solid cells block too when
// stop_at_body_cells is set. Cells of ignored_material let the ray through in both cases.
bool CellRaytracer::Raytrace(const Vec2f& a, const Vec2f& b, Vec2f& hit, Vec2i& hit_cell,
                             bool stop_at_body_cells, int32_t ignored_material)
{
    AddDebugBox(a, b, 1.0f, 0.0f, 0.0f);
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    // Repeats March's own length test, because March would pass the short case to the lambda
    // below, which applies the options.
    if (static_cast<int32_t>(dx * dx + dy * dy + 0.5f) <= 0) {
        // Too short to walk: only whether the end cell is ground (the options do not apply).
        hit = a;
        hit_cell = CellOf(b);
        return IsGround(mChunkMap->GetCell(hit_cell.x, hit_cell.y));
    }
    return March(a, b, hit, hit_cell, [&](const Vec2i&, grid::ICell* cell) {
        if (!cell) {
            return false;
        }
        const bool blocks =
            IsGround(cell) || (stop_at_body_cells && cell->GetCellKind() == grid::kCellTypeSolid);
        return blocks && cell->GetMaterial() != ignored_material;
    });
}

bool CellRaytracer::Raytrace(const Vec2f& a, const Vec2f& b, Vec2f& hit, bool stop_at_body_cells,
                             int32_t ignored_material)
{
    Vec2i unused;
    return Raytrace(a, b, hit, unused, stop_at_body_cells, ignored_material);
}

// The predicate tells which cells may be crossed, the reverse of what March asks, hence the
// negation. It is also called with null for empty cells and must allow for that.
bool CellRaytracer::RaytraceFiltered(const Vec2f& a, const Vec2f& b, Vec2f& hit, CellPredicate predicate)
{
    AddDebugBox(a, b, 1.0f, 0.0f, 0.0f);
    Vec2i unused;
    const bool stopped = March(
        a, b, hit, unused, [&predicate](const Vec2i& at, grid::ICell* cell) { return !predicate(at, cell); });
    // Drops whatever the predicate captured. The lambda above holds it by reference, so this can
    // come only after March has returned.
    predicate = nullptr;
    return stopped;
}

// Rows run from bottom to top for a direction of 0 or less and from top to bottom otherwise, each
// from left to right. out is written only when a cell is found.
grid::ICell* CellRaytracer::FindFirstCellInBox(const Vec2f& a, const Vec2f& b, int32_t direction, Vec2i& out)
{
    AddDebugBox(a, b, 1.0f, 0.0f, 1.0f);
    const int32_t left = static_cast<int32_t>(std::min(a.x, b.x));
    const int32_t right = static_cast<int32_t>(std::max(a.x, b.x));
    const int32_t top = static_cast<int32_t>(std::min(a.y, b.y));
    const int32_t bottom = static_cast<int32_t>(std::max(a.y, b.y));
    const int32_t first = direction <= 0 ? bottom : top;
    const int32_t last = direction <= 0 ? top : bottom;
    const int32_t dy = direction <= 0 ? -1 : 1;
    // The loop ends one row past the last, so both edges are included: going up from 12 to 10
    // visits 12, 11 and 10 and stops at 9.
    for (int32_t y = first; y != last + dy; y += dy) {
        int32_t x = 0;
        if (grid::ICell* cell = FirstGroundInRow(mChunkMap, left, right, y, x)) {
            out = {x, y};
            return cell;
        }
    }
    return nullptr;
}

// Empty cells count as free, and so do those of a missing chunk. A platform type other than 0 or 1
// matches neither search, and a ground cell needs no ground neighbour here.
bool CellRaytracer::ScanBox(const Vec2f& a, const Vec2f& b, int32_t direction, Vec2i& out, bool want_ground)
{
    AddDebugBox(a, b, 0.0f, 1.0f, 1.0f);
    const int32_t left = static_cast<int32_t>(std::min(a.x, b.x));
    const int32_t right = static_cast<int32_t>(std::max(a.x, b.x));
    const int32_t top = static_cast<int32_t>(std::min(a.y, b.y));
    const int32_t bottom = static_cast<int32_t>(std::max(a.y, b.y));
    const int32_t first = direction >= 1 ? top : bottom;
    const int32_t last = direction >= 1 ? bottom : top;
    const int32_t dy = direction >= 1 ? 1 : -1;
    for (int32_t y = first; y != last + dy; y += dy) {
        const bool hit = ScanRow(mChunkMap, left, right, y, [&](int32_t x, grid::ICell* cell) {
            const bool ground = cell != nullptr && cell->GetPlatformType() == 1;
            const bool free = cell == nullptr || cell->GetPlatformType() == 0;
            if (want_ground ? ground : free) {
                out = {x, y};
                return true;
            }
            return false;
        });
        if (hit) {
            return true;
        }
    }
    return false;
}

bool CellRaytracer::FindFreeCellInBox(const Vec2f& a, const Vec2f& b, int32_t direction, Vec2i& out)
{
    return ScanBox(a, b, direction, out, false);
}

bool CellRaytracer::FindPlatformCellInBox(const Vec2f& a, const Vec2f& b, int32_t direction, Vec2i& out)
{
    return ScanBox(a, b, direction, out, true);
}

// Goes column by column, from the right edge for a negative direction and from the left for a
// positive one, and down each column from the top. A direction of 0 finds nothing.
grid::ICell* CellRaytracer::FindFirstCellInBoxHorizontally(const Vec2f& a, const Vec2f& b, int32_t direction,
                                                           Vec2i& out)
{
    AddDebugBox(a, b, 1.0f, 0.0f, 1.0f);
    if (direction == 0) {
        return nullptr;
    }
    const int32_t left = static_cast<int32_t>(std::min(a.x, b.x));
    const int32_t right = static_cast<int32_t>(std::max(a.x, b.x));
    const int32_t top = static_cast<int32_t>(std::min(a.y, b.y));
    const int32_t bottom = static_cast<int32_t>(std::max(a.y, b.y));
    const int32_t first = direction < 0 ? right : left;
    const int32_t last = direction < 0 ? left : right;
    const int32_t dx = direction < 0 ? -1 : 1;
    for (int32_t x = first; x != last + dx; x += dx) {
        for (int32_t y = top; y <= bottom; ++y) {
            if (grid::ICell* cell = GetGroundCell(mChunkMap, x, y)) {
                out = {x, y};
                return cell;
            }
        }
    }
    return nullptr;
}

// Rounds the corners where the other box searches truncate them: a left edge at 2.6 starts at
// column 3 instead of 2.
grid::ICell* CellRaytracer::FindFirstCellInRect(const Vec2f& a, const Vec2f& b, Vec2i& out)
{
    const int32_t left = static_cast<int32_t>(std::round(std::min(a.x, b.x)));
    const int32_t right = static_cast<int32_t>(std::round(std::max(a.x, b.x)));
    const int32_t top = static_cast<int32_t>(std::round(std::min(a.y, b.y)));
    const int32_t bottom = static_cast<int32_t>(std::round(std::max(a.y, b.y)));
    for (int32_t y = top; y <= bottom; ++y) {
        int32_t x = 0;
        if (grid::ICell* cell = FirstGroundInRow(mChunkMap, left, right, y, x)) {
            out = {x, y};
            return cell;
        }
    }
    return nullptr;
}

int32_t CellRaytracer::CountGroundCellsInBox(const Vec2f& a, const Vec2f& b) const
{
    const int32_t left = static_cast<int32_t>(std::min(a.x, b.x));
    const int32_t right = static_cast<int32_t>(std::max(a.x, b.x));
    const int32_t top = static_cast<int32_t>(std::min(a.y, b.y));
    const int32_t bottom = static_cast<int32_t>(std::max(a.y, b.y));
    int32_t count = 0;
    for (int32_t y = top; y <= bottom; ++y) {
        // Returning false keeps ScanRow going to the end of the row, so no cell is left out of the
        // count.
        ScanRow(mChunkMap, left, right, y, [&](int32_t x, grid::ICell* cell) {
            count += GroundBesideGround(mChunkMap, cell, x, y) ? 1 : 0;
            return false;
        });
    }
    return count;
}

grid::ICell* CellRaytracer::FindPlatformSolidCellInBox(const Vec2f& a, const Vec2f& b, Vec2i& out)
{
    return FindFirstCellInRect(a, b, out);
}

// Tests up to tries candidates around position and keeps the first that has ground to stand on and
// headroom. The seed fixes the sequence of candidates, so the same arguments on an unchanged grid
// give the same place. out stays untouched on failure.
bool FindSpawnLocation(CellRaytracer& tracer, kuvo::math::CVector2<int> position,
                       kuvo::math::CVector2<int>& out, int32_t tries, int32_t size, bool random_first_try,
                       double seed)
{
    using Vec2f = CellRaytracer::Vec2f;
    using Vec2i = CellRaytracer::Vec2i;
    GridChunkMap* map = tracer.GetChunkMap();
    const int32_t top = position.y - size;
    const int32_t bottom = position.y + size;
    kuvo::RandomGenerator generator;
    generator.SetSeed(seed);
    for (int32_t i = 0; i < tries; ++i) {
        Vec2i at = position;
        if (i > 0 || random_first_try) {
            // With size 10, a draw of 0.5 gives 10.5, cut to 10, so the offset from position is 0.
            // The extra 1 in the factor lets the far edge of the square be drawn too.
            at.x = position.x - size + static_cast<int32_t>(generator.Next() * (2 * size + 1));
            at.y = position.y - size + static_cast<int32_t>(generator.Next() * (2 * size + 1));
        }
        if (!map->HasChunk(at.x, at.y)) {
            continue;
        }
        grid::ICell* cell = map->GetCell(at.x, at.y);
        const auto x = static_cast<float>(at.x);
        Vec2i place;
        bool found = false;
        // From inside ground the search goes up to the nearest free cell, otherwise down to the
        // nearest ground. Both cover at most 256 rows beyond the start and stay within size of
        // position.
        if (cell != nullptr && cell->GetPlatformType() == 1) {
            found = tracer.FindFreeCellInBox({x, static_cast<float>(std::max(at.y - 256, top))},
                                             {x, static_cast<float>(at.y)}, 0, place);
        } else if (tracer.FindPlatformCellInBox({x, static_cast<float>(at.y)},
                                                {x, static_cast<float>(std::min(at.y + 256, bottom))}, 1,
                                                place)) {
            found = true;
            place.y -= 1; // stand on the ground, not in it
        }
        // The free cell found above may belong to a missing chunk, so the place needs a chunk test
        // of its own.
        if (!found || !map->HasChunk(place.x, place.y)) {
            continue;
        }
        Vec2i blocked;
        // For a place at (100, 50), columns 95 to 105 and rows 40 to 46 must hold no ground. The
        // three rows right above the place are not looked at, so low bumps beside it do not rule
        // it out.
        if (tracer.FindPlatformCellInBox(
                Vec2f(static_cast<float>(place.x - 5), static_cast<float>(place.y - 10)),
                Vec2f(static_cast<float>(place.x + 5), static_cast<float>(place.y - 4)), 1, blocked)) {
            continue;
        }
        out = place;
        return true;
    }
    return false;
}
