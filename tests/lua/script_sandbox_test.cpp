// What a data script can reach (no process, file, native library or FFI access; files only under
// data/) and the limits of its calls (time, memory): each breach ends in an error naming the script, and
// the game's state goes on.

#include "lua/script_sandbox.h"
#include "lua_test_fixture.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

class ScriptSandbox : public LuaTest
{
protected:
    void TearDown() override
    {
        SetScriptCallTimeLimit(kScriptCallTimeLimitSeconds);
        SetScriptCallTimeLimitCounted(false);
        SetScriptMemoryCap(kScriptMemoryCapBytes);
        LuaTest::TearDown();
    }
};

// A game function that takes a while: the time it takes is no script instruction.
int SandboxSlowCall(lua_State* /*state*/)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    return 0;
}

struct EscapeCase
{
    const char* script;
    // What the log says after the script's name and line.
    const char* report;
};

} // namespace

TEST_F(ScriptSandbox, EveryWayOutIsRefusedWithTheScriptsNameAndNothingHappens)
{
    Write("victim", "kept");
    Write("config.xml", "<Config secret=\"1\"/>");
    const EscapeCase cases[] = {
        {"os.execute('touch escaped')", "attempt to call field 'execute'"},
        {"os.exit(3)", "attempt to call field 'exit'"},
        {"os.remove('victim')", "attempt to call field 'remove'"},
        {"os.rename('victim', 'escaped')", "attempt to call field 'rename'"},
        {"os.getenv('HOME')", "attempt to call field 'getenv'"},
        {"io.open('escaped', 'w'):write('x')", "attempt to index global 'io'"},
        {"io.popen('touch escaped')", "attempt to index global 'io'"},
        {"package.loadlib('libc.so.6', 'system')", "attempt to index global 'package'"},
        {"require('ffi')", "attempt to call global 'require'"},
        {"debug.sethook()", "attempt to index global 'debug'"},
        {"jit.off()", "attempt to index global 'jit'"},
        {"assert(load(string.dump(function() end)))", "attempt to load chunk with wrong mode"},
        {"assert(loadstring(string.dump(function() end)))", "attempt to load chunk with wrong mode"},
        {"dofile('data/../config.xml')", "refused 'data/../config.xml'"},
        {"dofile('/etc/hostname')", "refused '/etc/hostname'"},
        {"secret = loadfile('config.xml')", "refused 'config.xml'"},
        {"BiomeMapLoadImage(0, 0, '../victim')", "refused '../victim'"},
    };
    LuaManager manager("test");
    int n = 0;
    for (const EscapeCase& escape : cases) {
        SCOPED_TRACE(escape.script);
        const std::string file = "data/escape" + std::to_string(n++) + ".lua";
        Write(file, escape.script);
        TakeLog();
        manager.DoFile(file);
        const std::string log = TakeLog();
        EXPECT_NE(log.find(escape.report), std::string::npos) << log;
        EXPECT_NE(log.find("\"" + file + "\"]:1"), std::string::npos) << log;
    }
    EXPECT_FALSE(std::filesystem::exists("escaped"));
    EXPECT_TRUE(std::filesystem::exists("victim"));
    EXPECT_EQ(Global(manager, "secret"), "config.xml"); // loadfile's answer for a file it cannot read
}

TEST_F(ScriptSandbox, TheHarmlessLibrariesStayWhole)
{
    LuaManager manager("test");
    Write("data/ok.lua",
          "local co = coroutine.wrap(function(a) coroutine.yield(a + 1) end)\n"
          "local ok, inner = pcall(function() return co(1) end)\n"
          "result = table.concat({string.format('%d', inner), math.floor(2.5), bit.band(6, 3),\n"
          "    type(os.clock()), load('return 7')(), tostring(ok)}, ' ')\n");
    ASSERT_TRUE(manager.DoFile("data/ok.lua")) << TakeLog();
    EXPECT_EQ(Global(manager, "result"), "2 2 2 number 7 true");
}

