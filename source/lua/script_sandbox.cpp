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

// Room a state keeps above its cap for what the game itself pushes between script calls: a script
// that filled the cap must not make the game's own unprotected pushes fail.
constexpr std::size_t kGameSideRoomBytes = std::size_t{4} << 20;

std::atomic<double> gTimeLimitSeconds{kScriptCallTimeLimitSeconds};
std::atomic<bool> gTimeLimitCounted{false};
// Protected calls running on this thread, of every state: an entity loaded from a script runs its own
// scripts inside the call, and each level takes native stack.
thread_local int gNestedCalls = 0;
std::atomic<std::size_t> gMemoryCapBytes{kScriptMemoryCapBytes};
// Over every state, for the statistics panel; the states of several threads add to them.
std::atomic<int64_t> gScriptBytes{0};
std::atomic<int64_t> gScriptBlocks{0};

void CountScriptMemory(int64_t bytes, int64_t blocks)
{
    gScriptBytes.fetch_add(bytes, std::memory_order_relaxed);
    if (blocks != 0) {
        gScriptBlocks.fetch_add(blocks, std::memory_order_relaxed);
    }
}

// One per state, the allocator's own data, so that every thread of the state finds it.
struct StateLimits
{
    std::size_t used_bytes = 0;
    std::size_t cap_bytes = 0;
    int call_depth = 0;
    int resume_depth = 0;
    bool out_of_time = false;
    // The first report of a time-out, naming the line that was running; every later raise of the same
    // time-out repeats it, so that a coroutine's time-out names its own line, not its resumer's.
    std::string out_of_time_text;
    bool ran_out_of_memory = false;
    int overruns = 0;
    bool disabled = false;
    double limit_seconds = 0.0;
    Clock::time_point deadline;
    // With a counted limit, the hook's checks the call has left instead of the deadline.
    bool counted = false;
    long long checks_left = 0;
};

void* LimitedAllocate(void* data, void* block, std::size_t old_size, std::size_t new_size)
{
    auto* limits = static_cast<StateLimits*>(data);
    const std::size_t old_bytes = block ? old_size : 0;
    if (new_size == 0) {
        std::free(block);
        limits->used_bytes -= old_bytes;
        if (block) {
            CountScriptMemory(-static_cast<int64_t>(old_bytes), -1);
        }
        return nullptr;
    }
    const std::size_t cap = limits->cap_bytes + (limits->call_depth == 0 ? kGameSideRoomBytes : 0);
    if (new_size > old_bytes && limits->used_bytes - old_bytes + new_size > cap) {
        return nullptr;
    }
    void* moved = std::realloc(block, new_size);
    if (!moved) {
        // The runtime takes a shrink for granted.
        return new_size <= old_bytes ? block : nullptr;
    }
    limits->used_bytes = limits->used_bytes - old_bytes + new_size;
    CountScriptMemory(static_cast<int64_t>(new_size) - static_cast<int64_t>(old_bytes), block ? 0 : 1);
    return moved;
}

StateLimits* LimitsOf(lua_State* state)
{
    void* data = nullptr;
    return lua_getallocf(state, &data) == LimitedAllocate ? static_cast<StateLimits*>(data) : nullptr;
}

// Pushes "<script>:<line>: ..." for the function `level` steps up the running thread's stack, or the
// call's first report when it has one.
void PushOutOfTimeText(lua_State* state, StateLimits& limits, int level)
{
    if (limits.out_of_time_text.empty()) {
        std::string where = "?";
        lua_Debug frame{};
        if (lua_getstack(state, level, &frame) && lua_getinfo(state, "Sl", &frame)) {
            where = std::string(frame.short_src) + ":" + std::to_string(frame.currentline);
        }
        limits.out_of_time_text =
            where + ": script call ran past its time limit of " + std::to_string(limits.limit_seconds) + " s";
    }
    lua_pushlstring(state, limits.out_of_time_text.data(), limits.out_of_time_text.size());
}

[[noreturn]] void RaiseOutOfTime(lua_State* state, StateLimits& limits, int level)
{
    PushOutOfTimeText(state, limits, level);
    lua_error(state);
    std::abort(); // lua_error never returns
}

bool WithinTimeLimit(StateLimits& limits)
{
    if (limits.counted) {
        limits.checks_left -= 1;
        return limits.checks_left > 0;
    }
    return Clock::now() < limits.deadline;
}

