// The player with starting items drawn at random: the shipped player, its quick inventory filled as it
// is made with a wand to fight with first, a second wand and a flask, each from its pool and, once the
// inventory starts, put away as carried items. The draw is the world's: the same seed gives the same
// kit, and the seeds do not all give one kit.

#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_updators/items/inventory2_system.h"
#include "components/items/inventory2_component.h"
#include "components/physics/physics_body_component.h"
#include "components/player/controls_component.h"
#include "game/application/game_state/game_globals.h"
#include "script_world_fixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

class RandomStartingItems : public ScriptWorldFixture
{
protected:
    // The names of the quick inventory's items of a new player in the world of the seed, in order.
    std::vector<std::string> Kit(uint32_t seed)
    {
        SetWorldSeed(seed);
        ZEF::EntityManager* entities = GetGlobalEntityManager();
        ZEF::Entity* player = LoadEntity("data/entities/player_rng_items.xml", entities, {210.0f, 130.0f});
        EXPECT_TRUE(player && player->HasTag("player_unit"));
        EXPECT_NE(entities->GetFirstComponent<ControlsComponent>(player), nullptr);
        EXPECT_NE(ZEF::FindChildEntityByName(player, "inventory_full"), nullptr);
        ZEF::Entity* quick = player ? ZEF::FindChildEntityByName(player, "inventory_quick") : nullptr;
        // The items come set for the world they were loaded in; the inventory's first turn puts them away.
        if (auto* inventory = player ? entities->GetFirstComponent<Inventory2Component>(player) : nullptr) {
            EquipItem(*entities, player, *inventory, false);
        }
        std::vector<std::string> names;
        for (ZEF::Entity* item :
             quick && quick->mChildren ? *quick->mChildren : std::vector<ZEF::Entity*>()) {
            names.push_back(item->mName);
            EXPECT_EQ(entities->GetFirstComponent<PhysicsBodyComponent>(item), nullptr)
                << item->mName << " lies loose instead of being carried";
        }
        entities->DestroyAllEntities();
        return names;
    }
};

TEST_F(RandomStartingItems, AFightingWandASecondWandAndAFlaskTheSameKitInTheSameWorld)
{
    const std::set<std::string> first{"wand_bolt", "wand_homing", "wand_level_1"};
    const std::set<std::string> second{"wand_bomb", "wand_teleport"};
    const std::set<std::string> flasks{"potion_water", "potion_healing", "potion_oil",
                                       "potion_teleportation"};
    std::set<std::vector<std::string>> kits;
    for (const uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 777u, 12345u}) {
        const std::vector<std::string> kit = Kit(seed);
        ASSERT_EQ(kit.size(), 3u) << "world " << seed;
        EXPECT_EQ(first.count(kit[0]), 1u) << kit[0];
        EXPECT_EQ(second.count(kit[1]), 1u) << kit[1];
        EXPECT_EQ(flasks.count(kit[2]), 1u) << kit[2];
        EXPECT_EQ(Kit(seed), kit) << "world " << seed << " gave another kit the second time";
        kits.insert(kit);
    }
    EXPECT_GE(kits.size(), 4u);
    const std::string log = TakeLog();
    EXPECT_EQ(log.find("Lua error"), std::string::npos) << log;
    EXPECT_EQ(log.find("Error - LuaManager"), std::string::npos) << log;
}

// A modder's pool that names a player file: the player's own quick inventory would draw players again,
// and the one who walks is stopped by those it carries. A stash takes items only: the player file is
// refused by name, and the new player carries no player.
TEST_F(RandomStartingItems, APoolThatNamesAPlayerPutsNoPlayerIntoTheInventory)
{
    std::filesystem::create_directories("data/pool_test");
    Write("data/pool_test/stash.lua", "LoadEntityToStash( \"data/entities/player_rng_items.xml\", GetUpdatedEntityID() )\n"
                                      "LoadEntityToStash( \"data/entities/items/goldnugget.xml\", GetUpdatedEntityID() )\n");
    Write("data/pool_test/stash.xml", "<Entity name=\"stash\"><LuaComponent script_source_file=\"data/pool_test/stash.lua\" "
                                      "execute_on_added=\"1\" execute_every_n_frame=\"-1\" remove_after_executed=\"1\" /></Entity>");
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* stash = LoadEntity("data/pool_test/stash.xml", entities, {210.0f, 130.0f});
    ASSERT_NE(stash, nullptr);
    ASSERT_NE(stash->mChildren, nullptr);
    ASSERT_EQ(stash->mChildren->size(), 1u);
    EXPECT_EQ(stash->mChildren->front()->mName, "goldnugget");
    EXPECT_NE(TakeLog().find("data/entities/player_rng_items.xml is a player, not an item"), std::string::npos);
    entities->DestroyAllEntities();
}

} // namespace
