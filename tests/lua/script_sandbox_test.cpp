// What a data script can reach (no process, file, native library or FFI access; files only under
// data/) and the limits of its calls (time, memory): each breach ends in an error naming the script, and
// the game's state goes on.

#include "lua/script_sandbox.h"
#include "lua_test_fixture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

class ScriptSandbox : public LuaTest
{
protected:
    void TearDown() override
    {
        SetScriptCallTimeLimit(kScriptCallTimeLimitSeconds);
        SetScriptMemoryCap(kScriptMemoryCapBytes);
        LuaTest::TearDown();
    }
};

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
    for (const char* loop : loops) {
        SCOPED_TRACE(loop);
        Write("data/loop.lua", loop);
        TakeLog();
        EXPECT_FALSE(manager.DoFile("data/loop.lua"));
        const std::string log = TakeLog();
        EXPECT_NE(log.find("Lua (DoFile) error at 'data/loop.lua': [string \"data/"), std::string::npos)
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

    // The state goes on: the next call has its own time.
    EXPECT_TRUE(Run(manager, "after = 'yes'"));
    Write("data/ok.lua", "ok = 1");
    EXPECT_TRUE(manager.DoFile("data/ok.lua"));
    EXPECT_EQ(Global(manager, "ok"), "1");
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