TEST_F(ScriptSandbox, ACallPastTheTimeLimitStopsWithItsLineAndNothingInsideCanCatchIt)
{
    SetScriptCallTimeLimit(0.05);
    Write("data/spin.lua", "while true do end");
    const char* loops[] = {
        "x = 1\nwhile true do end",
        "x = 1\nwhile true do pcall(function() while true do end end) end",
        "x = 1\nwhile true do xpcall(function() while true do end end, function(e) return e end) end",
        "x = 1\nwhile true do coroutine.resume(coroutine.create(function() while true do end end)) end",
        "x = 1\nlocal ok = pcall(coroutine.wrap(function() while true do end end))\nreached = true",
        "x = 1\nwhile true do dofile('data/spin.lua') end",
    };
    LuaManager manager("test");
    int n = 0;
    for (const char* loop : loops) {
        SCOPED_TRACE(loop);
        // A file of its own each, so that no report repeats the one before (repeats are only counted).
        const std::string file = "data/loop" + std::to_string(n++) + ".lua";
        Write(file, loop);
        TakeLog();
        EXPECT_FALSE(manager.DoFile(file));
        const std::string log = TakeLog();
        EXPECT_NE(log.find("Lua (DoFile) error at '" + file + "': [string \"data/"), std::string::npos)
            << log;
        EXPECT_NE(log.find("script call ran past its time limit"), std::string::npos) << log;
        EXPECT_EQ(Global(manager, "reached"), "");
    }
    // The line is the one that was running.
    Write("data/loop.lua", "x = 1\n\nwhile true do end");
    TakeLog();
    manager.DoFile("data/loop.lua");
    EXPECT_NE(TakeLog().find("[string \"data/loop.lua\"]:3: script call ran past its time limit"),
              std::string::npos);
    // Inside a coroutine too, not the line that resumed it.
    Write("data/co.lua",
          "local co = coroutine.create(function()\n\n  while true do end\nend)\ncoroutine.resume(co)");
    TakeLog();
    manager.DoFile("data/co.lua");
    const std::string co_log = TakeLog();
    EXPECT_NE(co_log.find("[string \"data/co.lua\"]:3: script call ran past its time limit"),
              std::string::npos)
        << co_log;

    // The state goes on: the next call has its own time.
    EXPECT_TRUE(Run(manager, "after = 'yes'"));
    Write("data/ok.lua", "ok = 1");
    EXPECT_TRUE(manager.DoFile("data/ok.lua"));
    EXPECT_EQ(Global(manager, "ok"), "1");
}

TEST_F(ScriptSandbox, ACountedTimeLimitStopsACallAtTheSameInstructionWhateverTheClockSays)
{
    // 0.001 s of the limit: 200,000 instructions counted, 1 ms by the clock.
    SetScriptCallTimeLimit(0.001);
    LuaManager manager("test");
    manager.RegisterLuaFunction("slow", SandboxSlowCall);
    // Slow game calls, then about 100,000 instructions: past the time, well within the count.
    Write("data/slow.lua", "done = 0 for i = 1, 3 do slow() end for i = 1, 50000 do end done = 1");
    EXPECT_FALSE(manager.DoFile("data/slow.lua"));
    EXPECT_EQ(Global(manager, "done"), "0") << "by the clock the call is stopped";

    SetScriptCallTimeLimitCounted(true);
    EXPECT_TRUE(manager.DoFile("data/slow.lua")) << TakeLog();
    EXPECT_EQ(Global(manager, "done"), "1");

    // An endless call stops at the same instruction each time, however long the calls before it ran.
    Write("data/count.lua", "n = 0 while true do n = n + 1 end");
    std::vector<std::string> stops;
    for (const char* before : {"", "for i = 1, 1234 do end", "slow() slow()"}) {
        SCOPED_TRACE(before);
        ASSERT_TRUE(Run(manager, before));
        TakeLog();
        EXPECT_FALSE(manager.DoFile("data/count.lua"));
        EXPECT_NE(TakeLog().find("script call ran past its time limit"), std::string::npos);
        stops.push_back(Global(manager, "n"));
    }
    EXPECT_NE(stops[0], "0");
    EXPECT_EQ(stops[1], stops[0]);
    EXPECT_EQ(stops[2], stops[0]);
}

TEST_F(ScriptSandbox, RunningOutOfMemoryIsAScriptErrorAndTheStateGoesOn)
{
    SetScriptMemoryCap(std::size_t{16} << 20);
    LuaManager manager("test");
    Write("data/hog.lua", "local t = {}\nfor i = 1, 1e9 do t[i] = string.rep('x', 4096) .. i end");
    EXPECT_FALSE(manager.DoFile("data/hog.lua"));
    EXPECT_NE(TakeLog().find("Lua (DoFile) error at 'data/hog.lua': not enough memory"), std::string::npos);
    Write("data/ok.lua", "collectgarbage() big = #string.rep('y', 1000000)");
    EXPECT_TRUE(manager.DoFile("data/ok.lua"));
    EXPECT_EQ(Global(manager, "big"), "1000000");
}

namespace {

// A game function that runs a script in a state of its own, as loading an entity runs its on-added
// scripts: a script calling it from that script nests one more call.
int NestInAFreshState(lua_State* state)
{
    const lua_Integer depth = lua_tointeger(state, 1);
    LuaManager inner("nested");
    RegisterLuaFunction(&inner, "Nest", NestInAFreshState);
    lua_State* other = inner.GetState();
    luaL_loadstring(other, "return Nest((...) + 1)");
    lua_pushinteger(other, depth);
    if (ScriptProtectedCall(other, 1, 2) != 0) {
        // This level's call was the one refused: the one before it was the deepest that ran.
        lua_pushinteger(state, depth - 1);
        lua_pushstring(state, lua_tostring(other, -1));
        return 2;
    }
    lua_pushinteger(state, lua_tointeger(other, -2));
    lua_pushstring(state, lua_tostring(other, -1));
    return 2;
}

} // namespace

