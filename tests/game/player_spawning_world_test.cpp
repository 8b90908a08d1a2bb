// A player spawned into a generated world: the chunks east of the start are asked for with every player,
// new or brought back from its save, and the developer's return key takes the player out and brings the
// same one back.

#include "component_framework/component_buffer.h"
#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/event_manager.h"
#include "component_updators/world_props/entity_biome_materials.h"
#include "components/damage/damage_model_component.h"
#include "components/player/player_stats_component.h"
#include "components/status/wallet_component.h"
#include "components/wands/ability_component.h"
#include "components/world_props/world_state_component.h"
#include "debug/debug_settings.h"
#include "game/application/game_state/frame_steps.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/player/player_placement.h"
#include "game/application/saves/entity_saves.h"
#include "game/application/session/death_match.h"
#include "game/application/world/game_world.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/streaming/world_streaming.h"
#include "grid/world/grid_world.h"
#include "persistence/player_stats_entity.h"
#include "persistence/translations.h"
#include "procedural_utils/biome/biome_list.h"
#include "procedural_utils/biome/biome_terrain.h"
#include "support/log_capture.h"
#include "support/shipped_data_files.h"
#include "ui/game_log.h"
#include "zoru/fileio/disk_file_device.h"
#include "zoru/fileio/xml_file_io_vfs.h"
#include "zoru/image_file.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

class PlayerSpawningInAWorld : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        // The systems first, as a world load makes them: one made after a kind of component's first
        // buffer never hears of that buffer's components (the world state's, which takes a death's life).
        InitEntitySystem(true);
        mData = std::make_unique<ShippedDataFiles>("player_spawning_world");
        mEntities = GetGlobalEntityManager();
        mWorld = std::make_unique<GameWorld>(&mData->Cells(), 777u, mEntities);
        mWorld->BuildWorldTreeUnlessSaved();
        SetGameWorld(mWorld.get());
    }
    void TearDown() override
    {
        SetGameWorld(nullptr);
        mWorld.reset();
        mEntities->DestroyAllEntities();
        // The systems' own removals (a component that did its work when added) wait for the frame's end.
        ZEF::FlushDeferredComponentDeletes();
        mData.reset();
        LogCapture::TearDown();
    }

    // The chunks of the area from (512, -512) to (1024, 512), edges included, that are on their way or
    // loaded.
    int EastChunksAskedFor()
    {
        grid::GridWorld& grid = mWorld->GetGridWorld();
        const grid::PendingChunkJobs& pending = grid.GetThreadImpl()->GetChunkStreaming().pending;
        int count = 0;
        for (int32_t cy = -1; cy <= 1; ++cy) {
            for (int32_t cx = 1; cx <= 2; ++cx) {
                const bool loaded = grid.GetChunkMap()->HasChunk(cx * 512, cy * 512);
                count += pending.Contains(ChunkCoord(cx, cy)) || loaded ? 1 : 0;
            }
        }
        return count;
    }

    // The chunks the yard stands on, empty, as loaded.
    void LoadYardGround()
    {
        GridChunkMap* chunks = mWorld->GetGridWorld().GetChunkMap();
        for (int32_t cx = 0; cx <= 1; ++cx) {
            chunks->SetChunk(ChunkCoord(cx, -1), new GridChunk(512, 512));
        }
    }
    size_t Yards()
    {
        const std::vector<ZEF::Entity*>* yards = mEntities->GetEntitiesWithTag("yard");
        return yards ? yards->size() : 0u;
    }

    std::unique_ptr<ShippedDataFiles> mData;
    std::unique_ptr<GameWorld> mWorld;
    ZEF::EntityManager* mEntities = nullptr;
};

// A continued game brings back the yard's bodies that stood east of the start with their chunks' files:
// the chunks under them are asked for with the player, or they would fall through ground not loaded yet.
TEST_F(PlayerSpawningInAWorld, APlayerBroughtBackFromItsSaveAsksForTheChunksEastOfTheStart)
{
    ASSERT_EQ(EastChunksAskedFor(), 0);
    ZEF::Entity* saved = LoadEntity("data/entities/player.xml", mEntities, {210.0f, -130.0f});
    SavePlayer(saved, 0, mEntities);
    mEntities->DestroyEntity(saved);
    DeathMatch application;
    TakeLog();
    application.LoadPlayer(0, nullptr, false);
    ASSERT_NE(application.GetPlayers()[0], nullptr);
    EXPECT_NE(TakeLog().find("Loading player: ??SAV/player\n"), std::string::npos);
    EXPECT_EQ(EastChunksAskedFor(), 6);
}

