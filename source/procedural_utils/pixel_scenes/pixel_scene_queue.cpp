/*
 * Moves pixel scenes from a pending vector to a done vector as the placement callback accepts them
 * or gives them up. AddPixelScene filters out duplicates and refused paths and loads the image up
 * front, so that the scene has a size for the box tests. StreamPixelScenes finishes at most one
 * scene per call; only when none finished does it go on to RequestNearScenes, which asks the world
 * for the chunks that hold scenes back. LoadList restores the done entries before it queues the
 * pending ones, so the duplicate check sees both.
 */
#include "procedural_utils/pixel_scenes/pixel_scene_queue.h"

#include "grid/world/grid_world.h"
#include "procedural_utils/worldgen_tunables.h"
#include "utils/logger/logger.h"

#include <algorithm>

namespace worldgen {

namespace {

// Scenes this close to the camera rectangle get their chunks requested.
constexpr int32_t kSceneStreamMargin = 32;

// An empty name means the scene has no such file and passes; a single refused name rejects the
// whole scene.
bool HasAllowedFiles(const PixelScene& scene)
{
    for (const std::string* file :
         {&scene.material_filename, &scene.colors_filename, &scene.background_filename}) {
        if (!file->empty() && !IsPixelScenePathAllowed(*file)) {
            logger_error << "Pixel scene refused, file outside the data and save folders: " << *file << "\n";
            return false;
        }
    }
    return true;
}

bool Contains(const std::vector<PixelScene>& list, const PixelScene& scene)
{
    return std::find(list.begin(), list.end(), scene) != list.end();
}

bool HasMissingCornerChunk(grid::GridWorld& world, const PixelScene& scene)
{
    // The far corners lie one past the last pixel: a scene at x 100 that is 50 wide is tested at
    // 100 and 150.
    const int32_t x1 = scene.pos_x + scene.GetWidth();
    const int32_t y1 = scene.pos_y + scene.GetHeight();
    const GridChunkMap& map = *world.GetChunkMap();
    return !map.HasChunk(scene.pos_x, scene.pos_y) || !map.HasChunk(scene.pos_x, y1) ||
           !map.HasChunk(x1, scene.pos_y) || !map.HasChunk(x1, y1);
}

} // namespace

void PixelSceneQueue::AddPixelScene(const PixelScene& scene)
{
    // The list lookups come first, so a repeated scene returns without a path check, an image load
    // or a log line.
    if (Contains(mBufferedPixelScenes, scene) || Contains(mOldPixelScenes, scene) ||
        !HasAllowedFiles(scene)) {
        return;
    }
    PixelScene copy = scene;
    if (!copy.mImage) {
        bool refused = false;
        copy.mImage = LoadSceneImage(copy.material_filename, &refused);
        // A refused image drops the scene, whereas one that merely failed to load leaves a size of
        // zero and is still queued below.
        if (refused) {
            return;
        }
    }
    if (copy.GetWidth() == 0 || copy.GetHeight() == 0) {
        logger_error << "Pixel scene image didn't load, the scene waits: " << copy.material_filename << "\n";
    }
    mBufferedPixelScenes.push_back(std::move(copy));
    // With A and B pending, a new scene S gives S, B, A: the swap costs no shifting but moves A to
    // the end.
    if (scene.skip_biome_checks && mBufferedPixelScenes.size() > 1) {
        std::swap(mBufferedPixelScenes.front(), mBufferedPixelScenes.back());
    }
    // Reads the caller's scene, because copy has been moved from.
    if (scene.mGridWorld) {
        StreamPixelScenes(scene.mGridWorld);
    }
}

bool PixelSceneQueue::IsInsidePixelScene(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const
{
    for (const PixelScene& scene : mBufferedPixelScenes) {
        if (!scene.mImage) {
            continue;
        }
        // Touching edges count: a scene at x 100 that is 50 wide is hit by x1 = 100 and by x0 =
        // 150.
        if (x1 >= scene.pos_x && y1 >= scene.pos_y && x0 <= scene.pos_x + scene.GetWidth() &&
            y0 <= scene.pos_y + scene.GetHeight()) {
            if (GetWorldgenTunables().DEBUG_PIXEL_SCENES) {
                logger << "Pixel scene: " << scene.material_filename << "\n";
            }
            return true;
        }
    }
    return false;
}

void PixelSceneQueue::StreamPixelScenes(grid::GridWorld* world)
{
    for (size_t i = 0; i < mBufferedPixelScenes.size(); ++i) {
        const PixelScene& scene = mBufferedPixelScenes[i];
        // The scene is a reference into the pending vector and is read again after this call, so
        // the placer must not add or remove pending scenes.
        const PlacementResult result = mPlacer(scene, scene.mGridWorld ? scene.mGridWorld : world);
        if (result == PlacementResult::kNotYet) {
            continue;
        }
        if (result == PlacementResult::kPlaced && !scene.background_filename.empty()) {
            mHooks.AddBackground(
                {scene.background_filename, scene.pos_x, static_cast<float>(scene.pos_y), true});
        }
        // The copy must be made before the slot is overwritten. The last scene then fills the
        // hole: finishing B in A, B, C, D leaves A, D, C. From there on the reference names
        // another scene, hence the immediate return.
        mOldPixelScenes.push_back(scene);
        mBufferedPixelScenes[i] = std::move(mBufferedPixelScenes.back());
        mBufferedPixelScenes.pop_back();
        return;
    }
    RequestNearScenes(world);
}

void PixelSceneQueue::RequestNearScenes(grid::GridWorld* world)
{
    grid::IntRect camera;
    if (!world || !mHooks.GetCameraRect(camera)) {
        return;
    }
    const int32_t x0 = camera.x - kSceneStreamMargin;
    const int32_t y0 = camera.y - kSceneStreamMargin;
    const int32_t x1 = camera.x + camera.w + kSceneStreamMargin;
    const int32_t y1 = camera.y + camera.h + kSceneStreamMargin;
    for (const PixelScene& scene : mBufferedPixelScenes) {
        const int32_t sx1 = scene.pos_x + scene.GetWidth();
        const int32_t sy1 = scene.pos_y + scene.GetHeight();
        // With a camera at x 0 and 400 wide the range is -32 to 432, so a scene starting at 432
        // still counts and one at 433 does not.
        if (sx1 < x0 || scene.pos_x > x1 || sy1 < y0 || scene.pos_y > y1 ||
            !HasMissingCornerChunk(*world, scene)) {
            continue;
        }
        if (GetWorldgenTunables().DEBUG_PIXEL_SCENES) {
            logger << "Streaming - loading shit to get shit into the screen\n";
        }
        world->StreamArea({scene.pos_x, scene.pos_y, sx1, sy1}, 0);
    }
}

void PixelSceneQueue::LoadList(const PixelSceneList& list)
{
    // Done entries go in first, so that a pending entry equal to one of them is dropped by
    // AddPixelScene instead of being placed again.
    mOldPixelScenes.insert(mOldPixelScenes.end(), list.mOldPixelScenes.begin(), list.mOldPixelScenes.end());
    for (const PixelScene& scene : list.mBufferedPixelScenes) {
        AddPixelScene(scene);
    }
    for (const PixelSceneBackground& image : list.mBackgroundImages) {
        if (IsPixelScenePathAllowed(image.filename)) {
            mHooks.AddBackground({image.filename, image.x, image.y, false});
        } else {
            logger_error << "Background image refused, outside the data and save folders: " << image.filename
                         << "\n";
        }
    }
}

PixelSceneList PixelSceneQueue::MakeSaveList() const
{
    PixelSceneList list;
    list.mBufferedPixelScenes = mBufferedPixelScenes;
    list.mOldPixelScenes = mOldPixelScenes;
    return list;
}

} // namespace worldgen
