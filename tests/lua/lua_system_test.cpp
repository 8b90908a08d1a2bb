// The script component system: schedules, the three kinds of state, the bookkeeping of runs, the
// callbacks of messages, and the values a component's scripts keep.

#include "component_framework/component_buffer.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_framework/update_loop.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_updators/items/item_registry.h"
#include "components/items/item_action_component.h"
#include "components/items/item_component.h"
#include "components/world_props/world_state_component.h"
#include "lua/lua_system.h"
#include "lua/script_sandbox.h"
#include "lua/script_update_context.h"
#include "lua_test_fixture.h"
#include "support/test_paths.h"
#include "reflection/serializer.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace {

using ZEF::Entity;

// Gives each test its own entity manager and script system, joined through the global event
// manager, and lets it step frames by hand. Tests of functions that look entities up globally use
// the global manager instead.
class LuaSystemTest : public LuaTest
{
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        InitEntitySystem(false);
        mEntities = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
        mSystem = std::make_unique<LuaSystem>(GetGlobalEventManager(), mEntities.get());
        mSystem->InitSelf();
    }
    void TearDown() override
    {
        // Destroying entities can still run scripts marked execute_on_removed, so this comes
        // first, while the system lives. The removed components are deleted next, and the system
        // goes before the manager it points to.
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        mSystem.reset();
        mEntities.reset();
        LuaTest::TearDown();
    }
    // A new entity with a script component set up by `set`, added with its event.
    template <typename Set> LuaComponent* AddScript(Entity*& entity, Set set)
    {
        // A null entity is created and handed back through the reference. Passing the same
        // variable again adds another script to that entity.
        if (!entity) {
            entity = mEntities->CreateEntity();
        }
        auto* component = new LuaComponent();
        set(*component);
        // Adding the component sends the event that runs an execute_on_added script at once, so
        // its fields must be filled in by now.
        mEntities->AddComponent(entity, component, true);
        mSystem->SetComponentBuffer(mEntities->GetComponentBuffer(GetComponentTypeId<LuaComponent>()));
        return component;
    }
    // One frame: the clock advances, then the system's pass; removed components are deleted after it,
    // as the system manager does.
    void Frame()
    {
        // The clock moves before the update, so a test that sets mFrame to 10 sees its first run
        // in frame 11.
        ++mFrame;
        mSystem->Update(1.0f / 60.0f);
        ZEF::FlushDeferredComponentDeletes();
    }
    std::string Printed() { return TakeLog(); }

    std::unique_ptr<ZEF::EntityManager> mEntities;
    std::unique_ptr<LuaSystem> mSystem;
};

} // namespace

// Checks that a count of 3 gives three runs in a row and then takes the component away, and that
// coroutines lift this limit.
TEST_F(LuaSystemTest, ExecuteTimesRunsOnConsecutiveFramesThenRemovesTheComponent)
{
    Write("data/scripts/count.lua", "print('run', GetUpdatedEntityID())");
    mFrame = 10;
    Entity* entity = nullptr;
    AddScript(entity, [](LuaComponent& c) {
        c.script_source_file = "data/scripts/count.lua";
        c.execute_times = 3;
    });
    const std::string line = "LUA: run\t" + std::to_string(entity->mId) + "\t\n";
    TakeLog();
    std::string printed;
    for (int i = 0; i < 5; ++i) {
        Frame();
        // The frame number is added even when nothing was printed, so the text shows in which
        // frames the script ran.
        printed += std::to_string(mFrame) + ":" + Printed();
    }
    // Runs fall in frames 11, 12 and 13. Frames 14 and 15 leave only their numbers.
    EXPECT_EQ(printed, "11:" + line + "12:" + line + "13:" + line + "14:15:");
    // Disabled components are included in the search, so null means that the component is gone and
    // not merely switched off.
    EXPECT_EQ(mEntities->GetFirstComponentIncludingDisabled<LuaComponent>(entity), nullptr);

    // With coroutines the count never removes it.
    Entity* kept = nullptr;
    Write("data/scripts/co.lua", "function wake_up_waiting_threads() end");
    LuaComponent* coroutines = AddScript(kept, [](LuaComponent& c) {
        c.script_source_file = "data/scripts/co.lua";
        c.execute_times = 1;
        c.enable_coroutines = true;
    });
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    EXPECT_EQ(mEntities->GetFirstComponentIncludingDisabled<LuaComponent>(kept), coroutines);
    // The runs are still counted, past the execute_times of 1.
    EXPECT_EQ(coroutines->mTimesExecuted, 3);
}