TEST_F(PlayerSpawningInAWorld, ANewPlayerAsksForTheChunksEastOfTheStart)
{
    ASSERT_EQ(EastChunksAskedFor(), 0);
    DeathMatch application;
    application.LoadPlayer(0, nullptr, true);
    ASSERT_NE(application.GetPlayers()[0], nullptr);
    EXPECT_EQ(EastChunksAskedFor(), 6);
}

// A coop player who joins later is a new player too: the world keeps the one yard it made with the first.
TEST_F(PlayerSpawningInAWorld, ANewPlayerFindsTheWorldsOneYard)
{
    CreateWorldStateEntity(mEntities);
    LoadYardGround();
    mWorld->GetTerrain().GetPixelScenes().mBufferedPixelScenes.clear();
    DeathMatch application;
    application.LoadPlayer(0, nullptr, true);
    application.LoadPlayer(1, nullptr, true);
    ASSERT_EQ(application.GetPlayers().size(), 2u);
    EXPECT_NE(application.GetPlayers()[0], nullptr);
    EXPECT_NE(application.GetPlayers()[1], nullptr);
    EXPECT_EQ(Yards(), 1u);
}

// The yard waits for the ground it stands on: its chunks loaded, and no pixel scene over them still to be
// placed (the gantry's floor under the barrels). Made at once, as the new player came, its bodies fell
// through ground that was not loaded yet, or stood where a scene placed after them changed the ground.
// A second new player meanwhile does not make a second yard, nor does one after it came.
TEST_F(PlayerSpawningInAWorld, TheYardWaitsForItsChunksAndScenesAndComesOnceWithThem)
{
    ZEF::Entity* state_entity = CreateWorldStateEntity(mEntities);
    worldgen::PixelScene scene;
    scene.pos_x = 300;
    scene.pos_y = -200;
    scene.material_filename = "data/biome_impl/pixel_scenes/gantry.png";
    std::vector<worldgen::PixelScene>& pending = mWorld->GetTerrain().GetPixelScenes().mBufferedPixelScenes;
    pending.clear();
    mWorld->GetTerrain().GetPixelScenes().AddPixelScene(scene);
    ASSERT_EQ(pending.size(), 1u);
    DeathMatch application;
    application.LoadPlayer(0, nullptr, true);
    PlayerSlots& slots = application.GetPlayerSlots();
    slots.StepSpawnRequests();
    EXPECT_EQ(Yards(), 0u) << "made before its chunks were loaded";
    LoadYardGround();
    slots.StepSpawnRequests();
    EXPECT_EQ(Yards(), 0u) << "made before the scene over it was placed";
    EXPECT_TRUE(slots.IsYardWaiting());
    // A game saved now must know at its continue that the yard is still to come.
    const auto* state = mEntities->GetFirstComponent<WorldStateComponent>(state_entity);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->lua_globals.count("START_YARD_OWED"), 1u);
    application.LoadPlayer(1, nullptr, true);
    pending.clear();
    slots.StepSpawnRequests();
    EXPECT_EQ(Yards(), 1u);
    EXPECT_FALSE(slots.IsYardWaiting());
    EXPECT_EQ(state->lua_globals.count("START_YARD_OWED"), 0u);
    application.LoadPlayer(2, nullptr, true);
    slots.StepSpawnRequests();
    EXPECT_EQ(Yards(), 1u);
}

