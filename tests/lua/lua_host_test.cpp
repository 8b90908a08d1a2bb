// The script host: its states, loading and error lines, the table of built-in functions and the
// conventions every game function follows.

#include "lua/lua_binding.h"
#include "lua/lua_builtin_rows.h"
#include "lua/lua_script_loading.h"
#include "lua_test_fixture.h"

#include <gtest/gtest.h>

using LuaHost = LuaTest;

// Pins the table's length and three positions, the first, 117 and the last (index 174 of 175
// rows), so a row added or removed in front of one of them fails here. The loop then asks a fresh
// state for each row by name.
TEST_F(LuaHost, EveryBuiltinIsAGlobalFunctionInTableOrder)
{
    LuaManager manager("test");
    ASSERT_EQ(kBuiltinCount, 175u);
    EXPECT_STREQ(kBuiltinRows[0].name, "print");
    EXPECT_STREQ(kBuiltinRows[117].name, "RegisterSpawnFunction");
    EXPECT_STREQ(kBuiltinRows[174].name, "Debug_SaveTestPlayer");
    lua_State* state = manager.GetState();
    for (const BuiltinRow& row : kBuiltinRows) {
        lua_getfield(state, LUA_GLOBALSINDEX, row.name);
        EXPECT_TRUE(lua_iscfunction(state, -1)) << row.name;
        // lua_getfield pushes one value a round, and without this pop the loop would pile up 175
        // of them.
        lua_pop(state, 1);
    }
    // Registered under the table's name only; the standard print and dofile are replaced.
    EXPECT_TRUE(Run(manager, "SpawPersistentTeleport(1, 2, 3)"));
    EXPECT_FALSE(Run(manager, "SpawnPersistentTeleport(1, 2, 3)"));
    EXPECT_TRUE(Run(manager, "assert(print ~= nil and string.format ~= nil)"));
}

TEST_F(LuaHost, CountCheckWritesTheExactLineAndTheScriptGoesOn)
{
    LuaManager manager("test");
    // Taking the log also empties it, so this drops what construction wrote and the exact
    // comparison below sees the call's own line alone.
    TakeLog();
    // A wrong count raises no Lua error: the function writes its line and gives nothing back, so r
    // reads as empty text and the statement after it still runs.
    EXPECT_TRUE(Run(manager, "r = EntityAddChild(1) ; after = 'yes'"));
    EXPECT_EQ(TakeLog(),
              "LUA Error in (): EntityAddChild( parent_id, child_id ) requires 2 params, only 1 given\n");
    EXPECT_EQ(Global(manager, "after"), "yes");
    EXPECT_EQ(Global(manager, "r"), "");

    // The label is the owning manager's current script.
    manager.SetCurrentScript("data/scripts/x.lua");
    EXPECT_TRUE(Run(manager, "SetValueNumber('a')"));
    EXPECT_EQ(
        TakeLog(),
        "LUA Error in (data/scripts/x.lua): SetValueNumber( key, value ) requires 2 params, only 1 given\n");
}

TEST_F(LuaHost, PrintWritesEveryArgumentWithATabAndReportsNonStrings)
{
    LuaManager manager("test");
    TakeLog();
    // The tab follows each argument, the last one too, so 'a' and 1 give a, tab, 1, tab and then
    // the line end.
    EXPECT_TRUE(Run(manager, "print('a', 1)"));
    EXPECT_EQ(TakeLog(), "LUA: a\t1\t\n");
    // With no arguments nothing is logged, not even the prefix or an empty line.
    EXPECT_TRUE(Run(manager, "print()"));
    EXPECT_EQ(TakeLog(), "");
    EXPECT_TRUE(Run(manager, "print(nil)"));
    // The report is a whole line of the error logger, written before the print's line ends.
    EXPECT_EQ(TakeLog(), "LUA - lua_print( ... ) param 1 wasn't a string, string was expected\nLUA: \t\n");
    // Here the order differs from print: the prefix is already out when the report on param 1 is
    // written. The report lands behind it, and the empty text with its tab and then b follow on
    // the next line.
    EXPECT_TRUE(Run(manager, "print_error({}, 'b')"));
    EXPECT_EQ(TakeLog(),
              "LUA: LUA - lua_print_error( ... ) param 1 wasn't a string, string was expected\n\tb\t\n");
    // A number where a text is expected is its text.
    EXPECT_TRUE(Run(manager, "GlobalsGetValue(nil)"));
    EXPECT_EQ(
        TakeLog(),
        "LUA - GlobalsGetValue( key, default_value =  ) param 1 wasn't a string, string was expected\n");
}

