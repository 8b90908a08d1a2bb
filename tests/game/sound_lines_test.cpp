// What the game tells its sound of the world: the path-finding grid's line of sight, which stops at a
// node that is nearly all solid, the enclosure count of a still source (its nodes of liquid), and the
// world map's open-sky grid that the music's ambience samples.

#include "audio/audio_context.h"
#include "audio/music_director.h"
#include "component_framework/entity_manager.h"
#include "game/application/room_wiring/game_audio.h"
#include "game/application/world/game_world.h"
#include "grid/files/world_sim.h"
#include "grid/path_finding/path_finding_grid.h"
#include "grid/world/grid_world.h"
#include "shipped_game_world.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class SoundLinesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitEntitySystem(false);
        mGame = std::make_unique<ShippedGameWorld>();
        mWorld = mGame->world.get();
        SetGameWorld(mWorld);
        grid::PathFindingGrid& paths = mWorld->GetGridWorld().GetPathFindingGrid();
        if (!paths.FindChunk(0, 0)) {
            paths.InsertChunk(std::make_unique<grid::PathFindingNodeChunk>(0, 0));
        }
    }
    void TearDown() override
    {
        SetGameWorld(nullptr);
        mWorld = nullptr;
        mGame.reset();
    }
    // Marks the nodes of the column of pixels x .. x + 3 from y0 to y1 with the terrain bits.
    void Column(int32_t x, int32_t y0, int32_t y1, uint8_t bits)
    {
        grid::PathFindingGrid& paths = mWorld->GetGridWorld().GetPathFindingGrid();
        for (int32_t y = y0; y <= y1; y += grid::kPathNodeSize) {
            paths.GetNodeAt(x, y)->terrain_flags.store(bits);
        }
    }

    std::unique_ptr<ShippedGameWorld> mGame;
    GameWorld* mWorld = nullptr;
};

} // namespace

TEST_F(SoundLinesTest, ALineOfSightStopsAtANearlySolidNodeAndOffTheGrid)
{
    const std::unique_ptr<IAudioContext> sound = MakeGameAudioContext();
    const std::unique_ptr<IMusicWorld> music = MakeGameMusicWorld();
    EXPECT_TRUE(sound->IsLineClear(20, 100, 200, 100));
    Column(100, 60, 140, grid::kPathSolid);
    EXPECT_TRUE(sound->IsLineClear(20, 100, 200, 100)) << "a node with some solid cells lets sound by";
    Column(100, 60, 140, grid::kPathSolid | grid::kPathFull);
    EXPECT_FALSE(sound->IsLineClear(20, 100, 200, 100));
    EXPECT_FALSE(music->IsLineClear(20, 100, 200, 100));
    EXPECT_TRUE(sound->IsLineClear(20, 100, 90, 100));
    EXPECT_TRUE(music->IsLineClear(20, 100, 90, 100));
    EXPECT_FALSE(sound->IsLineClear(20, 100, 20, 900)) << "the end lies outside the loaded grid";
}

TEST_F(SoundLinesTest, AStillSourcesEnclosureCountsTheLiquidNodesOnTheWalk)
{
    const std::unique_ptr<IAudioContext> sound = MakeGameAudioContext();
    EXPECT_EQ(sound->CountBlockedNodes(20, 100, 200, 100), 0);
    Column(100, 60, 140, grid::kPathLiquid);
    Column(120, 60, 140, grid::kPathLiquid);
    Column(140, 60, 140, grid::kPathSolid | grid::kPathFull);
    EXPECT_EQ(sound->CountBlockedNodes(20, 100, 200, 100), 2) << "the walk goes on past solid ground";
}

TEST_F(SoundLinesTest, TheAmbienceSamplesTheOpenSkyGridAndNothingOutsideIt)
{
    const std::unique_ptr<IMusicWorld> music = MakeGameMusicWorld();
    // High above the world's ground, where nothing lies overhead.
    const float sky_y = -65000.0f;
    EXPECT_EQ(music->SampleCoarseMap(100.0f, sky_y), 0.0f) << "not yet refreshed";
    mWorld->GetWorldSim().mSkyLight.Refresh(mWorld->GetWorldTree(), 0.0f);
    EXPECT_EQ(music->SampleCoarseMap(100.0f, sky_y), 1.0f) << "no ground above: the open sky";
    EXPECT_EQ(music->SampleCoarseMap(100.0f, 1.0e7f), 0.0f);
    SetGameWorld(nullptr);
    EXPECT_EQ(music->SampleCoarseMap(100.0f, sky_y), 0.0f);
    EXPECT_TRUE(music->IsLineClear(20, 100, 20, 900)) << "without a world nothing blocks";
    SetGameWorld(mWorld);
}
