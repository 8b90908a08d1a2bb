#pragma once
// The fixture of the script host's tests: a fresh working folder (scripts are written under its
// "data/"), the loggers pointed at a file of the test's own, and the services with a clock the test
// drives.

#include "lua/lua_manager.h"
#include "lua/script_services.h"
#include "support/log_capture.h"
#include "support/scratch_working_folder.h"

#include <filesystem>
#include <fstream>
#include <lua.hpp>
#include <memory>
#include <string>

// Runs a chunk of text in the manager's state; false when it did not compile or run.
inline bool RunLuaText(LuaManager& manager, const std::string& code)
{
    lua_State* state = manager.GetState();
    const int top = lua_gettop(state);
    const bool ok = luaL_loadstring(state, code.c_str()) == 0 && lua_pcall(state, 0, 0, 0) == 0;
    lua_settop(state, top);
    return ok;
}

// The global's value as text ("" when it is no string or number).
inline std::string LuaGlobalText(LuaManager& manager, const char* name)
{
    lua_State* state = manager.GetState();
    lua_getfield(state, LUA_GLOBALSINDEX, name);
    const char* text = lua_tostring(state, -1);
    const std::string value = text ? text : "";
    lua_pop(state, 1);
    return value;
}

class LuaTest : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        mFolder = std::make_unique<ScratchWorkingFolder>(
            std::string("lua_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        ScriptServices services;
        services.frame_number = [this]() { return mFrame; };
        SetScriptServices(std::move(services));
    }
    void TearDown() override
    {
        SetScriptServices({});
        mFolder.reset();
        LogCapture::TearDown();
    }
    // Writes a file below the working folder and gives its path.
    std::string Write(const std::string& path, const std::string& text)
    {
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        if (!folder.empty()) {
            std::filesystem::create_directories(folder);
        }
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static bool Run(LuaManager& manager, const std::string& code) { return RunLuaText(manager, code); }
    static std::string Global(LuaManager& manager, const char* name) { return LuaGlobalText(manager, name); }

    std::unique_ptr<ScratchWorkingFolder> mFolder;
    int32_t mFrame = 0;
};
