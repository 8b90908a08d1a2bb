/*
 * Runs biome spawn scripts in Lua states and connects them to the world generator. The installed
 * factory creates a manager per request; while its script runs, RegisterSpawnFunction finds that
 * manager from the Lua state and passes colour and function name to its registry, and the
 * generator later calls the function by that name. The registry must therefore be set before the
 * file is run.
 */
#include "lua/spawn_script_host.h"

#include "lua/lua_binding.h"
#include "lua/lua_builtin_functions.h"
#include "lua/lua_script_loading.h"
#include "lua/script_sandbox.h"
#include "utils/logger/logger.h"

#include <lua.hpp>
#include <memory>

SpawnScriptLuaManager::SpawnScriptLuaManager() : LuaManager("BiomeSpawnScripts") {}

bool SpawnScriptLuaManager::DoFile(const std::string& file)
{
    const bool ok = LuaManager::DoFile(file);
    // Stored after the run, so GetScriptFile still gives the previous name while the file
    // executes.
    mScriptFile = file;
    return ok;
}

void SpawnScriptLuaManager::CallSpawnFunction(const std::string& name, int32_t x, int32_t y, int32_t w,
                                              int32_t h, bool flag)
{
    lua_State* state = GetState();
    const int top = lua_gettop(state);
    // Six slots: the function and its five arguments.
    LuaCheckStackFailed(state, 6);
    lua_getfield(state, LUA_GLOBALSINDEX, name.c_str());
    if (lua_isnil(state, -1)) {
        lua_settop(state, top);
        return;
    }
    lua_pushinteger(state, x);
    lua_pushinteger(state, y);
    lua_pushinteger(state, w);
    lua_pushinteger(state, h);
    lua_pushboolean(state, flag ? 1 : 0);
    if (ScriptProtectedCall(state, 5, 0) != 0) {
        logger_error << "Lua (CallSpawnFunction) error at '" << mScriptFile << "': " << LuaErrorText(state)
                     << " - trying to call function " << name << "\n";
    }
    // Drops whatever the call left, such as the error message, so repeated calls do not grow the
    // stack.
    lua_settop(state, top);
}

bool SpawnScriptLuaManager::DefinesFunction(const std::string& name) const
{
    lua_State* state = GetState();
    lua_getfield(state, LUA_GLOBALSINDEX, name.c_str());
    const bool defined = lua_isfunction(state, -1);
    lua_pop(state, 1);
    return defined;
}

void InstallSpawnScriptHosts()
{
    worldgen::GetBiomeSpawnScripts().SetScriptHostFactory(
        []() -> std::unique_ptr<worldgen::ISpawnScriptHost> {
            return std::make_unique<SpawnScriptLuaManager>();
        });
}

// Swaps the lowest and third bytes and keeps the other two: 0x00112233 becomes 0x00332211.
// Applying it twice gives the input back.
uint32_t SpawnColorToStoredForm(uint32_t written)
{
    return ((written & 0xFFu) << 16) | ((written >> 16) & 0xFFu) | (written & 0xFF00FF00u);
}

int lua_RegisterSpawnFunction(lua_State* state)
{
    constexpr const char* kSignature = "RegisterSpawnFunction( uint32 color, string function_name )";
    // The cast gives null for a state that belongs to another kind of manager, so other scripts
    // register nothing.
    auto* spawn = dynamic_cast<SpawnScriptLuaManager*>(LuaManager::FindByState(state));
    if (!spawn || !spawn->GetColorRegistry()) {
        logger_error << "LUA - " << kSignature
                     << " - couldn't find BiomeSpawnScript for us... no color registered\n";
        return 0;
    }
    const std::optional<int32_t> color = ReadCheckedInteger(state, 1, kSignature);
    const std::string name = ReadString(state, 2, kSignature);
    if (!color) {
        return 0;
    }
    // The cast to unsigned keeps the bit pattern, so a colour read as -1 becomes 0xFFFFFFFF.
    spawn->GetColorRegistry()->AddScriptColor(SpawnColorToStoredForm(static_cast<uint32_t>(*color)), name);
    return 0;
}
