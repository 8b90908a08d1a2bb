#pragma once
// GameWorld: what one running game is built around: the material registry's world generator, the cell
// world, the coarse world tree and the world simulation map with its sky light, and the camera that
// streams the world around itself. Built on the loading thread; used on the main thread once the load
// has ended.

#include "grid/files/world_sim.h"
#include "grid/files/world_tree.h"
#include "grid/streaming/world_streaming.h"
#include "utils/math/vector2.h"

#include <memory>

namespace worldgen {
class BiomeTerrain;
}
class CellFactory;
namespace grid {
class GridWorld;
}
namespace ZEF {
class EntityManager;
}

// The game's side of chunk streaming: no saving while the game forbids it.
class GameStreamingHooks : public grid::IChunkStreamingHooks
{
public:
    bool IsSavingDisabled() override;
};

class GameWorld
{
public:
    // Reads the saved world tree and simulation map when present.
    GameWorld(CellFactory* cells, uint32_t world_seed, ZEF::EntityManager* entities);
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // Moves the camera centre; ignored when not forced and the camera jumped (more than 256 cells, or
    // forced) earlier this frame. A changed rectangle streams the world around it.
    void SetCameraPos(const kuvo::math::CVector2<float>& centre, bool force);
    void MoveCameraBy(const kuvo::math::CVector2<float>& offset) { SetCameraPos(mCameraPos + offset, false); }
    kuvo::math::CVector2<float> GetCameraPos() const { return mCameraPos; }
    kuvo::math::CVector2<float> GetCameraCenter() const;
    bool HasCameraJumped() const { return mCameraJumped; }
    // The end of the frame: the jump freeze ends.
    void EndFrame() { mCameraJumped = false; }

    // One frame of the world: the cell world, then the sky light around the camera.
    void Update(float dt, int32_t frame);
    // The saved world files of the exit: every chunk, then tree, simulation map, pixel scenes.
    void SaveStreamFiles();

    grid::GridWorld& GetGridWorld() { return *mGridWorld; }
    grid::WorldTree& GetWorldTree() { return mWorldTree; }
    grid::WorldSim& GetWorldSim() { return *mWorldSim; }
    worldgen::BiomeTerrain& GetTerrain() { return *mTerrain; }
    float mCameraRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};

private:
    std::unique_ptr<worldgen::BiomeTerrain> mTerrain;
    std::unique_ptr<grid::GridWorld> mGridWorld;
    grid::WorldTree mWorldTree;
    std::unique_ptr<grid::WorldSim> mWorldSim;
    GameStreamingHooks mStreamingHooks;
    kuvo::math::CVector2<float> mCameraPos;
    bool mCameraJumped = false;
};

// The running game world, null outside a game.
GameWorld* GetGameWorld();
void SetGameWorld(GameWorld* world);
