#pragma once
// GameWorld: what one running game is built around: the material registry's world generator, the cell
// world, the coarse world tree and the world simulation map with its sky light, and the camera that
// streams the world around itself. Built on the loading thread; used on the main thread once the load
// has ended.

#include "component_updators/world_props/vegetation_planting.h"
#include "game/application/world/camera_state.h"
#include "game/application/world/damage_flash.h"
#include "game/application/world/screen_shake.h"
#include "gameplay_utils/entity_files/area_entity_files.h"
#include "grid/files/world_sim.h"
#include "grid/files/world_tree.h"
#include "grid/streaming/world_streaming.h"
#include "utils/math/vector2.h"

#include <functional>
#include <memory>
#include <string>

namespace worldgen {
class BiomeTerrain;
struct BackgroundRequest;
struct DebugText;
} // namespace worldgen
class Biome;
class CellFactory;
class PixelSprite;
class IWorldRendering;
namespace render {
class PostFx;
}
namespace zoru {
class IGraphics;
}
namespace grid {
class CellBodyWorld;
class GridWorld;
} // namespace grid
namespace ZEF {
class EntityManager;
}

// The game's side of chunk streaming: no saving while the game forbids it; the entities standing on a
// chunk leave and come back with it.
class GameStreamingHooks : public grid::IChunkStreamingHooks
{
public:
    // The materials name the gold that entities turn to while everything is gold.
    GameStreamingHooks(ZEF::EntityManager* entities, CellFactory* cells);
    bool IsSavingDisabled() override;
    // A playback, or a run loading on one thread, gets the same chunks at the same frames on any machine.
    bool WaitsForChunks() override;
    void SaveAreaEntities(const grid::IntRect& rect) override;
    void LoadAreaEntities(const grid::IntRect& rect) override;
    bool WriteAreaEntities(const grid::IntRect& rect) override;
    // Into the running game world's background container.
    void AddBackgroundRect(const grid::IntRect& chunk, float top, float bottom,
                           const std::string& image) override;

private:
    ZEF::EntityManager* mEntities = nullptr;
    CellFactory* mCells = nullptr;
};

class GameWorld
{
public:
    // Reads the saved world tree and simulation map when present; a tree that was not saved is built
    // later, by BuildWorldTreeUnlessSaved.
    GameWorld(CellFactory* cells, uint32_t world_seed, ZEF::EntityManager* entities);
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // Moves the camera centre; ignored when not forced and the camera jumped (more than 256 cells, or
    // forced) earlier this frame. A changed rectangle streams the world around it; the cell world draws
    // the rectangle around the shaken centre (game_camera.cpp).
    void SetCameraPos(const kuvo::math::CVector2<float>& centre, bool force);
    void MoveCameraBy(const kuvo::math::CVector2<float>& offset)
    {
        SetCameraPos(mCamera.pos + offset, false);
    }
    kuvo::math::CVector2<float> GetCameraPos() const { return mCamera.pos; }
    kuvo::math::CVector2<float> GetCameraCenter() const { return mCamera.Center(); }
    const CameraState& GetCamera() const { return mCamera; }
    // The camera's ScreenToWorld at the platform's internal width (the point itself without a platform).
    kuvo::math::CVector2<float> ScreenToWorld(const kuvo::math::CVector2<float>& screen) const;
    // A shake of the strength from the world position, weakened outside the camera; the frame's
    // strongest request is kept and announced with Message_CameraShake.
    void AddScreenShake(float strength, const kuvo::math::CVector2<float>& position);
    const ScreenShake& GetScreenShake() const { return mShake; }
    DamageFlash& GetDamageFlash() { return mDamageFlash; }
    const DamageFlash& GetDamageFlash() const { return mDamageFlash; }
    // The end of every frame, paused or not: the rendering's frame step, and the jump freeze ends.
    void EndFrame(float dt);

