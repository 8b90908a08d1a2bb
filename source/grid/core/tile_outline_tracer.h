#pragma once
// The outlines of one rigid-body terrain tile: its support image (one byte per cell: 0 nothing, 1 solid
// ground, 2 settled powder) traced into polylines in world cells, and the tile job that turns them into
// what the terrain's bodies are built from.

#include "grid/core/contour_trace.h"
#include "grid/core/polyline_simplify.h"

#include <cstdint>
#include <vector>

namespace grid {

using SupportImage = kuvo::CArray2D<uint8_t>;

inline constexpr uint8_t kSupportNone = 0;
inline constexpr uint8_t kSupportGround = 1;
inline constexpr uint8_t kSupportPowder = 2;

class TileOutlineTracer
{
public:
    // Appends the contours of `kind`, offset by origin. Without keep_small a contour whose box spans one
    // cell or less (a lone pixel) is left out. Visited marks of earlier calls stay.
    void TraceOutlines(const SupportImage& image, std::vector<Polyline>& out, const OutlinePoint& origin,
                       bool keep_small);
    void TraceContour(const SupportImage& image, Polyline& out, LatticePoint start,
                      const OutlinePoint& origin);

    bool filled = false;
    ContourMode mode = ContourMode::Corners;
    uint8_t kind = kSupportGround;
    VisitedImage visited;
};

struct TerrainTile;

// The work record of one dirty tile: filled by its job, turned into bodies on the main thread.
struct TerrainTileRebuild
{
    TerrainTile* tile = nullptr;
    std::vector<Polyline> ground_outlines; // closed
    std::vector<Polyline> powder_surfaces; // inset and closed; an entry may be empty
    std::vector<Polyline> powder_joins;    // two-point seams to the tile's vertical borders
    OutlinePoint tile_min;
    OutlinePoint tile_max;
};

// Traces the image's ground and powder outlines into the record (one tracer for both kinds, so cells
// visited by the ground pass start no powder contour).
void TerrainTileJob(const SupportImage& image, TerrainTileRebuild& record);

} // namespace grid
