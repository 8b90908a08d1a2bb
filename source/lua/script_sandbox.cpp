#include "lua/script_sandbox.h"

#include "utils/logger/logger.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <lua.hpp>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// How many interpreted instructions run between two looks at the clock.
constexpr int kInstructionsPerClockCheck = 10000;

std::atomic<double> gTimeLimitSeconds{kScriptCallTimeLimitSeconds};
std::atomic<std::size_t> gMemoryCapBytes{kScriptMemoryCapBytes};

// One per state, the allocator's own data, so that every thread of the state finds it.
struct StateLimits
{
    std::size_t used_bytes = 0;
    std::size_t cap_bytes = 0;
    int call_depth = 0;
    bool out_of_time = false;
    double limit_seconds = 0.0;
    Clock::time_point deadline;
};

void* LimitedAllocate(void* data, void* block, std::size_t old_size, std::size_t new_size)
{
    auto* limits = static_cast<StateLimits*>(data);
    const std::size_t old_bytes = block ? old_size : 0;
    if (new_size == 0) {
        std::free(block);
        limits->used_bytes -= old_bytes;
        return nullptr;
    }
    if (new_size > old_bytes && limits->used_bytes - old_bytes + new_size > limits->cap_bytes) {
        return nullptr;
    }
    void* moved = std::realloc(block, new_size);
    if (!moved) {
        // The runtime takes a shrink for granted.
        return new_size <= old_bytes ? block : nullptr;
    }
    limits->used_bytes = limits->used_bytes - old_bytes + new_size;
    return moved;
}

StateLimits* LimitsOf(lua_State* state)
{
    void* data = nullptr;
    return lua_getallocf(state, &data) == LimitedAllocate ? static_cast<StateLimits*>(data) : nullptr;
}

// Pushes "<script>:<line>: ..." for the function `level` steps up the running thread's stack.
void PushOutOfTimeText(lua_State* state, const StateLimits& limits, int level)
{
    std::string where = "?";
    lua_Debug frame{};
    if (lua_getstack(state, level, &frame) && lua_getinfo(state, "Sl", &frame)) {
        where = std::string(frame.short_src) + ":" + std::to_string(frame.currentline);
    }
    const std::string text =
        where + ": script call ran past its time limit of " + std::to_string(limits.limit_seconds) + " s";
    lua_pushlstring(state, text.data(), text.size());
}

[[noreturn]] void RaiseOutOfTime(lua_State* state, const StateLimits& limits, int level)
{
    PushOutOfTimeText(state, limits, level);
    lua_error(state);
    std::abort(); // lua_error never returns
}

void TimeLimitHook(lua_State* state, lua_Debug* /*event*/)
{
    StateLimits* limits = LimitsOf(state);
    if (!limits || limits->call_depth == 0) {
        return;
    }
    if (!limits->out_of_time && Clock::now() < limits->deadline) {
        return;
    }
    limits->out_of_time = true;
    RaiseOutOfTime(state, *limits, 0);
}

// Gives back every argument, unless the call that made them ran out of time: a script catching that
// error would go on past the limit, so it is raised again.
int KeepOutOfTime(lua_State* state)
{
    StateLimits* limits = LimitsOf(state);
    if (limits && limits->out_of_time) {
        RaiseOutOfTime(state, *limits, 1);
    }
    return lua_gettop(state);
}

void OpenLibrary(lua_State* state, const char* name, lua_CFunction open)
{
    lua_pushcfunction(state, open);
    lua_pushstring(state, name);
    lua_call(state, 1, 0);
}

// Compiling stays (text only: crafted bytecode can break the runtime); reading files is the game's
// dofile and loadfile; of `os` only the clock remains. The catching calls are wrapped in Lua, so that
// a coroutine may still yield inside them.
constexpr const char kRestrictions[] = R"(
local keep_out_of_time = ...
local load, os, pcall, xpcall, resume = load, os, pcall, xpcall, coroutine.resume
_G.load = function(chunk, name) return load(chunk, name, "t") end
_G.loadstring = _G.load
_G.dofile, _G.loadfile = nil, nil
_G.os = { clock = os.clock, time = os.time, date = os.date, difftime = os.difftime }
_G.pcall = function(...) return keep_out_of_time(pcall(...)) end
_G.xpcall = function(...) return keep_out_of_time(xpcall(...)) end
coroutine.resume = function(...) return keep_out_of_time(resume(...)) end
)";

void OpenSafeLibraries(lua_State* state)
{
    OpenLibrary(state, "", luaopen_base);
    OpenLibrary(state, LUA_TABLIBNAME, luaopen_table);
    OpenLibrary(state, LUA_STRLIBNAME, luaopen_string);
    OpenLibrary(state, LUA_MATHLIBNAME, luaopen_math);
    OpenLibrary(state, LUA_BITLIBNAME, luaopen_bit);
    OpenLibrary(state, LUA_OSLIBNAME, luaopen_os);
    luaL_loadbuffer(state, kRestrictions, sizeof(kRestrictions) - 1, "=restrictions");
    lua_pushcfunction(state, KeepOutOfTime);
    lua_call(state, 1, 0);
}

} // namespace

lua_State* NewScriptState()
{
    auto* limits = new StateLimits();
    limits->cap_bytes = GetScriptMemoryCap();
    lua_State* state = lua_newstate(LimitedAllocate, limits);
    if (!state) {
        delete limits;
        logger_error << "Error - Lua - could not make a script state within " << GetScriptMemoryCap()
                     << " bytes\n";
        return nullptr;
    }
    OpenSafeLibraries(state);
    lua_sethook(state, TimeLimitHook, LUA_MASKCOUNT, kInstructionsPerClockCheck);
    return state;
}

void CloseScriptState(lua_State* state)
{
    if (!state) {
        return;
    }
    StateLimits* limits = LimitsOf(state);
    lua_close(state);
    delete limits;
}

int ScriptProtectedCall(lua_State* state, int argument_count, int result_count)
{
    StateLimits* limits = LimitsOf(state);
    if (!limits) {
        return lua_pcall(state, argument_count, result_count, 0);
    }
    if (limits->call_depth == 0) {
        limits->limit_seconds = GetScriptCallTimeLimit();
        limits->deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(limits->limit_seconds));
        limits->out_of_time = false;
    } else if (limits->out_of_time) {
        lua_pop(state, argument_count + 1);
        PushOutOfTimeText(state, *limits, 0);
        return LUA_ERRRUN;
    }
    limits->call_depth += 1;
    const int status = lua_pcall(state, argument_count, result_count, 0);
    limits->call_depth -= 1;
    if (status == LUA_ERRMEM) {
        // The runtime does not collect when an allocation fails; what the failed call left would
        // otherwise hold the state at its cap.
        lua_gc(state, LUA_GCCOLLECT, 0);
    }
    return status;
}

void SetScriptCallTimeLimit(double seconds)
{
    gTimeLimitSeconds = std::isfinite(seconds) && seconds > 0.0 ? seconds : kScriptCallTimeLimitSeconds;
}

double GetScriptCallTimeLimit()
{
    return gTimeLimitSeconds;
}

void SetScriptMemoryCap(std::size_t bytes)
{
    gMemoryCapBytes = bytes > 0 ? bytes : kScriptMemoryCapBytes;
}

std::size_t GetScriptMemoryCap()
{
    return gMemoryCapBytes;
}
