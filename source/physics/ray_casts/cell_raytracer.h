#pragma once
// CellRaytracer: geometric questions to the cell grid. Where does a line first run into ground, which
// is the first ground cell of a box searched from one side, is the ground under a point real ground or
// a stray pixel. Reads cells without locks, like every reader outside the cell update; with debug
// drawing on, each query also records the shape it examined (the list has its own lock, since box
// scans run in parallel jobs).

#include "utils/math/vector2.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

class GridChunkMap;

namespace grid {
class ICell;
}

struct DebugLine
{
    std::vector<kuvo::math::CVector2<float>> points;
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    bool flag = false;
};

// The closed outline of the box spanned by a and b, appended to the list.
void AddDebugLine(std::vector<DebugLine>& list, const kuvo::math::CVector2<float>& a,
                  const kuvo::math::CVector2<float>& b, float r, float g, float bl, float alpha, bool flag);

// The cell at (x, y) when it is ground (platform type 1) and one of its four neighbours is too (below,
// left, right, above); else null. Lone ground pixels are thereby ignored.
grid::ICell* GetGroundCell(GridChunkMap* map, int32_t x, int32_t y);
bool IsGroundCell(grid::ICell* cell);
// Whether a swimmer's walk from `from` towards `to` (one cell length a step, at most 1024 cells) meets a
// cell that is neither empty nor a liquid that is not a sand. out (may be null) gets the last point
// walked before that cell, or `to` when nothing blocks; from a zero-length walk it gets `from`, and the
// result is whether the cell at `to` blocks.
bool IsLiquidPathBlocked(GridChunkMap* map, const kuvo::math::CVector2<float>& from,
                         const kuvo::math::CVector2<float>& to, kuvo::math::CVector2<float>* out);

class CellRaytracer
{
public:
    using Vec2f = kuvo::math::CVector2<float>;
    using Vec2i = kuvo::math::CVector2<int>;
    // Takes the cell position and the cell (maybe null); true to go on.
    using CellPredicate = std::function<bool(const Vec2i&, grid::ICell*)>;

    explicit CellRaytracer(GridChunkMap* map) : mChunkMap(map) {}

    // Walks from a to b a pixel at a time (at most 1024 pixels) and stops at the first ground cell,
    // or body cell with stop_at_body_cells, whose material is not `ignored_material`. True then, with
    // the last free position and the blocking cell; false with b in both.
    bool Raytrace(const Vec2f& a, const Vec2f& b, Vec2f& hit, Vec2i& hit_cell, bool stop_at_body_cells,
                  int32_t ignored_material);
    bool Raytrace(const Vec2f& a, const Vec2f& b, Vec2f& hit, bool stop_at_body_cells,
                  int32_t ignored_material);
    bool RaytraceFiltered(const Vec2f& a, const Vec2f& b, Vec2f& hit, CellPredicate predicate);

    // The first ground cell of the box, rows from the bottom up (direction <= 0) or the top down.
    grid::ICell* FindFirstCellInBox(const Vec2f& a, const Vec2f& b, int32_t direction, Vec2i& out);
    // Columns from the right (direction < 0) or the left (> 0); nothing for direction 0.
    grid::ICell* FindFirstCellInBoxHorizontally(const Vec2f& a, const Vec2f& b, int32_t direction,
                                                Vec2i& out);
    // Corners rounded to the nearest pixel, rows top down; no debug line.
    grid::ICell* FindFirstCellInRect(const Vec2f& a, const Vec2f& b, Vec2i& out);
    // The number of ground cells (as GetGroundCell) in the box, corners truncated, both ends included;
    // no debug line.
    int32_t CountGroundCellsInBox(const Vec2f& a, const Vec2f& b) const;
    // The box of a walking character: the same scan as FindFirstCellInRect.
    grid::ICell* FindPlatformSolidCellInBox(const Vec2f& a, const Vec2f& b, Vec2i& out);
    // The first position of the box whose cell is missing or not ground (platform type 0), rows from
    // the top (direction >= 1) or the bottom, each row left to right; false when there is none.
    bool FindFreeCellInBox(const Vec2f& a, const Vec2f& b, int32_t direction, Vec2i& out);
    // Its twin: the first position whose cell is ground (platform type 1).
    bool FindPlatformCellInBox(const Vec2f& a, const Vec2f& b, int32_t direction, Vec2i& out);

    // The direction from `point` towards the blocking cells around it, from `ray_count` rays of
    // `ray_length` spread over the full circle from straight down (cell_surface_normal.cpp). From a point
    // inside ground the rays that leave it count against the normal. False (normal untouched) when no
    // ray counted. `distance`, when given, gets the mean length of the counted rays' sum (negative
    // inside ground; 0 when nothing counted).
    bool GetSurfaceNormal(const Vec2f& point, Vec2f& normal, float ray_length, int32_t ray_count,
                          bool stop_at_body_cells, float* distance = nullptr);

    void SetDebugDrawing(bool on) { mDebugDrawing = on; }
    bool GetDebugDrawing() const { return mDebugDrawing; }
    // The recorded debug lines, taken out of the list.
    std::vector<DebugLine> TakeDebugLines();
    GridChunkMap* GetChunkMap() const { return mChunkMap; }
    // The box's closed outline among the debug lines, while debug drawing is on.
    void AddDebugBox(const Vec2f& a, const Vec2f& b, float r, float g, float bl, float alpha = 1.0f);

private:
    bool ScanBox(const Vec2f& a, const Vec2f& b, int32_t direction, Vec2i& out, bool want_ground);
    bool March(const Vec2f& a, const Vec2f& b, Vec2f& hit, Vec2i& hit_cell,
               const std::function<bool(const Vec2i&, grid::ICell*)>& stops);

    GridChunkMap* mChunkMap = nullptr;
    bool mDebugDrawing = false;
    std::mutex mDebugMutex;
    std::vector<DebugLine> mDebugLines;
};

// A standing place for a spawn near `position`: tries the position itself (unless random_first_try)
// and then random points within `size` of it; from each try in a loaded chunk, looks up to 256 cells up
// for free space above ground, or down for ground, and accepts a place in a loaded chunk whose box
// (x - 5, y - 10) .. (x + 5, y - 4) above holds no ground. False after the last try.
bool FindSpawnLocation(CellRaytracer& tracer, kuvo::math::CVector2<int> position,
                       kuvo::math::CVector2<int>& out, int32_t tries, int32_t size, bool random_first_try,
                       double seed);
