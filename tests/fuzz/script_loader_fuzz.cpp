// libFuzzer entry for the script loader and the script sandbox: the bytes are a script file under
// data/, read through the game's file system and compiled in text mode, then run in a sandboxed state
// under a short time limit and a small memory cap. A load succeeds with exactly one function pushed, or
// fails with at most one message pushed; bytes that begin with the precompiled-chunk mark never load; a
// run ends (by its end, an error, the time limit or the memory cap) with at most its message pushed;
// the lister of a file's functions reads the same bytes without running them. Built and run by
// scripts/fuzz-lua.sh, not by the normal build.

#include "lua/lua_script_loading.h"
#include "lua/script_sandbox.h"
#include "utils/logger/logger.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <lua.hpp>
#include <string>

namespace {

constexpr const char* kInput = "data/fuzz_script_input.lua";
// Small limits, so that a looping or hungry input ends quickly.
constexpr double kTimeLimitSeconds = 0.05;
constexpr std::size_t kMemoryCapBytes = std::size_t{32} << 20;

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
    std::filesystem::create_directories("data");
    SetScriptCallTimeLimit(kTimeLimitSeconds);
    SetScriptMemoryCap(kMemoryCapBytes);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(kInput, std::ios::binary | std::ios::trunc) << bytes;

    lua_State* state = NewScriptState();
    Check(state != nullptr);
    const int loaded = LoadLuaScript(state, kInput);
    if (loaded == 0) {
        Check(lua_gettop(state) == 1 && lua_isfunction(state, 1));
        Check(bytes.empty() || bytes[0] != '\x1b');
        ScriptProtectedCall(state, 0, 0);
    }
    Check(lua_gettop(state) <= 1);
    CloseScriptState(state);

    for (const std::string& name : GetLuaFunctionNames(kInput)) {
        Check(name.find('\n') == std::string::npos);
    }
    return 0;
}
