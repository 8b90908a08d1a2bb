#pragma once
// The world families of the debug overlay, each switched by a member of the debug settings: the update
// rectangles of the cell world and its 64 × 64 update areas (mDrawUpdateRects), a small map of the loaded
// chunks with the camera and the simulated area on it (mDrawWorldChunks), the cell count of each 64 × 64
// area on screen (mDraw64x64CellCounts), the height line of the biomes (mDrawBiomeHeight) and a marker with
// tags or file name per entity (mDrawEntities; the first frame shown also appends the entity list to
// "temptemp/entities.txt"). Everything is drawn in internal-resolution pixels; main thread, while the frame
// is drawn.

#include "debug/debug_lines.h"

#include <cstdint>
#include <functional>

class DebugSettingsToviksDontTouchAndDontMoveToHeader;
class ProceduralTerrain;

namespace grid {
class CoarseMap;
class GridWorld;
} // namespace grid
namespace ZEF {
class EntityManager;
}

struct WorldDebugView
{
    zoru::IGraphics* graphics = nullptr;
    DebugCamera camera; // world pixels to the screen
    float width = 0.0f; // internal size
    float height = 0.0f;
    std::function<DebugVec2(const DebugVec2&)> screen_to_world;
    grid::GridWorld* world = nullptr;
    ZEF::EntityManager* entities = nullptr;
    const ProceduralTerrain* terrain = nullptr;
};

// The chunk map's transform: origin (W × 0.5, H × 0.25), plus the settings' offsets when asked, and the
// map's scale.
DebugCamera ChunkMapTransform(const DebugSettingsToviksDontTouchAndDontMoveToHeader& settings, float width,
                              float height, bool with_offsets);

// The cell count the table holds for the 64 × 64 area at the world point (its byte × 16), or −1 when the
// point's chunk has no entry.
int32_t AreaCellCount(const grid::CoarseMap& counts, int32_t x, int32_t y);

void DrawUpdateRects(const WorldDebugView& view);
void DrawChunkMap(const WorldDebugView& view,
                  const DebugSettingsToviksDontTouchAndDontMoveToHeader& settings);
void DrawCellCounts(const WorldDebugView& view);
// A red line across the screen at 0.45 of the way down the span of the biome at each column's top.
void DrawBiomeHeight(const WorldDebugView& view);
// Writes the entity list to the file when write_list is set; returns the number of entities marked.
int DrawEntityMarkers(const WorldDebugView& view,
                      const DebugSettingsToviksDontTouchAndDontMoveToHeader& settings, bool write_list);

// The families switched on in the settings, in the overlay's order; the entity list is written once per
// run.
void DrawWorldDebugView(const WorldDebugView& view,
                        const DebugSettingsToviksDontTouchAndDontMoveToHeader& settings);
