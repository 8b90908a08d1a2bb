/*
 * Traces the cells of one kind in a tile's support image into polylines and turns ground and
 * powder into the outlines stored in the tile's record. TraceOutlines scans for contour starts,
 * TraceContour walks each one and adds the origin, and the job passes the results on to
 * simplification. The visited marks live in the tracer and carry over from call to call, so the
 * order of the two kinds matters.
 */
#include "grid/core/tile_outline_tracer.h"

namespace grid {

namespace {

bool IsSmall(const Polyline& line)
{
    // An empty contour counts as small, and line[0] below needs a point. Small means at most 1 on
    // both axes: a box 2 by 1 is kept.
    if (line.empty()) {
        return true;
    }
    float min_x = line[0].x;
    float max_x = line[0].x;
    float min_y = line[0].y;
    float max_y = line[0].y;
    for (const OutlinePoint& p : line) {
        min_x = std::min(min_x, p.x);
        max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y);
        max_y = std::max(max_y, p.y);
    }
    return !(max_x - min_x > 1.0f || max_y - min_y > 1.0f);
}

} // namespace

void TileOutlineTracer::TraceContour(const SupportImage& image, Polyline& out, LatticePoint start,
                                     const OutlinePoint& origin)
{
    if (start.x == -1 && start.y == -1) {
        return;
    }
    const uint8_t k = kind;
    const auto is_kind = [&image, k](int32_t x, int32_t y) {
        return image.GetData()[x + y * image.GetWidth()] == k;
    };
    std::vector<LatticePoint> points;
    WalkContour(is_kind, image.GetWidth(), image.GetHeight(), start, visited, mode, points);
    for (const LatticePoint& p : points) {
        out.emplace_back(origin.x + static_cast<float>(p.x), origin.y + static_cast<float>(p.y));
    }
}

void TileOutlineTracer::TraceOutlines(const SupportImage& image, std::vector<Polyline>& out,
                                      const OutlinePoint& origin, bool keep_small)
{
    // Replaced only when the size differs: a fresh image here would lose the marks of an earlier
    // kind.
    if (visited.GetWidth() != image.GetWidth() || visited.GetHeight() != image.GetHeight()) {
        visited = VisitedImage(image.GetWidth(), image.GetHeight());
    }
    const uint8_t k = kind;
    const auto is_kind = [&image, k](int32_t x, int32_t y) {
        return image.GetData()[x + y * image.GetWidth()] == k;
    };
    Polyline scratch;
    ScanContourStarts(is_kind, image.GetWidth(), image.GetHeight(), visited,
                      [&](LatticePoint start, bool on_edge, bool inside) {
                          if (!on_edge) {
                              // Of the starts on the edge only (0, 0) sets filled; the others
                              // leave the previous value.
                              filled = inside;
                          } else if (start.x == 0 && start.y == 0) {
                              filled = true;
                          }
                          scratch.clear();
                          TraceContour(image, scratch, start, origin);
                          if (keep_small || !IsSmall(scratch)) {
                              out.push_back(scratch);
                          }
                      });
}

void TerrainTileJob(const SupportImage& image, TerrainTileRebuild& record)
{
    TileOutlineTracer tracer;
    tracer.mode = ContourMode::Corners;
    tracer.visited = VisitedImage(image.GetWidth(), image.GetHeight());
    std::vector<Polyline> ground;
    std::vector<Polyline> powder;
    tracer.kind = kSupportGround;
    tracer.TraceOutlines(image, ground, record.tile_min, false);
    tracer.kind = kSupportPowder;
    // Adding tile_min makes x a world cell, which the search for multiples of 64 in
    // ProcessPowderOutlines relies on: with tile_min.x at 64, lattice x 0 becomes 64.
    tracer.TraceOutlines(image, powder, record.tile_min, false);
    SimplifyOutlines(ground, record.ground_outlines, false);
    ProcessPowderOutlines(powder, record.powder_surfaces, record.powder_joins);
}

} // namespace grid
