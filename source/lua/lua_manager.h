#pragma once
// LuaManager: one sandboxed Lua state (LuaJIT, the Lua 5.1 interface; lua/script_sandbox.h says what a
// script may reach and the limits of its calls) with the 175 built-in game functions, the time-outs
// queued in it and the flags of its last load. The game keeps several side by side (component scripts, spawn
// scripts, the global state of the time-outs), each with its own globals and a name that tells where it was
// made.
//
// Every live manager stands in one process-wide list, through which a Lua state is traced back to its
// manager (FindByState). The list has its own lock, so managers may be made on a loading job while the
// main thread runs scripts; each manager and its state are still driven by one thread at a time.
//
// Every entry point leaves the state's stack as it found it, except LoadFile (the compiled chunk on
// top, for the caller to take) and PassToLuaPrepare (the function, for the caller's PassToLua).
// Script errors are logged and never stop the caller.

#include "components/common/lua_value_union.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

struct lua_State;
using lua_CFunction = int (*)(lua_State*);

// One pending time-out: run `file` and then call `function` (none when empty) once the clock is past
// `due` (seconds, ScriptClockSeconds).
struct LuaTimeout
{
    float due = 0.0f; // seconds, single precision as the clock is read
    std::string file;
    std::string function;
    lua_State* state = nullptr;
};

class LuaManager
{
public:
    // Creates the sandboxed state and registers the built-in functions; std::bad_alloc when no state
    // could be made.
    explicit LuaManager(std::string name);
    virtual ~LuaManager();
    LuaManager(const LuaManager&) = delete;
    LuaManager& operator=(const LuaManager&) = delete;

    // Runs every time-out that has fallen due by the clock, in due order.
    virtual void RunTimeouts();
    // Runs the file in the state. False for an empty name (nothing logged, the last-load flag kept), a
    // missing file (logged, flag kept), and a load or run error (logged, flag false).
    virtual bool DoFile(const std::string& file);

    // As DoFile without running: on success the compiled chunk is left on top of the stack.
    bool LoadFile(const std::string& file);
    // Runs the file, then calls its global `function` (when not empty); with `result`, the function's
    // boolean answer is stored there. Errors are logged; the stack is emptied at the end.
    void DoFileFuncCall(const std::string& file, const std::string& function, bool* result = nullptr);
    // A fresh sandboxed state with the built-ins; every global of the old one is gone.
    void Reset();
    // Queues a time-out `delay` seconds of the clock from now, after every one due no later; a delay
    // that is not finite is refused (logged).
    void AddTimeout(float delay, const std::string& file, const std::string& function);
    // The script named in count-check reports; with DEBUG_LUA on, logs "Lua doing file: ".
    void SetCurrentScript(const std::string& file);

    // Pushes the global `function`; false (logged) when it is nil. The value stays pushed either way.
    bool PassToLuaPrepare(const std::string& function);
    // Calls the function below `argument_count` pushed arguments, protected; errors are logged.
    void PassToLua(const std::string& function, int argument_count);
    // Prints the whole stack to standard output (developer aid).
    void DumpStack() const;

    // Stores the function as a global of that name, replacing whatever was there.
    void RegisterLuaFunction(const std::string& name, lua_CFunction function);
    // The 175 built-in functions, in their fixed order.
    void RegisterBuiltinLuaApi();

    lua_State* GetState() const { return mState; }
    const std::string& GetName() const { return mName; }
    bool GetLastLoadOk() const { return mLastLoadOk; }
    const std::string& GetCurrentScript() const { return mCurrentScript; }
    size_t GetTimeoutCount() const { return mTimeouts.size(); }

    // The first live manager whose state is `state`; null when none is.
    static LuaManager* FindByState(lua_State* state);
    // Every live manager, oldest first.
    static std::vector<LuaManager*> GetLiveManagers();

private:
    bool LoadOrRunFile(const std::string& file, bool run);
    void OpenState();
    void CloseState();

    std::string mName;
    lua_State* mState = nullptr;
    std::list<std::unique_ptr<LuaTimeout>> mTimeouts;
    bool mLastLoadOk = false;
    std::string mCurrentScript;
};

// RegisterLuaFunction with the manager as an explicit argument.
void RegisterLuaFunction(LuaManager* manager, const std::string& name, lua_CFunction function);

// The global state that runs the time-outs, "GlobalLuaManager", made on first use and kept until the
// program ends.
LuaManager* GetGlobalLuaManager();
