/*
 * Turns traced cell contours into polygons of at most six corners and, separately, covers a mask
 * with rectangles. FinishContourGroups drives the contour work: it simplifies the points, settles
 * which contours are outlines and which are holes, nests the holes, then has Clipper clean each
 * outline with its holes and libtess2 cut the result. Each stage reads what the one before left in
 * the set, so their order is fixed. CellContourSet::all owns the contours; the other lists hold
 * plain pointers and are freely reordered by swap removal.
 */
#include "grid/core/cell_contour.h"

#include "grid/core/tess2_api.h"
#include "utils/logger/logger.h"

#include <algorithm>
#include <polyclipping/clipper.hpp>

namespace grid {

namespace {

// Slightly more than the 1.4142 between diagonal lattice neighbours, so cleaning also merges
// points one diagonal step apart.
constexpr double kCleanDistance = 1.415;
constexpr int32_t kTessPolygonSize = 6;

Polyline ToPolyline(const std::vector<LatticePoint>& points)
{
    Polyline line;
    line.reserve(points.size());
    for (const LatticePoint& p : points) {
        line.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y));
    }
    return line;
}

// Tests the sign of the doubled area, closing edge included: (0,0), (2,0), (2,2), (0,2) sums to -8
// and gives false, the reverse order +8 and true. The outer paths Clipper returns run the first
// way, so among its results true marks a hole. An empty path sums to 0 and gives true.
bool IsOuterPath(const ClipperLib::Path& path)
{
    float s = 0.0f;
    for (size_t i = 0; i < path.size(); ++i) {
        const ClipperLib::IntPoint& a = path[i == 0 ? path.size() - 1 : i - 1];
        const ClipperLib::IntPoint& b = path[i];
        s += static_cast<float>(a.Y + b.Y) * static_cast<float>(b.X - a.X);
    }
    return s >= 0.0f;
}

void CleanUp(ClipperLib::Paths& paths)
{
    ClipperLib::CleanPolygons(paths, kCleanDistance);
    // Even-odd filling ignores the direction a contour was traced in and splits self-crossing ones
    // into simple paths. The crossings can create new points close to old ones, hence the second
    // cleaning.
    ClipperLib::SimplifyPolygons(paths, ClipperLib::pftEvenOdd);
    ClipperLib::CleanPolygons(paths, kCleanDistance);
}

ClipperLib::Path ToClipper(const std::vector<LatticePoint>& points)
{
    ClipperLib::Path path;
    path.reserve(points.size());
    for (const LatticePoint& p : points) {
        path.emplace_back(p.x, p.y);
    }
    return path;
}

std::vector<float> ToFloats(const ClipperLib::Path& path, bool reverse)
{
    std::vector<float> out;
    out.reserve(path.size() * 2);
    for (size_t i = 0; i < path.size(); ++i) {
        const ClipperLib::IntPoint& p = path[reverse ? path.size() - 1 - i : i];
        out.push_back(static_cast<float>(p.X));
        out.push_back(static_cast<float>(p.Y));
    }
    return out;
}

void AddContour(TESStesselator* tess, const std::vector<float>& xy)
{
    tessAddContour(tess, 2, xy.data(), static_cast<int>(2 * sizeof(float)), static_cast<int>(xy.size() / 2));
}

void CollectPolygons(TESStesselator* tess, std::vector<CellPolygon>& out)
{
    const TESSreal* vertices = tessGetVertices(tess);
    const TESSindex* elements = tessGetElements(tess);
    const int count = tessGetElementCount(tess);
    for (int i = 0; i < count; ++i) {
        CellPolygon polygon;
        for (int j = 0; j < kTessPolygonSize; ++j) {
            // Each polygon takes six index places whatever its size: corner 2 of polygon 1 is
            // element 8. Shorter polygons are padded with TESS_UNDEF, which ends the loop.
            const TESSindex index = elements[i * kTessPolygonSize + j];
            if (index == TESS_UNDEF) {
                break;
            }
            polygon.emplace_back(vertices[index * 2], vertices[index * 2 + 1]);
        }
        out.push_back(std::move(polygon));
    }
}

