// The script host's costs: calls per second of a trivial built-in function against calls of an empty
// script function in the same loop, and one frame of 1,000 script components sharing one state
// (SHARED_BY_MANY_COMPONENTS) against 1,000 protected calls of the same chunk without the system.

#include "component_framework/entity_manager.h"
#include "component_framework/event_manager.h"
#include "lua/lua_manager.h"
#include "lua/lua_system.h"
#include "lua/script_services.h"
#include "support/scratch_working_folder.h"
#include "zoru/fileio/file_system.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <lua.hpp>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kCallsPerIteration = 100000;
constexpr int kComponents = 1000;

// Runs a chunk that calls `callee` kCallsPerIteration times in a loop.
void RunCallLoop(benchmark::State& state, const char* setup, const char* callee)
{
    LuaManager manager("bench");
    lua_State* lua = manager.GetState();
    luaL_dostring(lua, setup);
    const std::string loop = std::string("local f = ") + callee + " for i = 1, " +
                             std::to_string(kCallsPerIteration) + " do f() end";
    luaL_loadstring(lua, loop.c_str());
    for (auto _ : state) {
        lua_pushvalue(lua, -1);
        lua_pcall(lua, 0, 0, 0);
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerIteration);
}

void BM_LuaCallEmptyScriptFunction_Baseline(benchmark::State& state)
{
    RunCallLoop(state, "function empty() end", "empty");
}
BENCHMARK(BM_LuaCallEmptyScriptFunction_Baseline);

void BM_LuaCallTrivialBuiltin(benchmark::State& state)
{
    RunCallLoop(state, "", "GetUpdatedEntityID");
}
BENCHMARK(BM_LuaCallTrivialBuiltin);

// A working folder of its own with the script under data/, the platform's file system on it.
class ScriptFolder
{
public:
    ScriptFolder()
    {
        std::filesystem::create_directories(mFolder.Root() / "data/scripts");
        std::ofstream(mFolder.Root() / "data/scripts/bench.lua") << "counter = (counter or 0) + 1\n";
    }

private:
    ScratchWorkingFolder mFolder{"tolvek_lua_bench"};
};

void BM_LuaChunkCalls1000_Baseline(benchmark::State& state)
{
    ScriptFolder folder;
    LuaManager manager("bench");
    manager.LoadFile("data/scripts/bench.lua");
    lua_State* lua = manager.GetState();
    for (auto _ : state) {
        for (int i = 0; i < kComponents; ++i) {
            lua_pushvalue(lua, -1);
            lua_pcall(lua, 0, 0, 0);
        }
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_LuaChunkCalls1000_Baseline);

void BM_LuaSystemFrame1000SharedComponents(benchmark::State& state)
{
    ScriptFolder folder;
    int32_t frame = 0;
    ScriptServices services;
    services.frame_number = [&frame]() { return frame; };
    services.platform_time = []() { return 0.0f; };
    SetScriptServices(services);
    InitEntitySystem(false);
    ZEF::EntityManager entities(GetGlobalEventManager());
    {
        LuaSystem system(GetGlobalEventManager(), &entities);
        system.InitSelf();
        for (int i = 0; i < kComponents; ++i) {
            auto* script = new LuaComponent();
            script->script_source_file = "data/scripts/bench.lua";
            entities.AddComponent(entities.CreateEntity(), script, true);
        }
        system.SetComponentBuffer(entities.GetComponentBuffer(GetComponentTypeId<LuaComponent>()));
        for (auto _ : state) {
            ++frame;
            system.Update(1.0f / 60.0f);
        }
        entities.DestroyAllEntities();
    }
    SetScriptServices({});
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_LuaSystemFrame1000SharedComponents);

} // namespace