void TimeLimitHook(lua_State* state, lua_Debug* /*event*/)
{
    StateLimits* limits = LimitsOf(state);
    if (!limits || limits->call_depth == 0) {
        return;
    }
    if (!limits->out_of_time && WithinTimeLimit(*limits)) {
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

// Counts a coroutine resume in, refusing one past the bound: each nested resume takes native stack.
int EnterResume(lua_State* state)
{
    StateLimits* limits = LimitsOf(state);
    if (limits && limits->resume_depth >= kMaxNestedScriptResumes) {
        // Named at the script's own call, past the resume wrapper.
        luaL_where(state, 2);
        lua_pushfstring(state, "coroutines nested deeper than %d", kMaxNestedScriptResumes);
        lua_concat(state, 2);
        lua_error(state);
    }
    if (limits) {
        limits->resume_depth += 1;
    }
    return 0;
}

// Counts a resume out and gives back its results (raising again a time-out from inside).
int LeaveResume(lua_State* state)
{
    StateLimits* limits = LimitsOf(state);
    if (limits && limits->resume_depth > 0) {
        limits->resume_depth -= 1;
    }
    return KeepOutOfTime(state);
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
local keep_out_of_time, enter_resume, leave_resume = ...
local load, os, pcall, xpcall, error = load, os, pcall, xpcall, error
local create, resume = coroutine.create, coroutine.resume
_G.load = function(chunk, name) return load(chunk, name, "t") end
_G.loadstring = _G.load
_G.dofile, _G.loadfile = nil, nil
_G.os = { clock = os.clock, time = os.time, date = os.date, difftime = os.difftime }
_G.pcall = function(...) return keep_out_of_time(pcall(...)) end
_G.xpcall = function(...) return keep_out_of_time(xpcall(...)) end
local function counted_resume(...)
    enter_resume()
    return leave_resume(resume(...))
end
local function unwrap(ok, ...)
    if ok then return ... end
    error((...), 0)
end
coroutine.resume = counted_resume
coroutine.wrap = function(f)
    local co = create(f)
    return function(...) return unwrap(counted_resume(co, ...)) end
end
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
    lua_pushcfunction(state, EnterResume);
    lua_pushcfunction(state, LeaveResume);
    lua_call(state, 3, 0);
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

ScriptMemoryTotals GetScriptMemoryTotals()
{
    return {gScriptBytes.load(std::memory_order_relaxed), gScriptBlocks.load(std::memory_order_relaxed)};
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

namespace {

// Refuses the call (popping its function and arguments, pushing the error) when it would nest too
// deep, the state is disabled or its outer call already ran out of time.
bool RefuseCall(lua_State* state, StateLimits& limits, int argument_count)
{
    if (gNestedCalls >= kMaxNestedScriptCalls) {
        lua_pop(state, argument_count + 1);
        lua_pushfstring(state, "script calls nested deeper than %d", kMaxNestedScriptCalls);
        return true;
    }
    if (limits.disabled) {
        lua_pop(state, argument_count + 1);
        lua_pushstring(state, "script disabled after running past its limits");
        return true;
    }
    if (limits.call_depth > 0 && limits.out_of_time) {
        lua_pop(state, argument_count + 1);
        PushOutOfTimeText(state, limits, 0);
        return true;
    }
    return false;
}

void BeginOutermostCall(lua_State* state, StateLimits& limits)
{
    limits.limit_seconds = GetScriptCallTimeLimit();
    limits.deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(limits.limit_seconds));
    limits.counted = gTimeLimitCounted;
    limits.checks_left = static_cast<long long>(
        std::ceil(limits.limit_seconds * kCountedInstructionsPerSecond / kInstructionsPerClockCheck));
    if (limits.counted) {
        // Setting the hook again starts its count anew, so that a counted call's checks fall at the same
        // instructions whatever the calls before it ran.
        lua_sethook(state, TimeLimitHook, LUA_MASKCOUNT, kInstructionsPerClockCheck);
    }
    limits.out_of_time = false;
    limits.out_of_time_text.clear();
    limits.ran_out_of_memory = false;
    limits.resume_depth = 0;
}

} // namespace

int ScriptProtectedCall(lua_State* state, int argument_count, int result_count)
{
    StateLimits* limits = LimitsOf(state);
    if (!limits) {
        return lua_pcall(state, argument_count, result_count, 0);
    }
    if (limits->call_depth == 0) {
        BeginOutermostCall(state, *limits);
    }
    if (RefuseCall(state, *limits, argument_count)) {
        return LUA_ERRRUN;
    }
    limits->call_depth += 1;
    gNestedCalls += 1;
    const int status = lua_pcall(state, argument_count, result_count, 0);
    gNestedCalls -= 1;
    limits->call_depth -= 1;
    if (status == LUA_ERRMEM) {
        // The runtime does not collect when an allocation fails; what the failed call left would
        // otherwise hold the state at its cap. A script that stopped the collector has it back.
        limits->ran_out_of_memory = true;
        lua_gc(state, LUA_GCRESTART, 0);
        lua_gc(state, LUA_GCCOLLECT, 0);
    }
    return status;
}

bool ScriptCallRanPastItsLimits(lua_State* state)
{
    const StateLimits* limits = LimitsOf(state);
    return limits && (limits->out_of_time || limits->ran_out_of_memory);
}

bool CountScriptOverrun(lua_State* state, int allowed)
{
    StateLimits* limits = LimitsOf(state);
    if (!limits || limits->disabled) {
        return false;
    }
    limits->overruns += 1;
    limits->disabled = limits->overruns >= allowed;
    return limits->disabled;
}

bool ScriptStateDisabled(lua_State* state)
{
    const StateLimits* limits = LimitsOf(state);
    return limits && limits->disabled;
}

void SetScriptCallTimeLimit(double seconds)
{
    gTimeLimitSeconds = std::isfinite(seconds) && seconds > 0.0 ? seconds : kScriptCallTimeLimitSeconds;
}

double GetScriptCallTimeLimit()
{
    return gTimeLimitSeconds;
}

void SetScriptCallTimeLimitCounted(bool counted)
{
    gTimeLimitCounted = counted;
}

bool IsScriptCallTimeLimitCounted()
{
    return gTimeLimitCounted;
}

void SetScriptMemoryCap(std::size_t bytes)
{
    gMemoryCapBytes = bytes > 0 ? bytes : kScriptMemoryCapBytes;
}

std::size_t GetScriptMemoryCap()
{
    return gMemoryCapBytes;
}