TEST_F(LuaSystemTest, SharedStatesShareGlobalsAndOwnStatesDoNot)
{
    // A global left by an earlier run in the same state raises the number, so each printed value
    // tells how many runs that state has seen.
    Write("data/scripts/shared.lua", "counter = (counter or 0) + 1 print(counter)");
    Entity* a = nullptr;
    Entity* b = nullptr;
    Entity* own = nullptr;
    Entity* fresh = nullptr;
    AddScript(a, [](LuaComponent& c) { c.script_source_file = "data/scripts/shared.lua"; });
    AddScript(b, [](LuaComponent& c) { c.script_source_file = "data/scripts/shared.lua"; });
    LuaComponent* own_script = AddScript(own, [](LuaComponent& c) {
        c.script_source_file = "data/scripts/shared.lua";
        c.vm_type = LUA_VM_TYPE::ONE_PER_COMPONENT_INSTANCE;
    });
    AddScript(fresh, [](LuaComponent& c) {
        c.script_source_file = "data/scripts/shared.lua";
        c.vm_type = LUA_VM_TYPE::CREATE_NEW_EVERY_EXECUTION;
    });
    TakeLog();
    Frame();
    Frame();
    // Frame 1: shared 1, 2; own 1; fresh 1. Frame 2: shared 3, 4; own 2; fresh 1.
    EXPECT_EQ(Printed(), "LUA: 1\t\nLUA: 2\t\nLUA: 1\t\nLUA: 1\t\nLUA: 3\t\nLUA: 4\t\nLUA: 2\t\nLUA: 1\t\n");
    ASSERT_NE(own_script->mLuaManager, nullptr);
    // The pointer is kept only as a key for the lookup after removal, when the state behind it is
    // closed.
    lua_State* own_state = own_script->mLuaManager->GetState();
    mEntities->RemoveComponent(own, own_script);
    EXPECT_EQ(LuaManager::FindByState(own_state), nullptr); // the component's state went with it
}

TEST_F(LuaSystemTest, OnDestructionOnlyEnabledComponentsWithExecuteOnRemovedRun)
{
    Write("data/scripts/removed.lua", "print('removed', GetUpdatedEntityID())");
    Entity* entity = nullptr;
    auto set = [](bool on_removed, bool enabled) {
        // The flags are captured by value, because the returned function is used after the call
        // that made it has ended.
        return [=](LuaComponent& c) {
            c.script_source_file = "data/scripts/removed.lua";
            c.execute_every_n_frame = -1;
            c.execute_on_removed = on_removed;
            c.SetEnabledRaw(enabled);
        };
    };
    AddScript(entity, set(true, true));
    AddScript(entity, set(false, true));
    AddScript(entity, set(true, false));
    Frame();
    // The id is read now, as the entity must not be touched once it has been destroyed.
    const int32_t id = entity->mId;
    TakeLog();
    mEntities->DestroyEntity(entity);
    // Of the three components only the first prints: the second lacks the flag and the third is
    // disabled.
    EXPECT_EQ(Printed(), "LUA: removed\t" + std::to_string(id) + "\t\n");
}

