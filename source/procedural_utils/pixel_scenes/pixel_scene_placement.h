#pragma once
// Placement of one pending pixel scene: its material image becomes cells, rigid bodies (solid
// materials, one per connected piece) pinned by joint pixels, tinted by the colours image, with edge
// textures, and the pixels that name a biome spawn function queue spawn calls. Main thread only, at the
// end of the cell-world update; bodies and joints wait for the rigid-body step.

#include "procedural_utils/pixel_scenes/pixel_scene_queue.h"
#include "procedural_utils/worldgen_game_hooks.h"

#include <cstdint>
#include <map>

class CellFactory;
class GridChunkMap;

namespace worldgen {

class BiomeTerrain;
class ISpawnFunctions;

// The colour lookups of one placement.
struct PixelScene_FunctionWrapper
{
    const ISpawnFunctions* functions = nullptr; // the biome script's spawn functions; may be null
    const CellFactory* cells = nullptr;
    std::map<uint32_t, int32_t> colors_to_material;

    // 254 for a colour whose low 24 bits are the joint colour 0xEE00EE (whatever its alpha); else the
    // function registered for the full colour, or -1 (also without functions).
    int GetFunctionIndex(uint32_t color) const;
    // By the low 24 bits: the scene's table, then 0 for the air colour, then the first material with
    // that wang colour; -1 for none.
    int32_t GetMaterialIndex(uint32_t color) const;
};

// The joint colour's spawn index: such pixels pin the body they join to the ground.
constexpr int32_t kJointPixelIndex = 254;

// A debug text at the world position saying whether its chunk is loaded: a green "1" when it is, a red "0"
// when not, kept until the debug interface is cleared.
void DebugShowChunkState(const WorldgenGameHooks& hooks, const GridChunkMap& map, int32_t x, int32_t y);

// Places the scene into the world (see PlacementResult). A scene whose material image did not load
// stays pending; with DEBUG_PIXEL_SCENES on, its corners then show their chunks' state.
PlacementResult LoadPixelScene(const PixelScene& scene, BiomeTerrain& terrain, grid::GridWorld* world);

} // namespace worldgen