TEST_F(LuaHost, DoFileReportsMissingCompileAndRunErrorsAndKeepsTheStack)
{
    LuaManager manager("test");
    lua_State* state = manager.GetState();
    // An empty path fails without a word, while a path that names no file fails with one line.
    EXPECT_FALSE(manager.DoFile(""));
    EXPECT_EQ(TakeLog(), "");
    EXPECT_FALSE(manager.DoFile("data/none.lua"));
    EXPECT_EQ(TakeLog(), "Error - LuaManager - DoFile(...) trying to call 'do file', but the file: "
                         "data/none.lua doesn't exist\n");
    // A missing file doesn't touch the flag, so this is still its starting value.
    EXPECT_FALSE(manager.GetLastLoadOk());

    // The chunk returns two values that DoFile has to drop. Left behind, they would make the
    // lua_gettop check further down find more than 0.
    Write("data/ok.lua", "x = 5 return 1, 2");
    EXPECT_TRUE(manager.DoFile("data/ok.lua"));
    EXPECT_TRUE(manager.GetLastLoadOk());
    EXPECT_EQ(Global(manager, "x"), "5");
    EXPECT_FALSE(manager.DoFile("data/none.lua"));
    EXPECT_TRUE(manager.GetLastLoadOk()); // a missing file leaves the flag
    TakeLog();

    // A compile error is logged twice, by the loader and then by DoFile. rfind with position 0 can
    // match only at the start of the log, so the first check is a "begins with" test that leaves
    // the rest of Lua's message open.
    Write("data/broken.lua", "x = = 1");
    EXPECT_FALSE(manager.DoFile("data/broken.lua"));
    const std::string log = TakeLog();
    EXPECT_EQ(log.rfind("\nError loading lua script data/broken.lua - [string \"data/broken.lua\"]:1:", 0),
              0u)
        << log;
    EXPECT_NE(log.find("Lua (DoFile) error at 'data/broken.lua': [string \"data/broken.lua\"]:1:"),
              std::string::npos);

    // This chunk compiles and fails only when run, so the loader's line is absent, yet the flag
    // reads false afterwards.
    Write("data/raises.lua", "error('boom')");
    EXPECT_FALSE(manager.DoFile("data/raises.lua"));
    EXPECT_EQ(TakeLog(), "Lua (DoFile) error at 'data/raises.lua': [string \"data/raises.lua\"]:1: boom\n");
    EXPECT_FALSE(manager.GetLastLoadOk());
    EXPECT_EQ(lua_gettop(state), 0);

    // On success LoadFile leaves the chunk on the stack as a function, and its caller has to run
    // or drop it.
    EXPECT_TRUE(manager.LoadFile("data/ok.lua"));
    EXPECT_EQ(lua_type(state, -1), LUA_TFUNCTION);
    lua_settop(state, 0);
}

// Dumps a real compiled chunk to a file and loads it like any script. Were it accepted, y would
// read 1 at the end.
TEST_F(LuaHost, PrecompiledChunksAreRefused)
{
    LuaManager manager("test");
    lua_State* state = manager.GetState();
    ASSERT_EQ(luaL_loadstring(state, "y = 1"), 0);
    std::string bytes;
    // Lua calls the writer once for each piece of the chunk, so every call appends. Returning 0
    // tells it to go on.
    lua_dump(
        state,
        [](lua_State*, const void* data, size_t size, void* out) {
            static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
            return 0;
        },
        &bytes);
    // lua_dump does not pop the function it dumps.
    lua_settop(state, 0);
    Write("data/compiled.lua", bytes);
    EXPECT_FALSE(manager.DoFile("data/compiled.lua"));
    EXPECT_NE(TakeLog().find("Error loading lua script data/compiled.lua"), std::string::npos);
    EXPECT_EQ(Global(manager, "y"), "");
}

