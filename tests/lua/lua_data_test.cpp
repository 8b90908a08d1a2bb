// Our data's scripts: the perk list, the biome spawn scripts and the crate whose script answers its
// body changing.

#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/event_manager.h"
#include "components/world_props/world_state_component.h"
#include "gameplay_utils/game_text_hooks.h"
#include "lua/lua_perks.h"
#include "lua/lua_system.h"
#include "lua/spawn_script_host.h"
#include "support/data_set_root.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

using LuaData = LogCapture;

TEST_F(LuaData, ThePerkScriptRegistersItsPerks)
{
    const DataSetRoot root;
    const size_t before = GetPerkList().size();
    CollectPerks();
    ASSERT_EQ(GetPerkList().size(), before + 2);
    EXPECT_EQ(GetPerkList()[before].id, "PROTECTION_FIRE");
    EXPECT_EQ(GetPerkList()[before].title, "$perk_protection_fire");
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(LuaData, EveryBiomeSpawnScriptRunsAndDefinesInit)
{
    const DataSetRoot root;
    for (const char* file : {"data/scripts/biomes/hills.lua", "data/scripts/biomes/caverns.lua",
                             "data/scripts/biomes/ruins.lua"}) {
        SpawnScriptLuaManager state;
        EXPECT_TRUE(state.RunFile(file)) << file;
        EXPECT_TRUE(state.DefinesFunction("init")) << file;
        EXPECT_TRUE(state.DefinesFunction("spawn_small_enemies")) << file;
        EXPECT_TRUE(state.DefinesFunction("spawn_items")) << file;
    }
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(LuaData, TheCrateCountsItsBodyChangesAndMarksTheRunWhenDestroyed)
{
    const DataSetRoot root;
    std::vector<std::string> printed;
    GameTextHooks hooks;
    hooks.print = [&printed](const std::string& text) { printed.push_back(text); };
    hooks.print_important = [&printed](const std::string& title, const std::string& description) {
        printed.push_back(title + "|" + description);
    };
    SetGameTextHooks(std::move(hooks));
    InitEntitySystem(false);
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    LuaSystem system(GetGlobalEventManager(), entities);
    system.InitSelf();
    ZEF::Entity* world = entities->CreateEntity();
    entities->AddTag(world, "world_state");
    auto* state = new WorldStateComponent();
    entities->AddComponent(world, state, false);

    ZEF::Entity* crate = LoadEntity("data/entities/props/crate.xml", entities, {0.0f, 0.0f});
    ASSERT_NE(crate, nullptr);
    auto* script = entities->GetFirstComponent<LuaComponent>(crate);
    ASSERT_NE(script, nullptr);
    system.SetComponentBuffer(entities->GetComponentBuffer(GetComponentTypeId<LuaComponent>()));
    Message_PhysicsBodyModified modified;
    entities->SendMessage(crate, &modified);
    EXPECT_TRUE(state->flags.empty());
    Message_PhysicsBodyDestroyed destroyed;
    entities->SendMessage(crate, &destroyed);
    EXPECT_EQ(script->mPersistentValues.at("body_changes").integer, 2);
    EXPECT_EQ(state->flags, std::vector<std::string>{"crate_destroyed"});
    // The first crate of a run also shows the important message; later ones only the line.
    entities->SendMessage(crate, &destroyed);
    EXPECT_EQ(printed, (std::vector<std::string>{"$log_crate_broken",
                                                 "$log_crate_broken_first|$logdesc_crate_broken_first",
                                                 "$log_crate_broken"}));
    SetGameTextHooks({});
    entities->DestroyEntity(crate);
    entities->DestroyEntity(world);
}