TEST_F(LuaSystemTest, ValuesBelongToTheRunningComponentAndAreNotSaved)
{
    // x starts from its default 1.5 and gains 1 a run, giving 2.5 and then 3.5. Reading n with the
    // default 5 also stores it, so the second read gives 5 although its own default is 9.
    Write("data/scripts/values.lua",
          "SetValueNumber('x', GetValueNumber('x', 1.5) + 1) "
          "print(GetValueInteger('n', 5), GetValueInteger('n', 9), GetUpdatedComponentID())");
    Entity* entity = nullptr;
    LuaComponent* first =
        AddScript(entity, [](LuaComponent& c) { c.script_source_file = "data/scripts/values.lua"; });
    LuaComponent* second =
        AddScript(entity, [](LuaComponent& c) { c.script_source_file = "data/scripts/values.lua"; });
    TakeLog();
    Frame();
    Frame();
    // Both components reach 3.5 after two frames. With one store between them the four runs would
    // have taken x to 5.5.
    EXPECT_EQ(first->mPersistentValues["x"].number, 3.5);
    EXPECT_EQ(second->mPersistentValues["x"].number, 3.5);
    EXPECT_EQ(Printed(), "LUA: 5\t5\t" + std::to_string(GetComponentId(first)) + "\t\nLUA: 5\t5\t" +
                             std::to_string(GetComponentId(second)) + "\t\n" + "LUA: 5\t5\t" +
                             std::to_string(GetComponentId(first)) + "\t\nLUA: 5\t5\t" +
                             std::to_string(GetComponentId(second)) + "\t\n");
    // After the pass no component counts as running, so a late call cannot write into the values
    // of the last one.
    EXPECT_EQ(GetUpdatedComponentId(), 0u);
    EXPECT_EQ(GetUpdatedValueStore(), nullptr);

    // Saves the component and loads it into a new one. The script path survives, and the kept
    // values stay behind.
    network_utils::CSerialSaver saver;
    first->Serialize(&saver);
    LuaComponent loaded;
    network_utils::CSerialLoader loader(saver.mBuffer);
    loaded.Serialize(&loader);
    EXPECT_EQ(loaded.script_source_file, "data/scripts/values.lua");
    EXPECT_TRUE(loaded.mPersistentValues.empty());

    // Outside a script component there is no store.
    LuaManager outside("outside");
    TakeLog();
    // The call is reported without a Lua error and gives nothing, not even the default 1.
    EXPECT_TRUE(Run(outside, "r = GetValueNumber('x', 1)"));
    EXPECT_EQ(TakeLog(), "LUA Error in (): GetValueNumber() called outside LuaComponent context\n");
    EXPECT_EQ(Global(outside, "r"), "");
}

TEST_F(LuaSystemTest, ValueCellsShareTheirBytesAcrossKinds)
{
    // The true stored in b reads as the integer 1, and the 7 stored in i reads as true. Reading a
    // value as another kind leaves it alone, so i still holds 7 afterwards.
    Write("data/scripts/kinds.lua", "SetValueBool('b', true) SetValueInteger('i', 7) "
                                    "print(GetValueInteger('b', 0), tostring(GetValueBool('i', false)))");
    Entity* entity = nullptr;
    LuaComponent* script =
        AddScript(entity, [](LuaComponent& c) { c.script_source_file = "data/scripts/kinds.lua"; });
    TakeLog();
    Frame();
    EXPECT_EQ(Printed(), "LUA: 1\ttrue\t\n");
    EXPECT_EQ(script->mPersistentValues["i"].integer, 7);
}

TEST_F(LuaSystemTest, CallbacksRunInTheSharedStateOfTheirFileAndCountAsRuns)
{
    // The boolean goes through tostring because print takes only strings and numbers and would
    // report it.
    Write("data/scripts/death.lua",
          "function death(bits, message, who, drop) print('death', bits, message, who, "
          "tostring(drop), GetUpdatedEntityID()) end");
    Entity* entity = nullptr;
    auto set = [](LuaComponent& c) {
        c.script_death = "data/scripts/death.lua";
        c.execute_times = 1;
    };
    // Both components sit on the same entity, so one message has to call each of them, although
    // each is removed after its own run.
    AddScript(entity, set);
    AddScript(entity, set);
    Message_Death death;
    death.damage_type_bit_field = 4;
    death.damage_message = "fell";
    death.entity_thats_responsible = 9;
    death.drop_items = false;
    TakeLog();
    mEntities->SendMessage(entity, &death);
    const std::string line = "LUA: death\t4\tfell\t9\tfalse\t" + std::to_string(entity->mId) + "\t\n";
    EXPECT_EQ(Printed(), line + line);
    // execute_times 1: the first callback used each component up.
    EXPECT_EQ(mEntities->GetFirstComponentIncludingDisabled<LuaComponent>(entity), nullptr);
}