// Boundary contours first (positive winding), then those contours cut into polygons.
void TessellateOutline(const ClipperLib::Paths& outline_paths, const ClipperLib::Paths& hole_paths,
                       CellContour& outline)
{
    TESStesselator* tess = tessNewTess(nullptr);
    if (!tess) {
        logger_error << "TessellateOutline - no tessellator"
                     << "\n";
        return;
    }
    for (const ClipperLib::Path& path : outline_paths) {
        AddContour(tess, ToFloats(path, false));
    }
    for (const ClipperLib::Path& path : hole_paths) {
        // Holes must wind against the outlines: inside a hole the windings then add up to 1 - 1 =
        // 0, which the positive rule leaves out. A hole path running the outlines' way is
        // therefore reversed.
        AddContour(tess, ToFloats(path, !IsOuterPath(path)));
    }
    if (!tessTesselate(tess, TESS_WINDING_POSITIVE, TESS_BOUNDARY_CONTOURS, 0, 2, nullptr)) {
        logger_error << "TessellateOutline - the boundary tessellation failed"
                     << "\n";
        tessDeleteTess(tess);
        return;
    }
    const TESSreal* vertices = tessGetVertices(tess);
    const TESSindex* elements = tessGetElements(tess);
    std::vector<std::vector<float>> boundaries;
    for (int i = 0; i < tessGetElementCount(tess); ++i) {
        const TESSindex first = elements[i * 2];
        const TESSindex count = elements[i * 2 + 1];
        // An element here is a pair, first vertex and vertex count: 4 and 3 copy floats 8 to 13.
        // The loops are copied because the arrays belong to the tessellator, whose next run
        // replaces them.
        boundaries.emplace_back(vertices + first * 2, vertices + (first + count) * 2);
    }
    for (const std::vector<float>& boundary : boundaries) {
        AddContour(tess, boundary);
    }
    if (!tessTesselate(tess, TESS_WINDING_POSITIVE, TESS_POLYGONS, kTessPolygonSize, 2, nullptr)) {
        logger_error << "TessellateOutline - the polygon tessellation failed"
                     << "\n";
        tessDeleteTess(tess);
        return;
    }
    CollectPolygons(tess, outline.shapes);
    tessDeleteTess(tess);
}

// The orphan with the largest box area; the later one among equals.
CellContour* PopLargestContour(std::vector<CellContour*>& list)
{
    // The list must not be empty. The last entry fills the gap, so the list's order is not kept.
    size_t best = 0;
    for (size_t i = 1; i < list.size(); ++i) {
        if (list[i]->BoxArea() >= list[best]->BoxArea()) {
            best = i;
        }
    }
    CellContour* contour = list[best];
    list[best] = list.back();
    list.pop_back();
    return contour;
}

std::vector<CellContour*>& BucketFor(size_t candidates, std::vector<CellContour*>& none,
                                     std::vector<CellContour*>& one, std::vector<CellContour*>& several)
{
    return candidates == 0 ? none : (candidates == 1 ? one : several);
}

// Moves every contour of the bucket whose candidate count no longer fits it to the right bucket.
void Rebucket(std::vector<CellContour*>& bucket, size_t lo, size_t hi, std::vector<CellContour*>& none,
              std::vector<CellContour*>& one, std::vector<CellContour*>& several)
{
    for (size_t i = 0; i < bucket.size();) {
        CellContour* r = bucket[i];
        const size_t n = r->candidates.size();
        if (n >= lo && n <= hi) {
            ++i;
            continue;
        }
        // The last entry moves into place i and has not been looked at yet, so i stays. The
        // contour's count lies outside lo..hi, so it goes to another bucket and not back into this
        // one.
        bucket[i] = bucket.back();
        bucket.pop_back();
        BucketFor(n, none, one, several).push_back(r);
    }
}

} // namespace

// Grows the box along with the points; the first point sets it. Code that replaces points directly
// leaves the box as the points added here made it.
void CellContour::AddPoint(const LatticePoint& p)
{
    if (points.empty()) {
        min_x = max_x = p.x;
        min_y = max_y = p.y;
    } else {
        min_x = std::min(min_x, p.x);
        max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y);
        max_y = std::max(max_y, p.y);
    }
    points.push_back(p);
}