TEST_F(LuaHost, DoFileFuncCallAsksForABooleanAnswer)
{
    LuaManager manager("test");
    Write("data/f.lua", "function yes() return true end function number() return 3 end");
    bool answer = false;
    manager.DoFileFuncCall("data/f.lua", "yes", &answer);
    EXPECT_TRUE(answer);
    EXPECT_EQ(TakeLog(), "");
    answer = false;
    // The 3 counts as true in a Lua condition, but only a real boolean is taken as an answer, so
    // the variable keeps the false it was given just before.
    manager.DoFileFuncCall("data/f.lua", "number", &answer);
    EXPECT_FALSE(answer);
    EXPECT_EQ(TakeLog(), "Function 'number' must return a boolean at 'data/f.lua'\n");
    // Two lines come from one call. The failed load is reported with an empty message, and the
    // function is called all the same, which fails because no global of that name exists.
    manager.DoFileFuncCall("data/missing.lua", "nothing");
    const std::string log = TakeLog();
    EXPECT_NE(log.find("Lua (DoFileFuncCall) error at 'data/missing.lua':  - tried calling nothing\n"),
              std::string::npos);
    EXPECT_NE(
        log.find("Lua (DoFileFuncCall) error at 'data/missing.lua': attempt to call a nil value - tried "
                 "calling nothing\n"),
        std::string::npos);
    EXPECT_EQ(lua_gettop(manager.GetState()), 0);
}

TEST_F(LuaHost, StatesTraceBackToTheirManagerWhileItLives)
{
    auto first = std::make_unique<LuaManager>("first");
    LuaManager second("second");
    EXPECT_EQ(LuaManager::FindByState(second.GetState()), &second);
    EXPECT_EQ(LuaManager::FindByState(first->GetState()), first.get());
    // After the reset this pointer is dangling and may serve only as a key for the lookup.
    lua_State* gone = first->GetState();
    first.reset();
    EXPECT_EQ(LuaManager::FindByState(gone), nullptr);

    // A reset gives a fresh state with the built-ins and none of the old globals.
    EXPECT_TRUE(Run(second, "kept = 1"));
    second.Reset();
    EXPECT_EQ(Global(second, "kept"), "");
    EXPECT_EQ(LuaManager::FindByState(second.GetState()), &second);
    EXPECT_TRUE(Run(second, "print('again')"));
}

TEST_F(LuaHost, EntryPointsLeaveTheStackAsFound)
{
    LuaManager manager("test");
    lua_State* state = manager.GetState();
    Write("data/s.lua", "function f() end return 1, 2, 3");
    // The 7 marks what the caller already had on the stack. One value leaked per round would leave
    // 10001 entries at the end instead of 1.
    lua_pushinteger(state, 7);
    for (int i = 0; i < 10000; ++i) {
        manager.DoFile("data/s.lua");
        if (manager.PassToLuaPrepare("f")) {
            manager.PassToLua("f", 0);
        }
    }
    EXPECT_EQ(lua_gettop(state), 1);
}

TEST_F(LuaHost, TableArgumentsReadInKeyOrderAndStringListsPushInOrder)
{
    LuaManager manager("test");
    lua_State* state = manager.GetState();
    ASSERT_TRUE(Run(manager, "t = { b = 1, a = 'x', [3] = true }"));
    lua_getfield(state, LUA_GLOBALSINDEX, "t");
    std::map<std::string, std::string> pairs;
    TakeLog();
    // The key 3 becomes the text "3" and the number 1 the text "1". A boolean has no such text, so
    // true is stored as empty and reported once. The table itself stays on the stack.
    lua_readtable(state, -1, pairs);
    EXPECT_EQ(lua_gettop(state), 1);
    EXPECT_EQ(pairs, (std::map<std::string, std::string>{{"3", ""}, {"a", "x"}, {"b", "1"}}));
    EXPECT_EQ(TakeLog(), "LUA - lua_readtable() param -2 wasn't a string, string was expected\n");
    lua_settop(state, 0);

    PushLuaStringList(state, {"one", "two"});
    lua_setfield(state, LUA_GLOBALSINDEX, "list");
    EXPECT_TRUE(Run(manager, "assert(#list == 2 and list[1] == 'one' and list[2] == 'two')"));
}

TEST_F(LuaHost, FunctionNamesAreTheDeclarationsAtLineStarts)
{
    // Only two of the five lines count: one starts with local, one is indented, and plain has no
    // parenthesis to end its name. In the quoted line the parenthesis between the quotes belongs
    // to the name, which ends at the next one.
    Write("data/names.lua", "function a.b:c( x )\nlocal function hidden()\nend\n  function indented()\n"
                            "function quoted\"(\"x( y )\nfunction plain\n");
    EXPECT_EQ(GetLuaFunctionNames("data/names.lua"), (std::vector<std::string>{"a.b:c", "quoted\"(\"x"}));
    EXPECT_TRUE(GetLuaFunctionNames("data/none.lua").empty());
}
