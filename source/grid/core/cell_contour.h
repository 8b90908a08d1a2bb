#pragma once
// The outline polygons of a body made of cells: the boundaries of its image traced on the lattice of
// pixel corners, simplified, holes sorted into the outlines that contain them, each outline cleaned
// with Clipper and cut by libtess2 into convex polygons of at most 6 vertices. When no polygon comes
// out the cells are covered with boxes instead. Polygons are in image cells; the rigid-body layer
// scales them into bodies.

#include "grid/core/contour_trace.h"
#include "grid/core/image_map.h"
#include "grid/core/polyline_simplify.h"
#include "utils/math/aabb.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace grid {

using CellPolygon = std::vector<OutlinePoint>;

// One traced boundary. As an outline it receives its holes and its polygons; as a hole during the
// nesting it lists the outlines that may contain it.
struct CellContour
{
    void AddPoint(const LatticePoint& p);
    types::iaabb Box() const { return {min_x, min_y, max_x, max_y}; }
    int64_t BoxArea() const { return static_cast<int64_t>(max_x - min_x) * (max_y - min_y); }

    int32_t min_x = 0;
    int32_t min_y = 0;
    int32_t max_x = 0;
    int32_t max_y = 0;
    std::vector<LatticePoint> points;
    std::vector<CellContour*> holes;
    std::vector<CellContour*> candidates;
    std::vector<CellPolygon> shapes;
};

// Owns every contour of one image; `outlines` lists the outer ones after the nesting.
struct CellContourSet
{
    CellContour* Make();
    std::vector<std::unique_ptr<CellContour>> all;
    std::vector<CellContour*> outlines;
    std::vector<CellContour*> holes;
};

// Every boundary of the image (width or height 0: none): outer boundaries and those starting on the
// image's edge go to outlines, holes to holes. Mode EveryStep: a contour begins with its start twice.
template <typename Filled>
void TraceContours(const Filled& filled, int32_t width, int32_t height, CellContourSet& set,
                   VisitedImage& visited)
{
    std::vector<LatticePoint> points;
    ScanContourStarts(filled, width, height, visited, [&](LatticePoint start, bool on_edge, bool inside) {
        points.clear();
        WalkContour(filled, width, height, start, visited, ContourMode::EveryStep, points);
        CellContour* contour = set.Make();
        for (const LatticePoint& p : points) {
            contour->AddPoint(p);
        }
        (on_edge || inside ? set.outlines : set.holes).push_back(contour);
    });
}

// Integer Douglas-Peucker (fewer than 3 points: empty).
std::vector<LatticePoint> SimplifyContour(const std::vector<LatticePoint>& points, float tolerance);
// S = sum of (y[i-1] + y[i]) (x[i] - x[i-1]) with the last point before the first; true when S >= 0
// (traced outlines; an empty list counts).
bool IsOuterOrientation(const std::vector<LatticePoint>& points);
// Winding number over the edges P[i] -> P[i+1] (the closing edge is not counted).
bool PointInContour(const LatticePoint& p, const std::vector<LatticePoint>& points);
bool ContainsAllPoints(const CellContour& outline, const CellContour& hole);
bool RemoveContour(std::vector<CellContour*>& list, CellContour* contour);
// Appends the pointer unless present; true when appended.
bool VectorAddUnique(std::vector<CellContour*>& list, CellContour* contour);
// A new outline: every remaining hole whose box it strictly contains gets it as a candidate, and the
// three buckets (no, one, several candidates) are brought up to date.
void AddContainingOutline(CellContour* outer, std::vector<CellContour*>& remaining,
                          std::vector<CellContour*>& one, std::vector<CellContour*>& several,
                          std::vector<CellContour*>& none);
// Gives every hole to the smallest outline that contains it; a hole no outline box contains becomes an
// outline; a hole no candidate contains is dropped.
void NestHoles(std::vector<CellContour*>& outlines, std::vector<CellContour*>& holes);
// Clipper clean-up and tessellation of one outline with its holes into outline.shapes.
void BuildOuterShapes(CellContour& outline);
// After tracing: simplify, turn holes that came out with outline orientation into outlines, nest and
// build every outline's polygons.
void FinishContourGroups(CellContourSet& set, float tolerance);

template <typename Filled>
void TraceContourGroups(const Filled& filled, int32_t width, int32_t height, CellContourSet& set,
                        float tolerance)
{
    VisitedImage visited(width, height);
    TraceContours(filled, width, height, set, visited);
    FinishContourGroups(set, tolerance);
}

// The rectangles that cover the mask's non-zero cells (row order, each found by growing at the first
// cell not yet covered).
std::vector<MapRect> CoverWithRects(IntMap mask);

// The body polygons of an image: outline polygons with tolerance 1.0 in image cells; `boxes` gets the
// cover rectangles instead when no polygon came out (and the image has a cell).
template <typename Filled>
void TraceCellPolygons(const Filled& filled, int32_t width, int32_t height,
                       std::vector<CellPolygon>& polygons, std::vector<MapRect>& boxes)
{
    CellContourSet set;
    TraceContourGroups(filled, width, height, set, 1.0f);
    for (CellContour* outline : set.outlines) {
        for (CellPolygon& polygon : outline->shapes) {
            polygons.push_back(std::move(polygon));
        }
    }
    if (!polygons.empty()) {
        return;
    }
    IntMap mask(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            mask.GetData()[x + y * width] = filled(x, y) ? 1 : 0;
        }
    }
    boxes = CoverWithRects(std::move(mask));
}

} // namespace grid