    // One frame of the world: the cell world, then the sky light around the camera, then the
    // background's weather and the world's sprites.
    void Update(float dt, int32_t frame);
    // Takes the rendering the loader made for this world (on the main thread, once the world has
    // loaded) and places the scene backgrounds asked for until then.
    void SetRendering(std::unique_ptr<IWorldRendering> rendering);
    // The frame's grid particle vertex step: the flying cells' quads through the world container's
    // transform, started on the jobs; nothing before SetRendering.
    void PrepareParticleVertices();
    // The world half of the frame; nothing before SetRendering.
    void Draw(zoru::IGraphics* graphics, const std::vector<ZEF::Entity*>& players);
    // Null before SetRendering.
    IWorldRendering* GetRendering() const { return mRendering.get(); }
    render::PostFx* GetPostFx() const;
    // A generated chunk's tiled background image into the background container (height is not read);
    // nothing before SetRendering.
    void AddBackgroundRect(int x, int y, int width, int height, float top, float bottom,
                           const std::string& file_name);
    // A pixel scene's background image; one asked for before SetRendering waits for it.
    void AddSceneBackground(const worldgen::BackgroundRequest& request);
    // A visual plant's sprite; before SetRendering it is logged and answered kNoGameWorld.
    VisualPlantSprite AddVisualPlant(const VisualPlantRequest& request);
    // The game world's pixel-sprite list, shown with the world; nothing before SetRendering.
    void AddPixelSprite(PixelSprite* sprite);
    bool RemovePixelSprite(PixelSprite* sprite);
    // The saved world files of the exit: every chunk, then tree, simulation map, pixel scenes.
    void SaveStreamFiles();
    // The same files with every chunk, body and entity kept in the world (the autosave); false when any
    // could not be written.
    bool WriteStreamFilesKeepingWorld();

    grid::GridWorld& GetGridWorld() { return *mGridWorld; }
    grid::CellBodyWorld& GetBodies() { return *mBodies; }
    // The coarse tree from the biome map when no saved tree was there to read; every world calls it
    // before its tree is read (the load once the director has started, the player's start reads it).
    void BuildWorldTreeUnlessSaved();
    grid::WorldTree& GetWorldTree() { return mWorldTree; }
    grid::WorldSim& GetWorldSim() { return *mWorldSim; }
    worldgen::BiomeTerrain& GetTerrain() { return *mTerrain; }

private:
    // The cell world draws the rectangle of the drawn centre, two cells wider on the left.
    void MoveGridWindow();
    void InstallActiveWorldArea();

    std::unique_ptr<worldgen::BiomeTerrain> mTerrain;
    // Outlives the cell world, which calls it until its last chunk job has ended.
    std::unique_ptr<GameStreamingHooks> mStreamingHooks;
    std::unique_ptr<grid::GridWorld> mGridWorld;
    // The cell world's rigid bodies; goes before the cell world.
    std::unique_ptr<grid::CellBodyWorld> mBodies;
    grid::WorldTree mWorldTree;
    std::unique_ptr<grid::WorldSim> mWorldSim;
    CameraState mCamera;
    ScreenShake mShake;
    DamageFlash mDamageFlash;
    // Goes before the cell world, whose texture its cell layer reads.
    std::unique_ptr<IWorldRendering> mRendering;
};

// Fills the coarse world tree from the biome map when the world has no saved one: the 512-cell blocks
// above y 2048 of a biome that is terrain; every area of a non-procedural (or forced) biome is full, and
// of a procedural one the 64-cell areas whose top lies below the biome's surface.
void BuildWorldTreeFromBiomeMap(grid::WorldTree& tree, const worldgen::BiomeTerrain& terrain);
// A pixel scene placed anew over an area: its root entities saved with the world, players aside, go.
void KillEntitiesForReload(ZEF::EntityManager& entities, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// The surface of the biome at x: 45% of the way down its gradient band.
float GetSurfaceHeightForBiome(const worldgen::BiomeTerrain& terrain, double x, const Biome* biome);
// The surface at x of the biome found at (x, 0); 0 where there is none.
float GetSurfaceHeight(const worldgen::BiomeTerrain& terrain, double x);

// Where the world generator's debug texts go, for the frame they were asked in (the debug interface
// installs it); unset, they go nowhere.
void SetWorldDebugTextSink(std::function<void(const worldgen::DebugText&)> sink);

// The running game world, null outside a game.
GameWorld* GetGameWorld();
void SetGameWorld(GameWorld* world);
