#pragma once
// The states data scripts run in, and the limits every call into them keeps.
//
// Scripts come with the data and with mods, so a state offers no process, file, native-library or
// FFI access: only the base functions (with `load`/`loadstring` compiling text only), string, table,
// math, bit, coroutine and the harmless clock part of `os` (clock, time, date, difftime). Files are
// read through the game's own functions (dofile, loadfile), which stay under the data folder.
//
// Limits: a state allocates at most the memory cap (a script asking for more gets the script error
// "not enough memory"), and a call from the game (ScriptProtectedCall) that runs past the time limit
// is stopped with an error naming the script and its line. A call the game makes while a script runs
// shares the outermost call's time. Once a call ran out of time, no pcall, xpcall or coroutine inside
// it can catch that: the error goes up to the game's call.
//
// Native stack: protected calls nest at most kMaxNestedScriptCalls deep on a thread (over every state:
// an entity a script loads runs its own scripts inside the call), and coroutines resume one another
// at most kMaxNestedScriptResumes deep; a deeper one is refused with a script error.
//
// The time limit is checked from an instruction-count hook, which compiled code never reaches, so the
// JIT compiler stays off in script states; the interpreter runs them.
//
// The limit is kept by the clock, or, where it is counted, by the instructions interpreted: so many for
// each second of the limit (kCountedInstructionsPerSecond). A playback counts it, so that a long call
// stops at the same instruction, or not at all, on a fast and on a loaded machine alike; a player's
// game keeps the clock, which stops a hanging script within seconds however slow the machine.
//
// A state is driven by one thread at a time; the limits' settings are read when a state is made
// (memory cap) or a call begins (time limit).

#include <cstddef>
#include <cstdint>

struct lua_State;

// The longest one call from the game may run, in seconds.
constexpr double kScriptCallTimeLimitSeconds = 3.0;
// Instructions that stand for one second of the limit where it is counted: about what the interpreter
// runs in a second on a developer's machine, so that a counted limit stops a call near where the clock
// would there.
constexpr double kCountedInstructionsPerSecond = 200e6;
// The most memory one script state may hold, in bytes.
constexpr std::size_t kScriptMemoryCapBytes = std::size_t{256} << 20;

// The deepest protected calls may nest on one thread, and coroutine resumes in one state.
constexpr int kMaxNestedScriptCalls = 32;
constexpr int kMaxNestedScriptResumes = 96;

// A new sandboxed state with its limits; null (logged) when none could be made. Close it with
// CloseScriptState.
lua_State* NewScriptState();
void CloseScriptState(lua_State* state);

// What the script states of the process hold now, all together: bytes and blocks.
struct ScriptMemoryTotals
{
    int64_t bytes = 0;
    int64_t blocks = 0;
};
ScriptMemoryTotals GetScriptMemoryTotals();

// lua_pcall under the time limit. A call begun while an outer one already ran out of time does not
// run: its function and arguments are popped and the time-limit error is pushed.
int ScriptProtectedCall(lua_State* state, int argument_count, int result_count);

// Whether the state's last outermost call ran past its time limit or its memory cap (its caller may
// then disable the script).
bool ScriptCallRanPastItsLimits(lua_State* state);

// Counts a call of the state that ran past its limits; at `allowed` of them the state is disabled, and
// every later call of it is refused at once with an error. True when this call disabled it.
bool CountScriptOverrun(lua_State* state, int allowed);
bool ScriptStateDisabled(lua_State* state);

// The limits for states and calls made from now on; zero or less (or not finite) restores the
// default.
void SetScriptCallTimeLimit(double seconds);
double GetScriptCallTimeLimit();
// Whether calls begun from now on count their time limit in instructions instead of keeping it by the
// clock. Off by default.
void SetScriptCallTimeLimitCounted(bool counted);
bool IsScriptCallTimeLimitCounted();
void SetScriptMemoryCap(std::size_t bytes);
std::size_t GetScriptMemoryCap();
