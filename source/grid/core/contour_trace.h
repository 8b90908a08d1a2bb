#pragma once
// The boundary walk shared by the terrain tracer and the body-outline tracer. A contour runs along the
// lattice of pixel corners (lattice point (x, y) is the top-left corner of pixel (x, y)); the walk keeps
// the filled pixels on its left as seen on screen (y down), so outer boundaries run counter-clockwise
// and holes clockwise. Marks in the visited image keep the row scan from tracing a boundary twice.

#include "grid/core/contour_step.h"
#include "utils/safearray/array2d.h"

#include <cstdint>
#include <vector>

namespace grid {

struct LatticePoint
{
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const LatticePoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const LatticePoint& o) const { return !(*this == o); }
};

// Which lattice points become contour points.
enum class ContourMode : int32_t {
    EveryStep = 0, // every step (the start point comes twice)
    Corners = 1,   // the start and every point where the direction changes
    BeforeCorner = 2,
};

using VisitedImage = kuvo::CArray2D<uint8_t>;

namespace impl {
void MarkVisitedAround(VisitedImage& visited, int32_t x, int32_t y);
}

// Walks the boundary through the start point and appends its lattice points (without origin). A start
// that is not on a boundary gives the start alone.
template <typename Filled>
void WalkContour(const Filled& filled, int32_t width, int32_t height, LatticePoint start,
                 VisitedImage& visited, ContourMode mode, std::vector<LatticePoint>& out)
{
    out.push_back(start);
    if (start.x >= 0 && start.y >= 0 && start.x < visited.GetWidth() && start.y < visited.GetHeight()) {
        visited.GetData()[start.x + start.y * visited.GetWidth()] = 1;
    }
    LatticePoint last = start;
    LatticePoint p = start;
    int32_t previous = kContourNone;
    // A boundary never has more steps than the lattice has edges; the cap stops a walk that is not on one.
    const int64_t max_steps = 4 * (static_cast<int64_t>(width) + 1) * (height + 1);
    for (int64_t step = 0; step < max_steps; ++step) {
        const int32_t d = MarchingSquaresStep(filled, width, height, p.x, p.y, previous);
        if (d == kContourNone) {
            break;
        }
        if (p.x >= 0 && p.x <= width && p.y >= 0 && p.y <= height) {
            impl::MarkVisitedAround(visited, p.x, p.y);
        }
        if (mode == ContourMode::EveryStep) {
            out.push_back(p);
        } else if (d != previous) {
            if (mode == ContourMode::Corners && last != p) {
                out.push_back(p);
            } else if (mode == ContourMode::BeforeCorner) {
                out.push_back(last);
            }
        }
        last = p;
        previous = d;
        p.x += d == kContourLeft ? -1 : (d == kContourRight ? 1 : 0);
        p.y += d == kContourUp ? -1 : (d == kContourDown ? 1 : 0);
        if (p == start) {
            break;
        }
    }
}

// The row scan that finds one start on every boundary not yet visited. start(point, on_image_edge,
// inside) is called for each; it walks the contour (which marks the visited image).
template <typename Filled, typename Start>
void ScanContourStarts(const Filled& filled, int32_t width, int32_t height, const VisitedImage& visited,
                       const Start& start)
{
    if (width <= 0 || height <= 0) {
        return;
    }
    if (filled(0, 0)) {
        start(LatticePoint{0, 0}, true, true);
    }
    for (int32_t y = 0; y < height; ++y) {
        bool s = false;
        for (int32_t x = 0; x < width; ++x) {
            const bool inside = filled(x, y);
            if (visited.GetData()[x + y * width] != 0) {
                s = inside;
            } else if (s == inside) {
                continue;
            } else if (inside && (x == 0 || y == 0)) {
                start(LatticePoint{x, y}, true, true);
            } else if (x >= 1 && y >= 1) {
                const bool left = filled(x - 1, y);
                const bool up = filled(x, y - 1);
                if (left != inside && up == left) {
                    start(LatticePoint{x, y}, false, inside);
                }
            }
        }
    }
}

} // namespace grid
