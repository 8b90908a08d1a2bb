// The spawn pass after a world load: without a gamepad slot 0 gets the player of the player file.

#include "component_framework/component_registry.h"
#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_updators/world_props/entity_biome_materials.h"
#include "components/player/character_data_component.h"
#include "components/player/character_platforming_component.h"
#include "components/player/controls_component.h"
#include "components/player/platform_shooter_player_component.h"
#include "components/player/player_collision_component.h"
#include "components/status/hotspot_component.h"
#include "components/status/wallet_component.h"
#include "game/application/game_state/command_line.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/player/ground_search.h"
#include "game/application/session/death_match.h"
#include "game/application/world/game_world.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/files/world_tree.h"
#include "persistence/magic_numbers.h"
#include "procedural_utils/biome/biome_list.h"
#include "procedural_utils/biome/biome_terrain.h"
#include "support/data_set_root.h"
#include "support/log_capture.h"
#include "support/shipped_start.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace {

// How far below (or, in a world whose hills rise over it, above) the start the ground may lie, in cells.
constexpr int32_t kMaxStartDrop = 32;

class SpawningApplication : public DeathMatch
{
public:
    using DeathMatch::RunFrameStep;
};

class PlayerSpawning : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        InitEntitySystem(false);
        mRoot = std::make_unique<DataSetRoot>();
    }
    void TearDown() override
    {
        GetGlobalEntityManager()->DestroyAllEntities();
        mRoot.reset();
        LogCapture::TearDown();
    }
    static int Count(const std::string& text, const std::string& line)
    {
        int count = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
            ++count;
        }
        return count;
    }

    std::unique_ptr<DataSetRoot> mRoot;
};

TEST_F(PlayerSpawning, WithoutAGamepadSlotZeroGetsTheTaggedPlayerTenFramesAfterTheLoad)
{
    SpawningApplication application;
    application.GetPlayers().resize(4, nullptr);
    application.SetWorldLoaded(true);
    application.RequestSpawnAfterLoad();
    TakeLog();
    for (int frame = 1; frame < 10; ++frame) {
        application.RunFrameStep(FrameStep::Spawning, 1.0f / 60.0f);
    }
    EXPECT_EQ(application.GetPlayers()[0], nullptr);
    application.RunFrameStep(FrameStep::Spawning, 1.0f / 60.0f);
    for (int frame = 0; frame < 30; ++frame) {
        application.RunFrameStep(FrameStep::Spawning, 1.0f / 60.0f);
    }
    const std::string log = TakeLog();
    EXPECT_EQ(Count(log, "SpawnPlayer, because no joystick is connected\n"), 1);
    EXPECT_EQ(Count(log, "SpawnPlayer, because joystick is connected\n"), 0);
    ZEF::Entity* player = application.GetPlayers()[0];
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->HasTag("player_unit"));
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    EXPECT_NE(entities->GetFirstComponent<ControlsComponent>(player), nullptr);
    EXPECT_NE(entities->GetFirstComponent<CharacterPlatformingComponent>(player), nullptr);
    EXPECT_NE(entities->GetFirstComponent<PlayerCollisionComponent>(player), nullptr);
    EXPECT_NE(entities->GetFirstComponent<PlatformShooterPlayerComponent>(player), nullptr);
    auto* data = entities->GetFirstComponent<CharacterDataComponent>(player);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->platforming_type, 2);
    EXPECT_TRUE(data->effect_hit_ground);
    for (const char* hotspot : {"crouch_sensor", "hand", "kick_pos", "shoot_pos"}) {
        EXPECT_NE(entities->GetFirstComponentWithTag<HotspotComponent>(player, hotspot), nullptr) << hotspot;
    }
    for (size_t slot = 1; slot < 4; ++slot) {
        EXPECT_EQ(application.GetPlayers()[slot], nullptr);
    }
}

// The developer's prepared player: the shipped boss-arena save in the ruins, at the start its name gives.
TEST_F(PlayerSpawning, TheFirstPlayerComesFromTheOverrideFileAtItsStartAndTheOverrideServesOnce)
{
    SpawningApplication application;
    PlayerFileOverride& chosen = GetGameGlobals().player_file_override;
    chosen.file = "_test_saves/02,ruins_hall,ruins_boss,1130,1130.xml";
    chosen.position = kuvo::math::CVector2<float>(1280.0f, 930.0f);
    TakeLog();
    application.LoadPlayer(0, nullptr, false);
    const std::string log = TakeLog();
    EXPECT_EQ(Count(log, "Loading player: ??SAV/player\n"), 1);
    EXPECT_EQ(Count(log, "Loading player (new)"), 0);
    ZEF::Entity* player = application.GetPlayers()[0];
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->HasTag("player_unit"));
    EXPECT_FLOAT_EQ(player->GetPosition().x, 1280.0f);
    EXPECT_FLOAT_EQ(player->GetPosition().y, 930.0f);
    auto* wallet = GetGlobalEntityManager()->GetFirstComponent<WalletComponent>(player);
    ASSERT_NE(wallet, nullptr);
    EXPECT_EQ(wallet->money, 120);
    EXPECT_TRUE(chosen.IsEmpty());
    EXPECT_TRUE(chosen.position.has_value()) << "the start stays for a later choice";
    chosen = PlayerFileOverride{};
}

