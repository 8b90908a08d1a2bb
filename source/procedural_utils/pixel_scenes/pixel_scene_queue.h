#pragma once
// PixelSceneQueue: the world generator's two scene lists: the pending scenes, waiting until the chunks
// under their corners are loaded, and the done scenes (placed or given up), which are saved with the
// world so that nothing is placed twice. Once a frame the step offers the pending scenes to the
// placement and finishes at most one; scenes near the camera that still miss chunks get them
// requested. Main thread only.

#include "procedural_utils/pixel_scenes/pixel_scene.h"
#include "procedural_utils/worldgen_game_hooks.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace worldgen {

// What the placement answers for a scene.
enum class PlacementResult : int32_t {
    kNotYet = 0,  // no world, or a corner in a chunk that is not loaded: stays pending
    kGivenUp = 1, // corners in different biomes, or no biome at the centre
    kPlaced = 2,
};

class PixelSceneQueue
{
public:
    using Placer = std::function<PlacementResult(const PixelScene& scene, grid::GridWorld* world)>;

    PixelSceneQueue(Placer placer, WorldgenGameHooks& hooks) : mPlacer(std::move(placer)), mHooks(hooks) {}

    // Queues a copy unless an equal scene is pending or done, or a file name lies outside the data and
    // save roots (logged). The copy's image is loaded when it has none. A scene that skips the biome
    // checks goes first (the first scene moves to the end). A scene with its own world runs the step.
    void AddPixelScene(const PixelScene& scene);
    // Whether the rectangle (ends included) touches a pending scene that has an image.
    bool IsInsidePixelScene(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const;
    bool IsInsidePixelScene(int32_t x, int32_t y) const { return IsInsidePixelScene(x, y, x + 1, y + 1); }

    // The frame's step: offers the pending scenes in order to the placement and finishes the first one
    // that is placed or given up (a placed scene's background goes to the game world). When none
    // finished, the box of every pending scene within 32 cells of the camera that misses a corner
    // chunk is requested. `world` stands in for scenes without their own.
    void StreamPixelScenes(grid::GridWorld* world);

    // The done entries appended as they are, the pending ones through AddPixelScene, the background
    // images handed to the game world.
    void LoadList(const PixelSceneList& list);
    // The pending and done lists, without backgrounds, for the world's save.
    PixelSceneList MakeSaveList() const;

    std::vector<PixelScene> mBufferedPixelScenes;
    std::vector<PixelScene> mOldPixelScenes;

private:
    void RequestNearScenes(grid::GridWorld* world);

    Placer mPlacer;
    WorldgenGameHooks& mHooks;
};

} // namespace worldgen