// The set keeps ownership. Each contour has its own allocation, so the returned pointer stays good
// while all grows.
CellContour* CellContourSet::Make()
{
    all.push_back(std::make_unique<CellContour>());
    return all.back().get();
}

std::vector<LatticePoint> SimplifyContour(const std::vector<LatticePoint>& points, float tolerance)
{
    // The floats serve only to choose points; those kept are copied from the lattice points, exact
    // and in their old order.
    const std::vector<bool> keep = SimplifyKeepFlags(ToPolyline(points), tolerance);
    std::vector<LatticePoint> out;
    for (size_t i = 0; i < points.size(); ++i) {
        if (keep[i]) {
            out.push_back(points[i]);
        }
    }
    return out;
}

// The same sum as IsOuterPath, in integers: (0,0), (0,2), (2,2), (2,0) gives 8 and true. A contour
// collapsed to a line or a point sums to 0 and also gives true.
bool IsOuterOrientation(const std::vector<LatticePoint>& points)
{
    int64_t s = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const LatticePoint& a = points[i == 0 ? points.size() - 1 : i - 1];
        const LatticePoint& b = points[i];
        s += static_cast<int64_t>(a.y + b.y) * (b.x - a.x);
    }
    return s >= 0;
}

// Winding number from the edges on the greater-x side of the point; nonzero in either direction
// means inside, so holes and outlines both work as the container.
bool PointInContour(const LatticePoint& p, const std::vector<LatticePoint>& points)
{
    int32_t winding = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const LatticePoint& a = points[i];
        const LatticePoint& b = points[i + 1];
        const int32_t c = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
        // The half-open y range counts a corner shared by two rising edges once and skips level
        // edges. A point exactly on an edge has c = 0 and is not counted for it, so a square's
        // left side is inside and its right side outside.
        if (a.y <= p.y && p.y < b.y && c > 0) {
            ++winding;
        } else if (b.y <= p.y && p.y < a.y && c < 0) {
            --winding;
        }
    }
    return winding != 0;
}

bool ContainsAllPoints(const CellContour& outline, const CellContour& hole)
{
    // Only the hole's corners are tested, not its edges; a hole without points counts as
    // contained.
    return std::all_of(hole.points.begin(), hole.points.end(),
                       [&outline](const LatticePoint& p) { return PointInContour(p, outline.points); });
}

bool RemoveContour(std::vector<CellContour*>& list, CellContour* contour)
{
    const auto it = std::find(list.begin(), list.end(), contour);
    if (it == list.end()) {
        return false;
    }
    *it = list.back();
    list.pop_back();
    return true;
}

bool VectorAddUnique(std::vector<CellContour*>& list, CellContour* contour)
{
    if (std::find(list.begin(), list.end(), contour) != list.end()) {
        return false;
    }
    list.push_back(contour);
    return true;
}

void AddContainingOutline(CellContour* outer, std::vector<CellContour*>& remaining,
                          std::vector<CellContour*>& one, std::vector<CellContour*>& several,
                          std::vector<CellContour*>& none)
{
    for (CellContour* r : remaining) {
        if (BoxStrictlyInside(outer->Box(), r->Box())) {
            VectorAddUnique(r->candidates, outer);
        }
    }
    // Each contour gained at most one candidate, so it moves up by one bucket at most, and one
    // pass over each bucket in this order leaves them all sorted.
    Rebucket(none, 0, 0, none, one, several);
    Rebucket(one, 1, 1, none, one, several);
    Rebucket(several, 2, SIZE_MAX, none, one, several);
}