TEST_F(LuaSystemTest, CallbackErrorsAreContainedAndConditionsHold)
{
    // The file has no item_picked_up function; the message for another item must be dropped before
    // any call is tried.
    Write("data/scripts/cb.lua",
          "function damage_received() error('hurt') end function shot(id) print('shot', id) end");
    Entity* entity = nullptr;
    LuaComponent* script = AddScript(entity, [](LuaComponent& c) {
        c.script_damage_received = "data/scripts/cb.lua";
        c.script_shot = "data/scripts/cb.lua";
        c.script_item_picked_up = "data/scripts/cb.lua";
    });
    // A marker for the value that was there before: the callback sets its own entity for the run
    // and must put 77 back even when the script fails.
    gUpdatedEntityID = 77;
    Message_DamageReceived damage;
    TakeLog();
    mEntities->SendMessage(entity, &damage);
    EXPECT_EQ(Printed(), "Lua (LuaComponent callback) error at 'data/scripts/cb.lua': [string "
                         "\"data/scripts/cb.lua\"]:1: hurt - trying to call function damage_received\n");
    EXPECT_EQ(gUpdatedEntityID, 77);
    EXPECT_EQ(GetUpdatedComponentId(), 0u);
    // A callback that raised an error still counts as a run.
    EXPECT_EQ(script->mTimesExecuted, 1);

    Message_Shot shot; // no projectile: 0
    mEntities->SendMessage(entity, &shot);
    EXPECT_EQ(Printed(), "LUA: shot\t0\t\n");

    // Picked up by someone else: the item's callback is not ours to run.
    Message_ItemPickUp pickup;
    // An id one above the entity's own is enough to make this another item's message.
    pickup.entity_item = static_cast<unsigned int>(entity->mId) + 1;
    mEntities->SendMessage(entity, &pickup);
    EXPECT_EQ(script->mTimesExecuted, 2);

    // A dying entity hears no more damage.
    entity->mKillState = 1;
    mEntities->SendMessage(entity, &damage);
    EXPECT_EQ(script->mTimesExecuted, 2);
    entity->mKillState = 0;
}

TEST_F(LuaSystemTest, ScriptPathsOutsideTheDataFolderAreRefused)
{
    // The file does exist, so its missing output comes from the refusal. The path given below
    // begins with data/ and leaves the folder only through the "..", so looking at the beginning
    // alone would let it through.
    Write("secret.lua", "print('secret')");
    Entity* entity = nullptr;
    LuaComponent* script = AddScript(entity, [](LuaComponent& c) {
        c.script_source_file = "data/../secret.lua";
        c.execute_on_added = true;
    });
    // The script was due as soon as the component was added, so AddScript has already tried to run
    // it and the refusal is in the log.
    const std::string log = TakeLog();
    EXPECT_EQ(log.find("LUA: secret"), std::string::npos);
    EXPECT_NE(log.find("script path refused"), std::string::npos);
    EXPECT_EQ(script->mTimesExecuted, 1); // the run still counts

    // Pointer members take no text.
    auto* manager = new LuaManager("own");
    script->mLuaManager = manager;
    // Were the text taken as a pointer value, the component would later use an address made from
    // it. The member must keep the manager it had.
    script->SetValue("mLuaManager", kuvo::CAnyValue(std::string("12345")));
    EXPECT_EQ(script->mLuaManager, manager);
    // The component takes its manager with it when it goes, so the pointer is cleared before the
    // manager is deleted here, or it would be freed twice.
    script->mLuaManager = nullptr;
    delete manager;
}