// Every prepared player the developers ship loads as a player with its two inventories.
TEST_F(PlayerSpawning, EveryShippedTestSaveLoadsAsAPlayer)
{
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator("_test_saves")) {
        SpawningApplication application;
        GetGameGlobals().player_file_override.file = "_test_saves/" + entry.path().filename().string();
        TakeLog();
        application.LoadPlayer(0, nullptr, false);
        EXPECT_EQ(Count(TakeLog(), "Loading player (new)"), 0) << entry.path();
        ZEF::Entity* player = application.GetPlayers()[0];
        ASSERT_NE(player, nullptr) << entry.path();
        for (const char* inventory : {"inventory_quick", "inventory_full"}) {
            EXPECT_NE(ZEF::FindChildEntityByName(player, inventory), nullptr)
                << entry.path() << " " << inventory;
        }
        GetGlobalEntityManager()->DestroyAllEntities();
        ++files;
    }
    EXPECT_GT(files, 0);
    GetGameGlobals().player_file_override = PlayerFileOverride{};
}

// A file that holds no player must not leave the game without one: a new player starts at the start.
TEST_F(PlayerSpawning, AnOverrideFileWithoutAPlayerGivesANewPlayerAtItsStart)
{
    SpawningApplication application;
    PlayerFileOverride& chosen = GetGameGlobals().player_file_override;
    chosen.file = "data/entities/props/target_dummy.xml";
    chosen.position = kuvo::math::CVector2<float>(300.0f, -100.0f);
    TakeLog();
    application.LoadPlayer(0, nullptr, false);
    const std::string log = TakeLog();
    EXPECT_EQ(Count(log, "holds no player - a new player starts instead"), 1);
    EXPECT_EQ(Count(log, "Loading player (new): data/entities/player.xml"), 1);
    ZEF::Entity* player = application.GetPlayers()[0];
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->HasTag("player_unit"));
    EXPECT_FLOAT_EQ(player->GetPosition().x, 300.0f);
    EXPECT_TRUE(chosen.IsEmpty());
    chosen = PlayerFileOverride{};
}

// The coarse map moves the start only when the tunable asks: onto the highest non-empty area of the
// start's column, the x losing its fraction, 10 cells above the terrain's own surface about that area's
// top: out of a hill that rises over the area, or down to a surface inside it. Without a terrain, or with
// no surface within reach, 10 cells above the area's top; with the tunable off, or without a map, the
// design start stands.
TEST_F(PlayerSpawning, TheStartDropsOntoTheTerrainsSurfaceAtTheCoarseMapsGroundOnlyWhenTheTunableIsOn)
{
    const float saved_x = DESIGN_PLAYER_START_POS_X;
    const float saved_y = DESIGN_PLAYER_START_POS_Y;
    const bool saved_on = DESIGN_PLAYER_START_RAYCAST_COARSE_TO_GROUND;
    DESIGN_PLAYER_START_POS_X = 210.7f;
    DESIGN_PLAYER_START_POS_Y = -130.0f;
    grid::WorldTree tree;
    // Column 3 (x 192..255) of the chunk at x 0, y -512: empty above row 5 (y -192).
    tree.CreateChunk(grid::WorldTree::SlotAt(0, -512))->bytes[3 + 8 * 5] = 4;
    const auto surface_at = [](int32_t top) -> CellOccupied {
        return [top](int32_t /*x*/, int32_t y) { return y >= top; };
    };
    const CellOccupied none;
    const struct
    {
        bool on;
        const grid::WorldTree* tree;
        CellOccupied terrain;
        float x;
        float y;
    } cases[] = {{false, &tree, surface_at(-260), 210.7f, -130.0f},
                 {true, nullptr, surface_at(-260), 210.7f, -130.0f},
                 {true, &tree, none, 210.0f, -202.0f},
                 {true, &tree, surface_at(-260), 210.0f, -270.0f},
                 {true, &tree, surface_at(-150), 210.0f, -160.0f},
                 {true, &tree, surface_at(-192), 210.0f, -202.0f},
                 {true, &tree, surface_at(5000), 210.0f, -202.0f}};
    for (const auto& c : cases) {
        DESIGN_PLAYER_START_RAYCAST_COARSE_TO_GROUND = c.on;
        const kuvo::math::CVector2<float> start = ChoosePlayerStart(c.tree, c.terrain);
        EXPECT_FLOAT_EQ(start.x, c.x) << c.on << " " << c.y;
        EXPECT_FLOAT_EQ(start.y, c.y) << c.on << " " << c.y;
    }
    DESIGN_PLAYER_START_RAYCAST_COARSE_TO_GROUND = saved_on;
    DESIGN_PLAYER_START_POS_X = saved_x;
    DESIGN_PLAYER_START_POS_Y = saved_y;
}

