// Our data's scripts: the perk list, the biome spawn scripts, the crate whose script answers its body
// changing, the urn that seals its cards, the waystone's carved text, and the deck's actions with what
// the world needs to hand them out.

#include "component_framework/component_buffer.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/event_manager.h"
#include "component_updators/items/action_spawn_table.h"
#include "components/items/item_action_component.h"
#include "components/items/item_component.h"
#include "components/items/ui_info_component.h"
#include "components/sprites/sprite_component.h"
#include "components/world_props/world_state_component.h"
#include "gameplay_utils/hooks/game_text_hooks.h"
#include "gameplay_utils/tables/gun_action_table.h"
#include "lua/gun_system.h"
#include "lua/lua_manager.h"
#include "lua/lua_perks.h"
#include "lua/lua_system.h"
#include "lua/script_services.h"
#include "lua/spawn_script_host.h"
#include "persistence/translations.h"
#include "support/data_set_root.h"
#include "support/log_capture.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <lua.hpp>
#include <set>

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

// The ruins' urn is made, and each of its cards is made and set for the world before it goes into the
// urn; the urn's first frame seals them inside as carried cards, their pictures hidden and out of reach.
TEST_F(LuaData, TheUrnSealsItsCardsOnItsFirstFrame)
{
    const DataSetRoot root;
    InitEntitySystem(false);
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    LuaSystem system(GetGlobalEventManager(), entities);
    system.InitSelf();
    int32_t frame = 0;
    ScriptServices services;
    services.frame_number = [&frame]() { return frame; };
    SetScriptServices(std::move(services));
    GetActionSpawnTable().levels = {{}, {{"BOLT", -1, 0, 1, 1.0f, ""}}};
    GetActionSpawnTable().totals = {0.0f, 1.0f};
    LuaManager lua("urn");
    lua_State* state = lua.GetState();
    ASSERT_EQ(luaL_dostring(state, "return SpawnStash(0, 0, 1, 2)"), 0);
    ZEF::Entity* urn = entities->GetEntity(static_cast<int32_t>(lua_tointeger(state, -1)));
    ASSERT_NE(urn, nullptr);
    ASSERT_TRUE(urn->mChildren && urn->mChildren->size() == 2u);
    for (ZEF::Entity* card : *urn->mChildren) {
        EXPECT_NE(entities->GetFirstComponent<ItemComponent>(card), nullptr) << "made for the world";
    }
    system.SetComponentBuffer(entities->GetComponentBuffer(GetComponentTypeId<LuaComponent>()));
    ++frame;
    system.Update(1.0f / 60.0f);
    for (ZEF::Entity* card : *urn->mChildren) {
        EXPECT_EQ(entities->GetFirstComponent<ItemComponent>(card), nullptr) << "the card lies loose";
        EXPECT_EQ(entities->GetFirstComponent<SpriteComponent>(card), nullptr) << "the card shows";
        EXPECT_NE(entities->GetFirstComponent<ItemActionComponent>(card), nullptr)
            << "the card lost its action";
    }
    SetScriptServices({});
    ClearActionSpawnTable();
    entities->DestroyAllEntities();
    // The seal's script component went once it ran; the game deletes it at the frame's end.
    ZEF::FlushDeferredComponentDeletes();
}

// Every shipped action has its card picture, its name and description in the translations, and spawn
// levels with their weights in pairs; each is handed out at a depth the world deals cards at (chests, card
// spots, stashes and found wands use level 1 on the surface, level 2 below), and so is every kind of card,
// since a found wand's slot of a kind without a card at its level stays empty.
// The waystone's carved text is what the pointer shows over it: the name of its hover record.
TEST_F(LuaData, PointingAtTheWaystoneShowsTheTextCarvedOnIt)
{
    const DataSetRoot root;
    TranslationTable texts;
    texts.LoadTranslationCsv("data/translations/common.csv", true);
    InitEntitySystem(false);
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* stone = LoadEntity("data/entities/props/waystone.xml", entities, {0.0f, 0.0f});
    ASSERT_NE(stone, nullptr);
    const auto* info = entities->GetFirstComponent<UIInfoComponent>(stone);
    ASSERT_NE(info, nullptr);
    EXPECT_NE(texts.Translate(info->name).find("carved: here the hills end and the old roads begin"),
              std::string::npos)
        << texts.Translate(info->name);
    entities->DestroyEntity(stone);
}