TEST_F(LuaSystemTest, RunFlagsAndGlobalsLiveInTheWorldState)
{
    // The script functions find the world state through the global manager by its tag, so the
    // entity is made there and not in the fixture's own manager.
    Entity* world = GetGlobalEntityManager()->CreateEntity();
    GetGlobalEntityManager()->AddTag(world, "world_state");
    auto* state = new WorldStateComponent();
    GetGlobalEntityManager()->AddComponent(world, state, false);
    LuaManager manager("test");
    // The flags go in as a, b, c, and the second a adds nothing. Removing a moves the last one, c,
    // into its place, which leaves c, b. The number 3 is stored as the text "3", and a key that
    // was never set gives the default.
    ASSERT_TRUE(Run(manager,
                    "GameAddFlagRun('a') GameAddFlagRun('b') GameAddFlagRun('c') GameAddFlagRun('a') "
                    "GameRemoveFlagRun('a') GlobalsSetValue('k', 3) v = GlobalsGetValue('k') "
                    "d = GlobalsGetValue('none', 'dflt') h = tostring(GameHasFlagRun('b'))"));
    EXPECT_EQ(state->flags, (std::vector<std::string>{"c", "b"}));
    EXPECT_EQ(state->lua_globals.at("k"), "3");
    EXPECT_EQ(Global(manager, "v"), "3");
    EXPECT_EQ(Global(manager, "d"), "dflt");
    EXPECT_EQ(Global(manager, "h"), "true");
    GetGlobalEntityManager()->DestroyEntity(world);
    // With the world state gone, reading gives an empty text and writing does nothing, and neither
    // stops the script.
    ASSERT_TRUE(Run(manager, "e = GlobalsGetValue('k') GlobalsSetValue('k', 1)"));
    EXPECT_EQ(Global(manager, "e"), "");
}

TEST_F(LuaSystemTest, TunablesStatisticsAndPersistentFlagsGoThroughTheGameServices)
{
    // This set plays the part of the saved flags. insert reports true only when the key is new,
    // and the script gets that answer back from AddFlagPersistent.
    std::set<std::string> flags;
    ScriptServices& services = GetScriptServices();
    services.magic_number_text = [](const std::string& name) {
        return name == "KNOWN" ? std::string("2.5") : "";
    };
    services.add_flag_persistent = [&](const std::string& key) { return flags.insert(key).second; };
    services.has_flag_persistent = [&](const std::string& key) { return flags.count(key) != 0; };
    services.remove_flag_persistent = [&](const std::string& key) { flags.erase(key); };
    LuaManager manager("test");
    // The first add gives true and the second false, as the flag is there by then. After the
    // removal the flag is no longer found. An unknown tunable reads as empty text.
    ASSERT_TRUE(Run(manager, "a = MagicNumbersGetValue('KNOWN') b = MagicNumbersGetValue('OTHER') "
                             "f1 = tostring(AddFlagPersistent('k')) f2 = tostring(AddFlagPersistent('k')) "
                             "RemoveFlagPersistent('k') f3 = tostring(HasFlagPersistent('k'))"));
    EXPECT_EQ(Global(manager, "a"), "2.5");
    EXPECT_EQ(Global(manager, "b"), "");
    EXPECT_EQ(Global(manager, "f1"), "true");
    EXPECT_EQ(Global(manager, "f2"), "false");
    EXPECT_EQ(Global(manager, "f3"), "false");
}

TEST_F(LuaSystemTest, ComponentIdsAreNeverReusedAndARemovedComponentNoLongerResolves)
{
    Entity* entity = nullptr;
    LuaComponent* first = AddScript(entity, [](LuaComponent&) {});
    LuaComponent* second = AddScript(entity, [](LuaComponent&) {});
    // Asking again must give the same number, and 0 is kept for "no component".
    const uint32_t id = GetComponentId(first);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(GetComponentId(first), id);
    EXPECT_EQ(FindComponentById(id), first);
    EXPECT_GT(GetComponentId(second), id);
    mEntities->RemoveComponent(entity, first);
    // Looking up an id that is no longer in use gives null, so whoever holds an id must check the
    // result and cannot assume the component lives.
    EXPECT_EQ(FindComponentById(id), nullptr);
    EXPECT_EQ(FindComponentById(0), nullptr);
    EXPECT_EQ(FindComponentById(GetComponentId(second)), second);
}

