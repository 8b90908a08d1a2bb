// dofile, loadfile and SetTimeOut: scripts read script files through the game's file system and ask
// for files to run later in the global state.

#include "lua/lua_binding.h"
#include "lua/lua_builtin_functions.h"
#include "lua/lua_manager.h"
#include "lua/lua_script_loading.h"
#include "utils/logger/logger.h"

#include <lua.hpp>

namespace {

constexpr const char* kDoFileSignature = "lua_selkor_dofile( filename )";

// The plain conversion of SetTimeOut: no report, no text for a value that is neither string nor number.
bool PlainText(lua_State* state, int position, std::string& out)
{
    if (position > lua_gettop(state) || !lua_isstring(state, position)) {
        return false;
    }
    size_t length = 0;
    const char* text = lua_tolstring(state, position, &length);
    out.assign(text, length);
    return true;
}

// Files a script names stay under the data folder; a refusal names the calling script and line.
bool IsFileAllowedFor(lua_State* state, const char* function, const std::string& file)
{
    if (NamesFileUnderDataRoot(file)) {
        return true;
    }
    logger_error << "Lua (" << function << ") error at " << GetLuaCallerLabel(state) << ": refused '" << file
                 << "': scripts read files under data/ only\n";
    return false;
}

} // namespace

int lua_selkor_dofile(lua_State* state)
{
    if (!CheckArgumentCount(state, 1, kDoFileSignature)) {
        return 0;
    }
    const std::string file = ReadString(state, 1, kDoFileSignature);
    if (!IsFileAllowedFor(state, "dofile", file)) {
        return 0;
    }
    // Compile errors are reported by the loader; an error while the chunk runs stays with it, and the
    // script gets nothing back either way.
    RunLuaScript(state, file.c_str());
    return 0;
}

int lua_selkor_loadfile(lua_State* state)
{
    if (!CheckArgumentCount(state, 1, kDoFileSignature)) {
        return 0;
    }
    const std::string file = ReadString(state, 1, kDoFileSignature);
    if (!IsFileAllowedFor(state, "loadfile", file)) {
        return 1; // as for a file that cannot be read
    }
    LoadLuaScript(state, file.c_str());
    return 1;
}

int lua_SetTimeOut(lua_State* state)
{
    const int count = lua_gettop(state);
    if (count < 2) {
        logger << "Lua - SetTimeOut failed, 2 parameter needed (time_to_execute, file_to_execute, "
                  "function_to_call)\n";
    }
    const std::optional<float> delay =
        ReadFiniteFloat(state, 1, "SetTimeOut( time_to_execute, file_to_execute, function_to_call )");
    if (!delay) {
        return 0;
    }
    std::string file;
    if (!PlainText(state, 2, file)) {
        logger << "Lua - error - SetTimeOut( time_to_execute, file_to_execute, function_to_call) , "
                  "file_to_execute was NULL\n";
        return 0;
    }
    std::string function;
    if (count >= 3) {
        PlainText(state, 3, function);
    }
    GetGlobalLuaManager()->AddTimeout(*delay, file, function);
    return 0;
}
