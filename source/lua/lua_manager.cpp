/*
 * Owns a Lua state from creation to close and runs files, queued time-outs and native-to-script
 * calls in it. Construction puts the manager on a locked process-wide list, then opens a state and
 * fills it with the game's functions. Files go through a shared load-or-run path, while time-outs
 * wait in a list sorted by due time and end in DoFileFuncCall. Calls from native code take two
 * steps: PassToLuaPrepare pushes the function, the caller pushes the arguments, and PassToLua
 * makes the call. The lock guards the list and the state pointer, not the running of scripts.
 */
#include "lua/lua_manager.h"

#include "lua/lua_lightning_functions.h"
#include "lua/lua_script_loading.h"
#include "lua/script_sandbox.h"
#include "lua/script_services.h"
#include "utils/logger/logger.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <lua.hpp>
#include <mutex>
#include <new>

namespace {

// Both live until the process is gone: managers held by other static objects (the biome spawn scripts)
// are destroyed at exit after this file's statics would be, and still take themselves off the list.
std::mutex& ListMutex()
{
    static auto* const mutex = new std::mutex();
    return *mutex;
}

std::vector<LuaManager*>& LiveList()
{
    static auto* const list = new std::vector<LuaManager*>();
    return *list;
}

// The error text a failed load or run left above `top`; empty when nothing was pushed.
std::string ErrorAbove(lua_State* state, int top)
{
    // The height is compared first because a failure that pushed nothing would otherwise have an
    // older value of the caller's read as its error text.
    return lua_gettop(state) > top ? LuaErrorText(state) : std::string();
}

} // namespace

// [SECTION] Life

LuaManager::LuaManager(std::string name) : mName(std::move(name))
{
    {
        const std::lock_guard<std::mutex> lock(ListMutex());
        LiveList().push_back(this);
    }
    OpenState();
}

LuaManager::~LuaManager()
{
    // The state is closed while the manager is still listed, and its pointer is already null by
    // then, so a lookup by the old state no longer finds this manager.
    CloseState();
    mLastLoadOk = false;
    mCurrentScript.clear();
    mTimeouts.clear();
    const std::lock_guard<std::mutex> lock(ListMutex());
    std::vector<LuaManager*>& list = LiveList();
    const auto entry = std::find(list.begin(), list.end(), this);
    if (entry != list.end()) {
        list.erase(entry);
    }
}

void LuaManager::OpenState()
{
    lua_State* state = NewScriptState();
    if (!state) {
        throw std::bad_alloc();
    }
    // The state becomes visible to lookups only once it is complete.
    {
        const std::lock_guard<std::mutex> lock(ListMutex());
        mState = state;
    }
    // The built-ins go in first. Registering a name again replaces the global, so a lightning
    // function would win over a built-in of the same name.
    RegisterBuiltinLuaApi();
    RegisterLightningScriptFunctions(*this);
}

void LuaManager::CloseState()
{
    lua_State* state = nullptr;
    {
        // The pointer is taken away under the lock but the state is closed outside it. std::mutex
        // is not recursive, so code run by the close that called FindByState would otherwise block
        // on its own thread's lock.
        const std::lock_guard<std::mutex> lock(ListMutex());
        state = mState;
        mState = nullptr;
    }
    CloseScriptState(state);
}

// Queued time-outs, the name, the last-load flag and the current script survive a reset. A
// lua_State pointer fetched before it is stale afterwards.
void LuaManager::Reset()
{
    CloseState();
    OpenState();
}

LuaManager* LuaManager::FindByState(lua_State* state)
{
    // The lock covers the search alone. The caller must know by other means that the manager
    // outlives its use of the pointer.
    const std::lock_guard<std::mutex> lock(ListMutex());
    for (LuaManager* manager : LiveList()) {
        if (manager->mState == state) {
            return manager;
        }
    }
    return nullptr;
}