TEST_F(LuaSystemTest, RunErrorsOfMainScriptsAreLoggedAndTheContextIsRestored)
{
    Write("data/scripts/fails.lua", "error('main failed')");
    Entity* entity = nullptr;
    LuaComponent* shared =
        AddScript(entity, [](LuaComponent& c) { c.script_source_file = "data/scripts/fails.lua"; });
    // Another marker for the outer context, which has to be back in place after the failed run.
    gUpdatedEntityID = 5;
    TakeLog();
    // Runs the script directly, without a frame or a schedule, so exactly one run is logged. The
    // error names ____cached_func because the main script is called as a function under that name.
    mSystem->Execute(entity, shared, mEntities.get());
    EXPECT_EQ(TakeLog(),
              "Lua (LuaComponent) error at 'data/scripts/fails.lua': [string \"data/scripts/fails.lua\"]:1: "
              "main failed - trying to call function ____cached_func\n");
    EXPECT_EQ(gUpdatedEntityID, 5);
    EXPECT_EQ(GetUpdatedComponentId(), 0u);
    EXPECT_EQ(shared->mTimesExecuted, 1);
    // The state is shared with other components of this file, so an error must not leave values on
    // its stack.
    EXPECT_EQ(lua_gettop(mSystem->GetCachedScript("data/scripts/fails.lua", true)->GetState()), 0);
}

TEST_F(LuaSystemTest, AnEditedSharedScriptIsReloadedWithinASecondOfFrames)
{
    const std::string file =
        Write("data/scripts/edited.lua", "counter = (counter or 0) + 1 print('old', counter)");
    Entity* entity = nullptr;
    AddScript(entity, [&file](LuaComponent& c) { c.script_source_file = file; });
    TakeLog();
    Frame();
    EXPECT_EQ(Printed(), "LUA: old\t1\t\n");
    Write(file, "counter = (counter or 0) + 1 print('new', counter)");
    // Two writes so close together could carry the same time stamp. Moving it two seconds on makes
    // the change certain to be seen.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(2));
    // One frame has passed and these make 31, still within the first second at 60 frames a second.
    // The next 40 bring it to 71, past the check.
    for (int i = 0; i < 30; ++i) { // the watcher checks once a second of frames
        Frame();
    }
    // Reading the log here also empties it, so the text below covers only the last 40 frames.
    EXPECT_EQ(Printed().find("new"), std::string::npos);
    for (int i = 0; i < 40; ++i) {
        Frame();
    }
    // The state started afresh: the new file's counter begins again.
    const std::string printed = Printed();
    EXPECT_NE(printed.find("LUA: new\t1\t\nLUA: new\t2\t\n"), std::string::npos);
    // The first "new" line must be the one with 1. A new chunk run in the old state would have
    // gone on from the old count.
    EXPECT_EQ(printed.find("LUA: new\t1\t\n"), printed.find("LUA: new"));
}

TEST_F(LuaSystemTest, AScriptRunningPastItsLimitTwiceIsDisabledWithOneLineAndTheRestRunsOn)
{
    // A short limit keeps the endless loop cheap: each kind of state waits it out twice, about a
    // tenth of a second in all.
    SetScriptCallTimeLimit(0.05);
    Write("data/scripts/stuck.lua", "while true do end");
    Write("data/scripts/fine.lua", "runs = (runs or 0) + 1");
    const LUA_VM_TYPE::Enum kinds[] = {LUA_VM_TYPE::SHARED_BY_MANY_COMPONENTS,
                                       LUA_VM_TYPE::ONE_PER_COMPONENT_INSTANCE,
                                       LUA_VM_TYPE::CREATE_NEW_EVERY_EXECUTION};
    for (const LUA_VM_TYPE::Enum kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        // The file was disabled by the previous kind's runs. Telling the system that it changed
        // lifts that, so each kind counts its two overruns from the start.
        mSystem->OnScriptFileChanged("data/scripts/stuck.lua"); // a fresh start for each kind
        Entity* stuck = nullptr;
        Entity* fine = nullptr;
        LuaComponent* stuck_script = AddScript(stuck, [kind](LuaComponent& c) {
            c.script_source_file = "data/scripts/stuck.lua";
            c.vm_type = kind;
        });
        AddScript(fine, [](LuaComponent& c) { c.script_source_file = "data/scripts/fine.lua"; });
        TakeLog();
        for (int i = 0; i < 6; ++i) {
            Frame();
        }
        const std::string log = TakeLog();
        size_t limit_lines = 0;
        // The closing line says "time or memory limit", so this search does not match it and
        // counts only the reports of single overruns.
        for (size_t at = log.find("ran past its time limit"); at != std::string::npos;
             at = log.find("ran past its time limit", at + 1)) {
            ++limit_lines;
        }
        EXPECT_EQ(limit_lines, 2u) << log;
        EXPECT_NE(
            log.find("Error - Lua - script 'data/scripts/stuck.lua' ran past its time or memory limit 2 "
                     "times: disabled for every component running it\n"),
            std::string::npos)
            << log;
        // All six frames count as runs, though the script itself was stopped in only two of them.
        EXPECT_EQ(stuck_script->mTimesExecuted, 6); // its schedule goes on, the script no longer runs
        // Clears this kind's components so that the next round has only its own two.
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
    }
    // Six frames for each of three kinds make 18: the shared state of the healthy script lived
    // through all the rounds and missed no run.
    EXPECT_EQ(LuaGlobalText(*mSystem->GetCachedScript("data/scripts/fine.lua", true), "runs"), "18");
    // The limit is global and would otherwise stay short for the tests that follow.
    SetScriptCallTimeLimit(kScriptCallTimeLimitSeconds);
}

