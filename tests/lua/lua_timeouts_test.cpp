// dofile, loadfile and the time-outs of the global state, on the game's frames (the clock a test stands in
// for the platform's), which the test drives.

#include "lua_test_fixture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using LuaTimeouts = LuaTest;

TEST_F(LuaTimeouts, RunInDueOrderOnlyOnceTheClockIsPastAndEqualDelaysKeepCallOrder)
{
    LuaManager global("timeouts");
    Write("data/t.lua", "order = (order or '')");
    Write("data/f.lua", "function a() order = order .. 'a' end function b() order = order .. 'b' end "
                        "function c() order = order .. 'c' end");
    ASSERT_TRUE(global.DoFile("data/t.lua"));
    global.AddTimeout(0.5f, "data/f.lua", "a");
    global.AddTimeout(0.2f, "data/f.lua", "b");
    global.AddTimeout(0.5f, "data/f.lua", "c");
    EXPECT_EQ(global.GetTimeoutCount(), 3u);

    mFrame += 12; // 0.2 s of frames of 1/60 s: due exactly now, not yet
    global.RunTimeouts();
    EXPECT_EQ(Global(global, "order"), "");
    mFrame += 1;
    global.RunTimeouts();
    EXPECT_EQ(Global(global, "order"), "b");
    mFrame += 60;
    global.RunTimeouts();
    EXPECT_EQ(Global(global, "order"), "bac");
    EXPECT_EQ(global.GetTimeoutCount(), 0u);
}

TEST_F(LuaTimeouts, ATimeOutSetWhileTimeOutsRunJoinsThePassWhenDue)
{
    LuaManager global("timeouts");
    Write("data/chain.lua",
          "function first() n = (n or 0) + 1 SetTimeOut(-1, 'data/chain.lua', 'second') end "
          "function second() n = n + 10 end");
    // SetTimeOut always adds to the global state.
    ASSERT_TRUE(Run(global, "SetTimeOut(0.1, 'data/chain.lua', 'first')"));
    EXPECT_EQ(global.GetTimeoutCount(), 0u);
    EXPECT_EQ(GetGlobalLuaManager()->GetTimeoutCount(), 1u);
    mFrame += 60;
    GetGlobalLuaManager()->RunTimeouts();
    EXPECT_EQ(Global(*GetGlobalLuaManager(), "n"), "11");
}

TEST_F(LuaTimeouts, FallDueByGameFramesNotByTimeOnTheClock)
{
    LuaManager global("timeouts");
    Write("data/f.lua", "function f() ran = (ran or 0) + 1 end");
    global.AddTimeout(0.01f, "data/f.lua", "f");
    // A loaded machine plays fewer frames in the same time: the time-out waits for the frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    global.RunTimeouts();
    EXPECT_EQ(global.GetTimeoutCount(), 1u);
    mFrame += 1;
    global.RunTimeouts();
    EXPECT_EQ(Global(global, "ran"), "1");
    EXPECT_EQ(global.GetTimeoutCount(), 0u);
}

TEST_F(LuaTimeouts, SetTimeOutWithTooFewArgumentsWritesBothLinesAndAddsNothing)
{
    LuaManager manager("test");
    const size_t before = GetGlobalLuaManager()->GetTimeoutCount();
    TakeLog();
    ASSERT_TRUE(Run(manager, "SetTimeOut(1)"));
    EXPECT_EQ(TakeLog(), "Lua - SetTimeOut failed, 2 parameter needed (time_to_execute, file_to_execute, "
                         "function_to_call)\nLua - error - SetTimeOut( time_to_execute, file_to_execute, "
                         "function_to_call) , file_to_execute was NULL\n");
    EXPECT_EQ(GetGlobalLuaManager()->GetTimeoutCount(), before);
}

TEST_F(LuaTimeouts, DoFileAndLoadFileReadThroughTheGameFileSystem)
{
    LuaManager manager("test");
    Write("data/lib.lua", "lib_loaded = (lib_loaded or 0) + 1 return 'result'");
    Write("data/bad.lua", "x = = 2");
    Write("data/raises.lua", "partly = 1 error('midway')");
    TakeLog();
    EXPECT_TRUE(Run(manager, "r = dofile('data/lib.lua') dofile('data/lib.lua')"));
    EXPECT_EQ(Global(manager, "lib_loaded"), "2");
    EXPECT_EQ(Global(manager, "r"), ""); // dofile gives nothing back
    EXPECT_EQ(TakeLog(), "");

    // A run error stays inside dofile: nothing is written and the script gets nothing and goes on.
    EXPECT_TRUE(Run(manager, "r = dofile('data/raises.lua') went_on = 1"));
    EXPECT_EQ(Global(manager, "partly"), "1");
    EXPECT_EQ(Global(manager, "went_on"), "1");
    EXPECT_EQ(TakeLog(), "");

    EXPECT_TRUE(Run(manager, "ok = type(loadfile('data/lib.lua'))"));
    EXPECT_EQ(Global(manager, "ok"), "function");
    EXPECT_TRUE(Run(manager, "m = loadfile('data/missing.lua')"));
    EXPECT_EQ(Global(manager, "m"), "data/missing.lua");
    EXPECT_TRUE(Run(manager, "e = loadfile('data/bad.lua')"));
    EXPECT_EQ(Global(manager, "e").rfind("[string \"data/bad.lua\"]:1:", 0), 0u);
    EXPECT_NE(TakeLog().find("\nError loading lua script data/bad.lua - "), std::string::npos);

    // Paths are the file system's: nothing outside the working folder is read.
    EXPECT_TRUE(Run(manager, "o = loadfile('../outside.lua')"));
    EXPECT_EQ(Global(manager, "o"), "../outside.lua");
}
