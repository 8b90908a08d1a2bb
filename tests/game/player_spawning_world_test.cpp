// A player spawned into a generated world: the developer's return key takes the player out and brings the
// same one back.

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
#include "game/application/death_match.h"
#include "game/application/entity_saves.h"
#include "game/application/game_world.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/world/grid_world.h"
#include "persistence/player_stats_entity.h"
#include "procedural_utils/biome/biome_list.h"
#include "support/log_capture.h"
#include "support/shipped_data_files.h"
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
        mData = std::make_unique<ShippedDataFiles>("player_spawning_world");
        mEntities = GetGlobalEntityManager();
        mWorld = std::make_unique<GameWorld>(&mData->Cells(), 777u, mEntities);
        SetGameWorld(mWorld.get());
    }
    void TearDown() override
    {
        SetGameWorld(nullptr);
        mWorld.reset();
        mEntities->DestroyAllEntities();
        mData.reset();
        LogCapture::TearDown();
    }
    std::unique_ptr<ShippedDataFiles> mData;
    std::unique_ptr<GameWorld> mWorld;
    ZEF::EntityManager* mEntities = nullptr;
};

// The kept player is the one taken out, with what it carried and how it stood; the toggle gives the life
// that its death takes (the world state's system, made here as a world load makes it, takes it).
TEST_F(PlayerSpawningInAWorld, TheReturnKeyTwiceBringsBackTheSamePlayerWithItsInventoryAndItsLives)
{
    InitEntitySystem(true);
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
    application.ToggleDebugPlayerRemoval({600.0f, -300.0f});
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

} // namespace