// A game saved while its yard still waited for its ground (quit in those frames) gets the yard at its
// continue; a continued world that never owed one (a yard made, or a state without the mark) gets none.
TEST_F(PlayerSpawningInAWorld, AContinueMakesTheYardTheSavedGameStillWaitedFor)
{
    ZEF::Entity* saved = LoadEntity("data/entities/player.xml", mEntities, {210.0f, -130.0f});
    SavePlayer(saved, 0, mEntities);
    mEntities->DestroyEntity(saved);
    ZEF::Entity* state_entity = CreateWorldStateEntity(mEntities);
    auto* state = mEntities->GetFirstComponent<WorldStateComponent>(state_entity);
    ASSERT_NE(state, nullptr);
    LoadYardGround();
    mWorld->GetTerrain().GetPixelScenes().mBufferedPixelScenes.clear();
    {
        DeathMatch application;
        application.LoadPlayer(0, nullptr, false);
        ASSERT_NE(application.GetPlayers()[0], nullptr);
        EXPECT_EQ(Yards(), 0u) << "a continue of a world that owed no yard";
    }
    state->lua_globals["START_YARD_OWED"] = "1";
    DeathMatch application;
    application.LoadPlayer(0, nullptr, false);
    EXPECT_EQ(Yards(), 1u);
    EXPECT_EQ(state->lua_globals.count("START_YARD_OWED"), 0u);
    EXPECT_EQ(state->lua_globals.count("START_YARD_MADE"), 1u);
}

// A test save's player comes at the place its name gives (x 190, y -130), which some worlds' hills cover:
// it is put on the ground in the open above, as a new player is, instead of starting buried in the hill
// and suffocating there. A hill with its top at row -160 over that place here.
TEST_F(PlayerSpawningInAWorld, ATestSavesPlayerInsideAHillIsPutOnTheHillsTop)
{
    LoadYardGround();
    mWorld->GetTerrain().GetPixelScenes().mBufferedPixelScenes.clear();
    grid::GridWorld& grid = mWorld->GetGridWorld();
    for (int32_t y = -160; y < 0; ++y) {
        for (int32_t x = 150; x < 230; ++x) {
            ASSERT_NE(grid.CreateCellByName(x, y, "rock", true), nullptr);
        }
    }
    PlayerFileOverride& chosen = GetGameGlobals().player_file_override;
    chosen.file = "data/entities/player.xml";
    chosen.position = kuvo::math::CVector2<float>(190.0f, -130.0f);
    DeathMatch application;
    application.LoadPlayer(0, nullptr, false);
    ZEF::Entity* player = application.GetPlayers()[0];
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(chosen.IsEmpty());
    InstallPlayerPlacement(application.GetPlayerSlots(), *mWorld);
    RunFrameStepHook(FrameStep::PlacePlayers, 1.0f / 60.0f);
    ReleasePlayerPlacement();
    // The placement asks the camera to jump to the player; no frame here takes that up.
    GetGameGlobals().camera_snap_requested = false;
    EXPECT_FLOAT_EQ(player->GetPosition().x, 190.0f);
    EXPECT_FLOAT_EQ(player->GetPosition().y, -165.0f);
}

// Nothing below the start in any of the three boxes: the player keeps its place's column and stands 5
// above it.
TEST_F(PlayerSpawningInAWorld, AStartWithNoGroundBelowPutsThePlayerFiveAboveIt)
{
    LoadYardGround();
    mWorld->GetTerrain().GetPixelScenes().mBufferedPixelScenes.clear();
    PlayerFileOverride& chosen = GetGameGlobals().player_file_override;
    chosen.file = "data/entities/player.xml";
    chosen.position = kuvo::math::CVector2<float>(300.5f, -300.0f);
    DeathMatch application;
    application.LoadPlayer(0, nullptr, false);
    ZEF::Entity* player = application.GetPlayers()[0];
    ASSERT_NE(player, nullptr);
    InstallPlayerPlacement(application.GetPlayerSlots(), *mWorld);
    RunFrameStepHook(FrameStep::PlacePlayers, 1.0f / 60.0f);
    ReleasePlayerPlacement();
    GetGameGlobals().camera_snap_requested = false;
    EXPECT_FLOAT_EQ(player->GetPosition().x, 300.5f);
    EXPECT_FLOAT_EQ(player->GetPosition().y, -305.0f);
    EXPECT_NE(TakeLog().find("Finding player pos: "), std::string::npos);
}

