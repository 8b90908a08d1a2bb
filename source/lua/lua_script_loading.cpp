/*
 * Checks a script's path, reads the file whole and hands its text to Lua, reporting failures
 * through return values. Running builds on loading, and both the loader and the function-name scan
 * check the path before they read. The plain existence test skips that check. Results travel on
 * the Lua stack, where a compile error stays on top for the caller after it has been logged.
 */
#include "lua/lua_script_loading.h"

#include "lua/script_sandbox.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/file_system.h"

#include <lua.hpp>

namespace {

zoru::FileSystem& ScriptFileSystem()
{
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    // With no platform file system the singleton is used unchecked, so one of the two must exist
    // before the first script is read.
    return files ? *files : *zoru::GetFileSystemSingleton();
}

} // namespace

int LoadLuaScript(lua_State* state, const char* file)
{
    // The path turns into a std::string here, so file must not be null.
    if (!IsScriptPathUnderDataRoot(file)) {
        return 1;
    }
    std::string bytes;
    if (ScriptFileSystem().ReadWholeFileAsString(file, bytes) != 1) {
        return 1;
    }
    // The path doubles as the chunk name, which Lua quotes in its error messages.
    if (luaL_loadbufferx(state, bytes.data(), bytes.size(), file, "t") != 0) {
        logger_error << "\nError loading lua script " << file << " - " << LuaErrorText(state) << "\n";
        return 1;
    }
    return 0;
}

int RunLuaScript(lua_State* state, const char* file)
{
    if (LoadLuaScript(state, file) != 0) {
        return 1;
    }
    return ScriptProtectedCall(state, 0, LUA_MULTRET);
}

bool DoesScriptFileExist(const std::string& file)
{
    return ScriptFileSystem().DoesExist(file);
}

bool NamesFileUnderDataRoot(const std::string& file)
{
    // The double dot is refused anywhere, so a name such as "data/a..b.lua" fails too.
    return file.rfind("data/", 0) == 0 && file.find('\\') == std::string::npos &&
           file.find("..") == std::string::npos;
}

bool NamesFileUnderSaveRoot(const std::string& file)
{
    // The prefix is six characters long, so the size test refuses the bare folder name.
    return file.rfind("??SAV/", 0) == 0 && file.size() > 6 && file.find('\\') == std::string::npos &&
           file.find("..") == std::string::npos;
}

bool IsScriptPathUnderDataRoot(const std::string& file)
{
    const bool allowed = NamesFileUnderDataRoot(file);
    if (!allowed) {
        logger_error << "Error - Lua - script path refused, scripts are read from under data/ only: " << file
                     << "\n";
    }
    return allowed;
}

std::vector<std::string> GetLuaFunctionNames(const std::string& file)
{
    std::vector<std::string> names;
    std::string text;
    if (!IsScriptPathUnderDataRoot(file) || ScriptFileSystem().ReadWholeFileAsString(file, text) != 1) {
        return names;
    }
    const std::string keyword = "function ";
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        // For a last line without a newline this passes the end of the text and stops the loop.
        start = end + 1;
        // The match is at the first column, so indented and "local function" declarations are
        // skipped.
        if (line.compare(0, keyword.size(), keyword) != 0) {
            continue;
        }
        bool quoted = false;
        for (size_t i = keyword.size(); i < line.size(); ++i) {
            if (line[i] == '"') {
                quoted = !quoted;
            } else if (line[i] == '(' && !quoted) {
                // The name is kept untrimmed: "function add(a, b)" gives "add", while "function
                // add (a)" keeps the space.
                names.push_back(line.substr(keyword.size(), i - keyword.size()));
                break;
            }
        }
    }
    return names;
}

// Leaves the value on the stack, so popping it is up to the caller.
std::string LuaErrorText(lua_State* state)
{
    if (lua_gettop(state) == 0 || !lua_isstring(state, -1)) {
        return std::string();
    }
    size_t length = 0;
    const char* text = lua_tolstring(state, -1, &length);
    return std::string(text, length);
}