// The shipped spell card: a player who picks it up identifies its action for good and knows the card; a
// creature's pick-up identifies nothing.
TEST_F(LuaSystemTest, APlayerPickingUpTheShippedCardIdentifiesItsAction)
{
    const std::filesystem::path shipped(TOLVEK_DATA_DIR);
    // Copies the shipped files into the data folder under the current directory, so the test runs
    // the real card and its real script.
    for (const char* file : {"entities/misc/custom_cards/action.xml", "scripts/items/card_pick_up.lua"}) {
        std::filesystem::create_directories(std::filesystem::path("data") /
                                            std::filesystem::path(file).parent_path());
        std::filesystem::copy_file(shipped / file, std::filesystem::path("data") / file);
    }
    // Loading, the tags and the ids in the message go through the global manager here, so the test
    // makes a system of its own for it.
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    LuaSystem system(GetGlobalEventManager(), entities);
    system.InitSelf();
    // Unlocked actions are kept globally, so they are cleared before the test and again at its
    // end.
    ClearUnlockedActions();
    ZEF::Entity* card = LoadEntity("data/entities/misc/custom_cards/action.xml", entities, {0.0f, 0.0f});
    ASSERT_NE(card, nullptr);
    entities->GetFirstComponent<ItemActionComponent>(card)->action_id = "LIGHT_BULLET";
    auto* item = entities->GetFirstComponentIncludingDisabled<ItemComponent>(card);
    // The card starts unknown, so the later true can only come from the pick-up.
    item->is_identified = false;
    system.SetComponentBuffer(entities->GetComponentBuffer(GetComponentTypeId<LuaComponent>()));
    ZEF::Entity* creature = entities->CreateEntity();
    ZEF::Entity* player = entities->CreateEntity();
    // The tag is the only difference between the two who pick the card up.
    entities->AddTag(player, "player_unit");
    Message_ItemPickUp pickup;
    pickup.entity_item = EntityRegistry::AddEntity(card);
    pickup.entity_pickupper = EntityRegistry::AddEntity(creature);
    // The creature goes first, because an action once unlocked stays so and would hide a wrong
    // result here.
    entities->SendMessage(card, &pickup);
    EXPECT_FALSE(IsActionUnlocked("LIGHT_BULLET"));
    EXPECT_FALSE(item->is_identified);
    pickup.entity_pickupper = EntityRegistry::AddEntity(player);
    entities->SendMessage(card, &pickup);
    EXPECT_TRUE(IsActionUnlocked("LIGHT_BULLET"));
    EXPECT_TRUE(item->is_identified) << "the card in hand is known";
    // The card's components go while the local system still lives.
    entities->DestroyAllEntities();
    ZEF::FlushDeferredComponentDeletes();
    ClearUnlockedActions();
}