std::vector<LuaManager*> LuaManager::GetLiveManagers()
{
    const std::lock_guard<std::mutex> lock(ListMutex());
    // Returns a copy, so the caller can walk it without the lock while other managers come and go.
    return LiveList();
}

void LuaManager::RegisterLuaFunction(const std::string& name, lua_CFunction function)
{
    // A closure with no upvalues is a plain C function. lua_setfield pops it again, which leaves
    // the stack level.
    lua_pushcclosure(mState, function, 0);
    lua_setfield(mState, LUA_GLOBALSINDEX, name.c_str());
}

void RegisterLuaFunction(LuaManager* manager, const std::string& name, lua_CFunction function)
{
    manager->RegisterLuaFunction(name, function);
}

void LuaManager::SetCurrentScript(const std::string& file)
{
    mCurrentScript = file;
    if (ScriptDebugLua()) {
        logger << "Lua doing file: " << file << "\n";
    }
}

// [SECTION] Files

bool LuaManager::DoFile(const std::string& file)
{
    return LoadOrRunFile(file, true);
}

bool LuaManager::LoadFile(const std::string& file)
{
    return LoadOrRunFile(file, false);
}

bool LuaManager::LoadOrRunFile(const std::string& file, bool run)
{
    if (file.empty()) {
        return false;
    }
    const char* operation = run ? "DoFile" : "LoadFile";
    if (!DoesScriptFileExist(file)) {
        logger_error << "Error - LuaManager - " << operation
                     << "(...) trying to call 'do file', but the file: " << file << " doesn't exist\n";
        return false;
    }
    const int top = lua_gettop(mState);
    const int status = run ? RunLuaScript(mState, file.c_str()) : LoadLuaScript(mState, file.c_str());
    mLastLoadOk = status == 0;
    if (!mLastLoadOk) {
        logger << "Lua (" << operation << ") error at '" << file << "': " << ErrorAbove(mState, top) << "\n";
    }
    // A run leaves nothing; a load leaves the compiled chunk for the caller.
    if (run || !mLastLoadOk) {
        lua_settop(mState, top);
    }
    return mLastLoadOk;
}

// A failed run is logged but does not stop the call, so a global of that name left by an earlier
// run is still called. The last-load flag is not touched here.
void LuaManager::DoFileFuncCall(const std::string& file, const std::string& function, bool* result)
{
    const int top = lua_gettop(mState);
    if (RunLuaScript(mState, file.c_str()) != 0) {
        logger << "Lua (DoFileFuncCall) error at '" << file << "': " << ErrorAbove(mState, top);
        if (!function.empty()) {
            logger << " - tried calling " << function;
        }
        logger << "\n";
    }
    lua_settop(mState, top);
    if (!function.empty()) {
        lua_checkstack(mState, 3);
        lua_getfield(mState, LUA_GLOBALSINDEX, function.c_str());
        // With one result asked for, Lua fills in nil when the function returns nothing, so the
        // boolean test below has a value to look at. When the answer is no boolean, *result keeps
        // what the caller put there.
        const int status = ScriptProtectedCall(mState, 0, result ? 1 : 0);
        if (result) {
            if (lua_isboolean(mState, -1)) {
                *result = lua_toboolean(mState, -1) != 0;
            } else {
                logger << "Function '" << function << "' must return a boolean at '" << file << "'\n";
            }
        }
        if (status != 0) {
            logger << "Lua (DoFileFuncCall) error at '" << file << "': " << LuaErrorText(mState)
                   << " - tried calling " << function << "\n";
        }
    }
    lua_settop(mState, top);
}

// [SECTION] Time-outs