// A new player's file: the one whose starting items are drawn when the tunable asks for them, or in a
// daily run when the daily tunable does.
TEST_F(PlayerSpawning, ANewPlayerHasRandomStartingItemsWhenATunableAsksForThem)
{
    const bool saved_random = DESIGN_RANDOM_STARTING_ITEMS;
    const bool saved_daily_random = DESIGN_DAILY_RANDOM_STARTING_ITEMS;
    DailyRunState& daily = GetDailyRunState();
    const bool saved_daily = daily.on;
    const std::string plain = "data/entities/player.xml";
    const std::string drawn = "data/entities/player_rng_items.xml";
    const struct
    {
        bool random;
        bool daily_run;
        bool daily_random;
        std::string file;
    } cases[] = {{false, false, true, plain},
                 {true, false, false, drawn},
                 {false, true, true, drawn},
                 {false, true, false, plain},
                 {true, true, false, drawn}};
    for (const auto& c : cases) {
        DESIGN_RANDOM_STARTING_ITEMS = c.random;
        DESIGN_DAILY_RANDOM_STARTING_ITEMS = c.daily_random;
        daily.on = c.daily_run;
        SpawningApplication application;
        TakeLog();
        application.LoadPlayer(0, nullptr, true);
        const std::string log = TakeLog();
        EXPECT_EQ(Count(log, "Loading player (new): " + c.file + "\n"), 1) << log;
        ZEF::Entity* player = application.GetPlayers()[0];
        ASSERT_NE(player, nullptr) << c.file;
        EXPECT_TRUE(player->HasTag("player_unit")) << c.file;
        GetGlobalEntityManager()->DestroyAllEntities();
    }
    DESIGN_RANDOM_STARTING_ITEMS = saved_random;
    DESIGN_DAILY_RANDOM_STARTING_ITEMS = saved_daily_random;
    daily.on = saved_daily;
}

TEST_F(PlayerSpawning, NoSpawnPassRunsWithoutAWorld)
{
    SpawningApplication application;
    TakeLog();
    for (int frame = 0; frame < 20; ++frame) {
        application.RunFrameStep(FrameStep::Spawning, 1.0f / 60.0f);
    }
    EXPECT_EQ(Count(TakeLog(), "SpawnPlayer"), 0);
}

// A new player is put on the ground below the data set's start: in every world (a new game draws its
// seed) it must stand in the open there, its box clear of the ground, and not far from the start. Some
// worlds' hills rise over the start: the search then begins in the open above them.
TEST_F(PlayerSpawning, ANewPlayerStandsInTheOpenOnTheGroundByTheStartOfEveryWorld)
{
    const ShippedStart shipped = ReadShippedStart();
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* player = LoadEntity("data/entities/player.xml", entities, {shipped.x, shipped.y});
    ASSERT_NE(player, nullptr);
    auto* data = entities->GetFirstComponent<CharacterDataComponent>(player);
    ASSERT_NE(data, nullptr);
    CellFactory cells;
    cells.LoadMaterials("data/materials.xml");
    grid::SetMaterialRegistry(&cells);
    InstallBiomeMaterialsReader();
    const auto x = static_cast<int32_t>(shipped.x);
    const auto y = static_cast<int32_t>(shipped.y);
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 12345u, 31337u, 2147483646u}) {
        GameWorld world(&cells, seed, entities);
        worldgen::BiomeTerrain& terrain = world.GetTerrain();
        const CellOccupied occupied = [&terrain](int32_t i, int32_t j) {
            return terrain.GetMaterialAt(i, j) != nullptr;
        };
        const int32_t open = OpenRowAbove(occupied, x, y, 2, 16, 512);
        const int32_t from = open < y - 5 ? open : y;
        const std::optional<int32_t> ground = FirstGroundRow(occupied, x, from, 8, 1024);
        ASSERT_TRUE(ground.has_value()) << "no ground below the start of world " << seed;
        EXPECT_LE(std::abs(*ground - y), kMaxStartDrop) << "the ground far from the start of world " << seed;
        const float feet = static_cast<float>(*ground) - 5.0f;
        int32_t inside = 0;
        // The head and the upper body in the open: the player breathes (its feet may stand a little
        // into a slope).
        for (auto j = static_cast<int32_t>(std::floor(feet + data->collision_aabb_min_y.value));
             j <= static_cast<int32_t>(std::floor(feet - 6.0f)); ++j) {
            for (auto i = static_cast<int32_t>(std::floor(shipped.x + data->collision_aabb_min_x.value));
                 i <= static_cast<int32_t>(std::floor(shipped.x + data->collision_aabb_max_x.value)); ++i) {
                inside += occupied(i, j) ? 1 : 0;
            }
        }
        EXPECT_EQ(inside, 0) << "cells at the placed player's head in world " << seed;
    }
    worldgen::SetBiomeMaterialsReader(nullptr);
    grid::SetMaterialRegistry(nullptr);
}

} // namespace