void NestHoles(std::vector<CellContour*>& outlines, std::vector<CellContour*>& holes)
{
    std::vector<CellContour*> none;
    std::vector<CellContour*> one;
    std::vector<CellContour*> several;
    for (CellContour* hole : holes) {
        hole->candidates.clear();
        for (CellContour* outline : outlines) {
            if (BoxStrictlyInside(outline->Box(), hole->Box())) {
                hole->candidates.push_back(outline);
            }
        }
        BucketFor(hole->candidates.size(), none, one, several).push_back(hole);
    }
    // A hole with no outline box around it becomes an outline itself. The largest goes first so
    // that it can claim smaller ones: of two orphans with box areas 100 and 25, one within the
    // other, the 100 becomes an outline and the 25 moves to one as its hole. Taking the 25 first
    // would make both outlines.
    while (!none.empty()) {
        CellContour* orphan = PopLargestContour(none);
        RemoveContour(holes, orphan);
        AddContainingOutline(orphan, holes, one, several, none);
        outlines.push_back(orphan);
    }
    // A sole candidate is accepted on its box alone, without the point test.
    for (CellContour* hole : one) {
        hole->candidates.front()->holes.push_back(hole);
        hole->candidates.clear();
    }
    for (CellContour* hole : several) {
        // Smallest box first, so that the hole goes to the innermost outline holding all its
        // points, not to one further out.
        std::stable_sort(
            hole->candidates.begin(), hole->candidates.end(),
            [](const CellContour* a, const CellContour* b) { return a->BoxArea() < b->BoxArea(); });
        for (CellContour* candidate : hole->candidates) {
            if (ContainsAllPoints(*candidate, *hole)) {
                candidate->holes.push_back(hole);
                break;
            }
        }
        hole->candidates.clear();
    }
}

void BuildOuterShapes(CellContour& outline)
{
    ClipperLib::Paths outline_paths{ToClipper(outline.points)};
    CleanUp(outline_paths);
    ClipperLib::Paths hole_paths;
    for (const CellContour* hole : outline.holes) {
        hole_paths.push_back(ToClipper(hole->points));
    }
    CleanUp(hole_paths);
    if (outline_paths.size() > 1) {
        // Simplifying can leave several paths: separate pieces and the gaps within them. The gaps,
        // told by their direction, join the holes to be cut out. The last path takes the freed
        // place, so i advances only when a path stays.
        for (size_t i = 0; i < outline_paths.size();) {
            if (IsOuterPath(outline_paths[i])) {
                hole_paths.push_back(std::move(outline_paths[i]));
                outline_paths[i] = std::move(outline_paths.back());
                outline_paths.pop_back();
            } else {
                ++i;
            }
        }
    }
    if (!outline_paths.empty()) {
        TessellateOutline(outline_paths, hole_paths, outline);
    }
}

// Meant to run once per set, as holes and shapes are appended to the outlines without clearing
// earlier ones.
void FinishContourGroups(CellContourSet& set, float tolerance)
{
    for (CellContour* outline : set.outlines) {
        outline->points = SimplifyContour(outline->points, tolerance);
    }
    for (size_t j = 0; j < set.holes.size();) {
        CellContour* hole = set.holes[j];
        hole->points = SimplifyContour(hole->points, tolerance);
        // Judged after simplifying, which may flip or flatten a small hole; such a one becomes an
        // outline. The outlines' loop is already over, so its points are not simplified twice.
        if (IsOuterOrientation(hole->points)) {
            set.outlines.push_back(hole);
            set.holes[j] = set.holes.back();
            set.holes.pop_back();
        } else {
            ++j;
        }
    }
    NestHoles(set.outlines, set.holes);
    // Runs after nesting because it reads each outline's holes, and because NestHoles may have
    // added orphans to the outlines.
    for (CellContour* outline : set.outlines) {
        BuildOuterShapes(*outline);
    }
}

std::vector<MapRect> CoverWithRects(IntMap mask)
{
    std::vector<MapRect> rects;
    for (int32_t y = 0; y < mask.GetHeight(); ++y) {
        for (int32_t x = 0; x < mask.GetWidth(); ++x) {
            // The mask is read afresh at each place, so cells that FindRectAt has zeroed start no
            // rectangle of their own.
            if (mask.GetData()[x + y * mask.GetWidth()] != 0) {
                MapRect rect;
                FindRectAt(mask, x, y, rect, true);
                rects.push_back(rect);
            }
        }
    }
    return rects;
}

} // namespace grid