// A flask's description, which its tooltip shows, says how it is drunk: sprayed at one's feet while
// crouching (a crouching player drinks only what lies before its feet), or with a right click in the
// inventory.
TEST_F(LuaData, EveryShippedFlaskSaysHowToDrinkIt)
{
    const DataSetRoot root;
    TranslationTable texts;
    texts.LoadTranslationCsv("data/translations/common.csv", true);
    InitEntitySystem(false);
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    int flasks = 0;
    for (const auto& file : std::filesystem::directory_iterator("data/entities/items")) {
        const std::string name = file.path().filename().string();
        if (!name.starts_with("potion") || file.path().extension() != ".xml") {
            continue;
        }
        ZEF::Entity* flask = LoadEntity("data/entities/items/" + name, entities, {0.0f, 0.0f});
        ASSERT_NE(flask, nullptr) << name;
        const auto* item = entities->GetFirstComponentIncludingDisabled<ItemComponent>(flask);
        ASSERT_NE(item, nullptr) << name;
        const std::string text = texts.Translate(item->ui_description);
        EXPECT_NE(text.find("crouched (hold S), at your feet to drink"), std::string::npos)
            << name << ": " << text;
        EXPECT_NE(text.find("Right-click it in the inventory"), std::string::npos) << name << ": " << text;
        entities->DestroyEntity(flask);
        flasks += 1;
    }
    EXPECT_GT(flasks, 1);
}

TEST_F(LuaData, EveryActionHasItsPictureTextsAndADepthThatHandsItOut)
{
    const DataSetRoot root;
    TranslationTable texts;
    texts.LoadTranslationCsv("data/translations/common.csv", true);
    InstallGunActionCollector();
    ResetGunActionTable();
    ClearActionSpawnTable();
    const std::vector<ConfigGunActionInfo> actions = GetGunActionInfos();
    BuildActionSpawnTable();
    constexpr int32_t kDealtLevels[] = {1, 2};
    std::set<std::string> dealt;
    std::set<std::pair<int32_t, int32_t>> kinds_dealt;
    for (const int32_t level : kDealtLevels) {
        for (const ActionSpawnEntry& entry : GetActionSpawnTable().levels.at(level)) {
            if (entry.weight > 0.0f) {
                dealt.insert(entry.action_id);
                kinds_dealt.insert({level, entry.action_type});
            }
        }
    }
    ASSERT_FALSE(actions.empty());
    for (const ConfigGunActionInfo& action : actions) {
        const std::string& id = action.action_id;
        EXPECT_TRUE(std::filesystem::is_regular_file(action.action_sprite_filename))
            << id << ": no picture " << action.action_sprite_filename;
        EXPECT_NE(texts.Translate(action.action_name), "") << id << ": no text for " << action.action_name;
        EXPECT_NE(texts.Translate(action.action_description), "")
            << id << ": no text for " << action.action_description;
        const auto count = [](const std::string& list) {
            return std::count(list.begin(), list.end(), ',') + 1;
        };
        EXPECT_FALSE(action.action_spawn_level.empty()) << id;
        EXPECT_EQ(count(action.action_spawn_level), count(action.action_spawn_probability)) << id;
        EXPECT_EQ(dealt.count(id), 1U) << id << " is dealt at no level of the world";
    }
    for (const int32_t level : kDealtLevels) {
        for (int32_t kind = 0; !GetGunActionTypeName(kind).empty(); ++kind) {
            EXPECT_EQ(kinds_dealt.count({level, kind}), 1U)
                << "no card of kind " << kind << " at level " << level;
        }
    }
    EXPECT_EQ(TakeLog(), "");
    ClearActionSpawnTable();
    SetGunActionCollector(nullptr);
    ResetGunActionTable();
}