// The kept player is the one taken out, with what it carried and how it stood; the toggle gives the life
// that its death takes (the world state's system takes it).
TEST_F(PlayerSpawningInAWorld, TheReturnKeyTwiceBringsBackTheSamePlayerWithItsInventoryAndItsLives)
{
    ZEF::Entity* state = CreateWorldStateEntity(mEntities);
    state->AddChild(LoadEntity("data/global/player_stats.xml", mEntities, {0.0f, 0.0f}));
    ASSERT_NE(GetPlayerStatsEntity(*mEntities, 0), nullptr);
    const int lives = GetPlayerStatsEntity(*mEntities, 0)->lives;
    DeathMatch application;
    application.ListenToEntityEvents(GetGlobalEventManager());
    application.LoadPlayer(0, nullptr, true);
    ZEF::Entity* player = application.GetPlayers()[0];
    ASSERT_NE(player, nullptr);
    ZEF::Entity* quick = ZEF::FindChildEntityByName(player, "inventory_quick");
    ASSERT_NE(quick, nullptr);
    quick->AddChild(LoadEntity("data/entities/items/wand_homing.xml", mEntities, {0.0f, 0.0f}));
    mEntities->GetFirstComponent<WalletComponent>(player)->money = 77;
    mEntities->GetFirstComponent<DamageModelComponent>(player)->hp = 2.5f;

    TakeLog();
    GetDebugSettings()->mPostFxDisabled = false;
    application.ToggleDebugPlayerRemoval({600.0f, -300.0f});
    EXPECT_TRUE(GetDebugSettings()->mPostFxDisabled) << "the key switches the post-processing off";
    GetDebugSettings()->mPostFxDisabled = false;
    EXPECT_TRUE(player->IsKilled());
    EXPECT_EQ(GetPlayerStatsEntity(*mEntities, 0)->lives, lives + 1);
    mEntities->DestroyEntity(player);
    EXPECT_EQ(application.GetPlayers()[0], nullptr);
    EXPECT_EQ(GetPlayerStatsEntity(*mEntities, 0)->lives, lives);
    application.ToggleDebugPlayerRemoval({600.0f, -300.0f});
    const std::string log = TakeLog();
    EXPECT_EQ(log.find("Loading player"), std::string::npos) << log;
    EXPECT_FALSE(application.HasRunEnded());

    ZEF::Entity* back = application.GetPlayers()[0];
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->HasTag("player_unit"));
    EXPECT_EQ(mEntities->GetFirstComponent<WalletComponent>(back)->money, 77);
    EXPECT_FLOAT_EQ(mEntities->GetFirstComponent<DamageModelComponent>(back)->hp, 2.5f);
    ZEF::Entity* carried = ZEF::FindChildEntityByName(back, "inventory_quick");
    ASSERT_NE(carried, nullptr);
    std::vector<std::string> names;
    for (ZEF::Entity* item : carried->mChildren ? *carried->mChildren : std::vector<ZEF::Entity*>()) {
        const auto* ability = mEntities->GetFirstComponentIncludingDisabled<AbilityComponent>(item);
        names.push_back(ability ? ability->ui_name : "");
    }
    EXPECT_EQ(names, (std::vector<std::string>{"$item_wand_bolt", "$item_wand_bomb", "$item_wand_homing"}));
    application.ListenToEntityEvents(nullptr);
}

// A player back in coop is named in the game log by its place among the living players, its slot's: the
// first player back beside a second is player 1, the second back beside the first player 2.
TEST_F(PlayerSpawningInAWorld, APlayerBackInCoopIsNamedByItsSlot)
{
    GetTranslations() = TranslationTable{};
    GetTranslations().ReadCsvLines({"key,en,,", "log_coop_resurrected_player,Player $0 is back.,"}, true);
    GameLog log;
    GetGameGlobals().game_log = &log;
    DeathMatch application;
    application.ListenToEntityEvents(GetGlobalEventManager());
    application.LoadPlayer(0, nullptr, true);
    application.LoadPlayer(1, nullptr, true);
    GetGameGlobals().coop_respawn_count = 1;
    for (int slot : {0, 1}) {
        mEntities->DestroyEntity(application.GetPlayers()[static_cast<size_t>(slot)]);
        ASSERT_EQ(application.GetPlayers()[static_cast<size_t>(slot)], nullptr);
        application.LoadPlayer(slot, nullptr, true);
    }
    std::vector<std::string> lines;
    for (const GameLogLine& message : log.GetImportantMessages()) {
        lines.push_back(message.text);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"Player 1 is back.", "Player 2 is back."}));
    application.ListenToEntityEvents(nullptr);
    GetGameGlobals().game_log = nullptr;
    GetGameGlobals().coop_respawn_count = 0;
    GetTranslations() = TranslationTable{};
}

} // namespace