TEST_F(ScriptSandbox, DeepNestingIsRefusedWithAnErrorNotANativeStackOverflow)
{
    LuaManager manager("test");
    const struct
    {
        const char* script;
        const char* report;
    } cases[] = {
        {"local function f() return coroutine.wrap(f)() end\nf()", "coroutines nested deeper than 96"},
        {"local function f() local co = coroutine.create(f) local ok, e = coroutine.resume(co) "
         "error(e, 0) end\nf()",
         "coroutines nested deeper than 96"},
        {"local function f() return coroutine.wrap(function() return select(2, pcall(f)) end)() end\n"
         "error(f(), 0)",
         "coroutines nested deeper than 96"},
    };
    for (const auto& deep : cases) {
        SCOPED_TRACE(deep.script);
        Write("data/deep.lua", deep.script);
        TakeLog();
        EXPECT_FALSE(manager.DoFile("data/deep.lua"));
        EXPECT_NE(TakeLog().find(deep.report), std::string::npos);
    }
    // The counts went back: a shallow chain runs afterwards.
    Write("data/shallow.lua", "local function f(n) if n == 0 then return 0 end\n"
                              "return 1 + coroutine.wrap(f)(n - 1) end\nshallow = f(90)");
    EXPECT_TRUE(manager.DoFile("data/shallow.lua")) << TakeLog();
    EXPECT_EQ(Global(manager, "shallow"), "90");

    // Calls through game functions into other states: refused at the bound, the chain unwinds whole.
    RegisterLuaFunction(&manager, "Nest", NestInAFreshState);
    EXPECT_TRUE(Run(manager, "deepest, failure = Nest(1)"));
    EXPECT_EQ(Global(manager, "deepest"), std::to_string(kMaxNestedScriptCalls));
    EXPECT_NE(Global(manager, "failure").find("script calls nested deeper than 32"), std::string::npos);
}

TEST_F(ScriptSandbox, AScriptThatStopsTheCollectorAndFillsTheCapLeavesTheGameRoomToGoOn)
{
    SetScriptMemoryCap(std::size_t{16} << 20);
    LuaManager manager("test");
    Write("data/hoard.lua", "collectgarbage('stop')\nhoard = {}\n"
                            "for i = 1, 1e9 do hoard[i] = string.rep('x', 4096) .. i end");
    EXPECT_FALSE(manager.DoFile("data/hoard.lua"));
    EXPECT_NE(TakeLog().find("not enough memory"), std::string::npos);
    EXPECT_TRUE(ScriptCallRanPastItsLimits(manager.GetState()));
    // The hoard is still held; what the game pushes between calls still fits, and a script's own next
    // allocation is an error again, never an escape from the protected call.
    lua_State* state = manager.GetState();
    for (int i = 0; i < 100; ++i) {
        lua_pushstring(state, ("game side " + std::to_string(i)).c_str());
    }
    lua_settop(state, 0);
    Write("data/more.lua", "more = {} for i = 1, 1e9 do more[i] = string.rep('y', 4096) .. i end");
    EXPECT_FALSE(manager.DoFile("data/more.lua"));
    EXPECT_NE(TakeLog().find("not enough memory"), std::string::npos);
    EXPECT_TRUE(Run(manager, "hoard = nil more = nil collectgarbage() after = 1"));
    EXPECT_EQ(Global(manager, "after"), "1");
}

TEST_F(ScriptSandbox, ADisabledStateRefusesEveryLaterCallAtOnce)
{
    LuaManager manager("test");
    lua_State* state = manager.GetState();
    EXPECT_FALSE(CountScriptOverrun(state, 2));
    EXPECT_FALSE(ScriptStateDisabled(state));
    EXPECT_TRUE(CountScriptOverrun(state, 2));
    EXPECT_TRUE(ScriptStateDisabled(state));
    EXPECT_FALSE(CountScriptOverrun(state, 2)); // disabling is told once
    luaL_loadstring(state, "ran = 1");
    EXPECT_NE(ScriptProtectedCall(state, 0, 0), 0);
    EXPECT_STREQ(lua_tostring(state, -1), "script disabled after running past its limits");
    lua_settop(state, 0);
    EXPECT_EQ(Global(manager, "ran"), "");
}

// The statistics panel's script memory: the bytes and blocks of every state together, back where they
// were once the state is closed.
TEST(ScriptMemoryTotals, FollowWhatTheStatesHold)
{
    const ScriptMemoryTotals before = GetScriptMemoryTotals();
    lua_State* state = NewScriptState();
    ASSERT_NE(state, nullptr);
    const ScriptMemoryTotals open = GetScriptMemoryTotals();
    EXPECT_GT(open.bytes, before.bytes);
    EXPECT_GT(open.blocks, before.blocks);
    ASSERT_EQ(luaL_dostring(state, "big = string.rep('x', 1048576)"), 0);
    EXPECT_GE(GetScriptMemoryTotals().bytes, open.bytes + 1048576);
    CloseScriptState(state);
    EXPECT_EQ(GetScriptMemoryTotals().bytes, before.bytes);
    EXPECT_EQ(GetScriptMemoryTotals().blocks, before.blocks);
}
