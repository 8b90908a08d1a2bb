// libFuzzer entry for the script loader: the bytes are a script file, read through the game's file
// system and compiled in text mode. A load succeeds with exactly one function pushed, or fails with at
// most one message pushed; bytes that begin with the precompiled-chunk mark never load; the lister of
// a file's functions reads the same bytes without running them. Built and run by
// scripts/fuzz-lua.sh, not by the normal build.

#include "lua/lua_script_loading.h"
#include "utils/logger/logger.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <lua.hpp>
#include <string>

namespace {

constexpr const char* kInput = "fuzz_script_input.lua";

void Check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    Logger::SetFileName("/dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(kInput, std::ios::binary | std::ios::trunc) << bytes;

    lua_State* state = luaL_newstate();
    const int loaded = LoadLuaScript(state, kInput);
    if (loaded == 0) {
        Check(lua_gettop(state) == 1 && lua_isfunction(state, 1));
        Check(bytes.empty() || bytes[0] != '\x1b');
    } else {
        Check(lua_gettop(state) <= 1);
    }
    lua_close(state);

    for (const std::string& name : GetLuaFunctionNames(kInput)) {
        Check(name.find('\n') == std::string::npos);
    }
    return 0;
}
