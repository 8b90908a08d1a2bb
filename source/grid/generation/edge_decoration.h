#pragma once
// Edge decoration of generated cells: a material's edge rules (the `edges` of its graphics) draw
// outlines, tufts, moss or crystals into the colours of the cells on the surface of a mass of that
// material. The rules run once per generated chunk: over its interior on the chunk job's worker
// (DecorateChunkInterior) and over its 8-cell border band on the main thread once the neighbouring
// chunks can be seen (DecorateChunkBorder). A decoration only changes colours: the colour and, nudged,
// the original colour, so that the cell keeps the decorated colour when its chunk is saved. It never
// creates or removes a cell.
//
// Random draws come from the pass's own generator, seeded from the world seed, the chunk and the pass,
// so a chunk is decorated alike whichever worker runs it and whatever ran before. Angles are in radians in
// world cells (y grows downwards): 0 points to +x, pi/2 to +y; an edge angle points from the surface into the
// material.

#include "grid/cells/cell_data.h"
#include "grid/core/grid_chunk_map.h"
#include "utils/random/random.h"

#include <array>
#include <cstdint>

class CellFactory;

namespace grid {

class ICell;

// Where an edge pass reads and recolours cells. Positions are relative to the chunk origin. Built on
// a chunk, it sees that chunk's own grid and nothing beyond it (the worker's view); built on the chunk
// map, it sees every loaded chunk (the main thread's view).
class EdgeCellView
{
public:
    // `random` is the pass's generator; it must outlive the view.
    EdgeCellView(GridChunk& chunk, int32_t origin_x, int32_t origin_y, kuvo::RandomGenerator& random);
    EdgeCellView(GridChunkMap& map, int32_t origin_x, int32_t origin_y, kuvo::RandomGenerator& random);

    // The cell at a chunk-relative position; null for air, a position outside the chunk grid (chunk
    // view) or one in a chunk that is not loaded (map view).
    ICell* At(int32_t x, int32_t y) const;
    int32_t GetOriginX() const { return mOriginX; }
    int32_t GetOriginY() const { return mOriginY; }
    // One draw in (0, 1) of the pass's generator.
    double Random() const { return mRandom->Next(); }

private:
    kuvo::RandomGenerator* mRandom;
    GridChunk* mChunk = nullptr;
    GridChunkMap* mMap = nullptr;
    int32_t mOriginX = 0;
    int32_t mOriginY = 0;
};

// The 3 x 3 neighbourhood of a cell, entry (dx + 1) + (dy + 1) * 3. `same` holds 1 where the neighbour
// is of the cell's material, `connected` also where it is of the same material class. The centre
// counts in both masks and both counts.
struct EdgeMasks
{
    std::array<uint8_t, 9> same{};
    std::array<uint8_t, 9> connected{};
    int32_t same_count = 0;
    int32_t connected_count = 0;
};

// Mirroring of an image's coordinates while it is stamped.
struct EdgeMirror
{
    bool horizontal = false; // column i reads column w - 1 - i
    bool vertical = false;   // row j reads row h - 1 - j
};

// Source-over of a cell-form colour onto another: each colour channel base * (1 - a) + overlay * a
// with a the overlay's alpha, alpha a + a_base - a * a_base; every result truncated.
uint32_t BlendColorOver(uint32_t overlay, uint32_t base);
// Same cell kind, same sand behaviour and same settle state (ICell::GetSupport: 0, 1 or 2).
bool IsSameMaterialClass(ICell* a, ICell* b);
// The angle in [0, 2 pi).
float NormalizeEdgeAngle(float angle);
// Whether `other` counts as the edge cell's material for the rule: the same material, or with
// require_same_material_type the same material class. False for no cell.
bool IsMatchingEdgeCell(ICell* edge_cell, const EdgeGraphics& rule, ICell* other);

struct EdgePoint
{
    float x = 0.0f;
    float y = 0.0f;
};

// Ray walks from `from` to `to` (at most 1024 cells), entering a new cell whenever the truncated
// coordinates change. MarchToMatchingCell: true at the first matching cell, `out` the point where the
// last non-matching cell was entered. MarchThroughMatchingCells: true at the first cell that is
// missing or does not match, `out` the point where the last matching cell was entered. Either walk
// that reaches its end returns false with `out` = `to`.
bool MarchToMatchingCell(const EdgeCellView& cells, EdgePoint from, EdgePoint to, EdgePoint& out,
                         const EdgeGraphics& rule, ICell* edge_cell);
bool MarchThroughMatchingCells(const EdgeCellView& cells, EdgePoint from, EdgePoint to, EdgePoint& out,
                               const EdgeGraphics& rule, ICell* edge_cell);
// The unit direction from (x, y) towards the material: `ray_count` rays of length `radius`, offsets
// (-sin t, cos t) × radius. From inside the material every ray that leaves it subtracts its offset;
// from outside every ray that meets it adds its offset; the sum is normalised. False (direction
// untouched, mean length 0) when no ray counts. The mean length (optional) is |sum| / hits from inside,
// 0 from outside.
bool EstimateSurfaceDirection(const EdgeCellView& cells, int32_t x, int32_t y, EdgePoint& direction,
                              float radius, int32_t ray_count, float* mean_length, const EdgeGraphics& rule,
                              ICell* edge_cell);

EdgeMasks BuildEdgeMasks(const EdgeCellView& cells, int32_t x, int32_t y, ICell* cell);

// One rule at one cell at (x, y).
void ApplyEdgeRule(const EdgeCellView& cells, const EdgeGraphics& rule, int32_t x, int32_t y, ICell* cell,
                   const EdgeMasks& masks);
// Draws one image of the rule at (x, y), through StampEdgePixel; `cell` is the decorated cell.
void StampEdgeImage(const EdgeCellView& cells, const EdgeGraphics& rule, const EdgeGraphics::Image& image,
                    int32_t x, int32_t y, ICell* cell);
// Recolours the cell at (target_x, target_y) from image pixel (column, row).
void StampEdgePixel(const EdgeGraphics& rule, const EdgeGraphics::Image& image, const EdgeCellView& cells,
                    ICell* source, int32_t column, int32_t row, int32_t target_x, int32_t target_y,
                    EdgeMirror mirror);

// The edge pass over the cell at (x, y): every rule of its material, in list order, when fewer than 8
// of the 9 cells of its neighbourhood are of its material.
void DecorateEdgeCell(const EdgeCellView& cells, int32_t x, int32_t y, const CellFactory& factory);

// Worker side: the edge pass over every cell of the chunk at least 8 cells from its edge; the chunk's
// top-left cell is at world (chunk_x, chunk_y). Touches only this chunk.
void DecorateChunkInterior(GridChunk& chunk, int32_t chunk_x, int32_t chunk_y, const CellFactory& factory,
                           uint32_t world_seed = 0);
// Main-thread side: the edge pass over the 8-cell band along the edge of the chunk at world (chunk_x,
// chunk_y), which must be registered in the map. The band reaches 8 cells into a loaded neighbouring
// chunk and stops 8 cells inside on a side whose neighbour is missing (that neighbour's own border
// pass covers the seam later). Neighbours are read, and stamps may land, in any loaded chunk.
void DecorateChunkBorder(GridChunkMap& map, int32_t chunk_x, int32_t chunk_y, const CellFactory& factory,
                         uint32_t world_seed = 0);
// The seed of an edge pass: the world seed, the chunk and the pass (0 interior, 1 border) mixed.
uint32_t EdgePassSeed(uint32_t world_seed, int32_t chunk_x, int32_t chunk_y, uint32_t pass);

} // namespace grid