void LuaManager::AddTimeout(float delay, const std::string& file, const std::string& function)
{
    // A time-out due at no number would stand first for ever and hold back every later one.
    if (!std::isfinite(delay)) {
        logger_error << "Lua - time-out of " << file << " refused: its delay is " << delay << "\n";
        return;
    }
    auto timeout = std::make_unique<LuaTimeout>();
    // At clock 12 a delay of 1.5 gives a due time of 13.5. A negative delay is accepted and is
    // already past.
    timeout->due = static_cast<float>(ScriptClockSeconds()) + delay;
    timeout->file = file;
    timeout->function = function;
    mTimeouts.push_back(std::move(timeout));
    // Stable: equal due times keep the order in which they were added.
    mTimeouts.sort([](const std::unique_ptr<LuaTimeout>& a, const std::unique_ptr<LuaTimeout>& b) {
        return a->due < b->due;
    });
}

void LuaManager::RunTimeouts()
{
    while (!mTimeouts.empty()) {
        // The comparison is strict: a time-out due at 13.5 waits while the clock reads 13.5. The
        // clock and the front entry are read anew each round, since the call before may have
        // changed both.
        if (!(static_cast<float>(ScriptClockSeconds()) > mTimeouts.front()->due)) {
            return;
        }
        // The texts are copied and the entry removed before the call. A script that queues a
        // time-out re-sorts the list, and a pop after the call could then remove a different
        // entry.
        const std::string file = mTimeouts.front()->file;
        const std::string function = mTimeouts.front()->function;
        mTimeouts.pop_front();
        DoFileFuncCall(file, function, nullptr);
    }
}

// [SECTION] Calls from native code

bool LuaManager::PassToLuaPrepare(const std::string& function)
{
    lua_checkstack(mState, 1);
    lua_getfield(mState, LUA_GLOBALSINDEX, function.c_str());
    // The nil stays on the stack too, so after false the caller has to pop it.
    if (lua_isnil(mState, -1)) {
        logger_error << "Lua PassToLua error: Couldn't find function: " << function << "\n";
        return false;
    }
    return true;
}

void LuaManager::PassToLua(const std::string& function, int argument_count)
{
    // The height below the function: with 5 values on the stack and 2 arguments, 5 - 2 - 1 = 2,
    // the function being at 3. Restoring it also drops an error message.
    const int top = lua_gettop(mState) - argument_count - 1;
    if (ScriptProtectedCall(mState, argument_count, 0) != 0) {
        logger_error << "Lua PassToLua error at: " << LuaErrorText(mState) << " - trying to call function "
                     << function << "\n";
    }
    // A negative index would make lua_settop count from the top, hence the floor of 0.
    lua_settop(mState, std::max(top, 0));
}

void LuaManager::DumpStack() const
{
    const int top = lua_gettop(mState);
    std::printf("---- Begin Lua Stack ----\n");
    std::printf("Stack size: %i\n\n", top);
    for (int n = top; n >= 1; --n) {
        // The same slot counted from the top: of 3 values, slot 3 is -1 and slot 1 is -3.
        const int negative = n - top - 1;
        switch (lua_type(mState, n)) {
        case LUA_TBOOLEAN:
            std::printf("%i -- (%i) ---- %s", n, negative, lua_toboolean(mState, n) ? "true" : "false");
            break;
        case LUA_TNUMBER:
            std::printf("%i -- (%i) ---- %g", n, negative, lua_tonumber(mState, n));
            break;
        case LUA_TSTRING:
            // lua_tostring changes a number into a string in place, so it is used here just for
            // values that are strings already.
            std::printf("%i -- (%i) ---- `%s'", n, negative, lua_tostring(mState, n));
            break;
        default:
            std::printf("%i -- (%i) ---- %s", n, negative, lua_typename(mState, lua_type(mState, n)));
            break;
        }
        std::printf("\n");
    }
    std::printf("---- End Lua Stack ----\n");
    std::printf("\n");
}

LuaManager* GetGlobalLuaManager()
{
    // The object is never deleted, so its destructor does not run at exit and other static objects
    // can still use it while they are torn down.
    static LuaManager* const manager = new LuaManager("GlobalLuaManager"); // kept until the program ends
    return manager;
}
