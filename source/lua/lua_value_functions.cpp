// The script functions that keep values: the ids of what is being run, a script component's own
// values, the world state's script globals and run flags, the tunables, the session statistics and the
// persistent flags.

#include "component_framework/update_loop.h"
#include "components/world_props/world_state_component.h"
#include "gameplay_utils/tables/run_flags.h"
#include "lua/lua_binding.h"
#include "lua/lua_builtin_functions.h"
#include "lua/script_services.h"
#include "lua/script_update_context.h"
#include "utils/logger/logger.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <lua.hpp>

namespace {

// The value store of the script component being run; logs "<function>() called outside LuaComponent
// context" when there is none.
ScriptValueStore* ValueStoreOrReport(lua_State* state, const char* function)
{
    // Null outside a component's run, for example when no updated component is set. Callers then
    // return without a result, which the script sees as nil.
    ScriptValueStore* store = GetUpdatedValueStore();
    if (!store) {
        logger_error << "LUA Error in (" << GetLuaContextLabel(state) << "): " << function
                     << "() called outside LuaComponent context\n";
    }
    return store;
}

// The cell of the key, created as eight zero bytes when new; `created` tells which.
lua::ValueUnion& Cell(ScriptValueStore& store, const std::string& key, bool& created)
{
    const auto found = store.find(key);
    // The caller needs this to tell a new key from one that really holds zero.
    created = found == store.end();
    if (created) {
        // A new cell holds the double 0.0: eight zero bytes.
        return store.emplace(key, lua::ValueUnion{}).first->second;
    }
    return found->second;
}

// Calling an empty std::function would throw, so a service that is not set gives empty text
// instead.
std::string TextOf(const std::function<std::string(const std::string&)>& service, const std::string& key)
{
    return service ? service(key) : std::string();
}

} // namespace

// [SECTION] Ids

int lua_GetUpdatedEntityID(lua_State* state)
{
    // Takes no arguments and checks none. The value describes the run in progress, so a script
    // should not keep it for later frames.
    PushInteger(state, gUpdatedEntityID);
    return 1;
}

int lua_GetUpdatedComponentID(lua_State* state)
{
    PushInteger(state, GetUpdatedComponentId());
    return 1;
}

// [SECTION] A script component's values

namespace {

// How each kind of value reads its argument (numbers and integers refuse what is not finite or out of
// range) and uses the eight bytes of a cell: numbers the whole
// cell as a double, integers its first four bytes, booleans its first byte.
struct NumberKind
{
    static constexpr const char* kGet = "GetValueNumber";
    static constexpr const char* kGetSignature = "GetValueNumber( key, default_value )";
    static constexpr const char* kSet = "SetValueNumber";
    static constexpr const char* kSetSignature = "SetValueNumber( key, value )";
    static std::optional<double> Read(lua_State* state, int position, const char* signature)
    {
        return ReadFiniteNumber(state, position, signature);
    }
    static void Store(lua::ValueUnion& cell, double value) { cell.number = value; }
    static void Push(lua_State* state, const lua::ValueUnion& cell) { PushNumber(state, cell.number); }
};

struct IntegerKind
{
    static constexpr const char* kGet = "GetValueInteger";
    static constexpr const char* kGetSignature = "GetValueInteger( key, default_value )";
    static constexpr const char* kSet = "SetValueInteger";
    static constexpr const char* kSetSignature = "SetValueInteger( key, value )";
    static std::optional<int32_t> Read(lua_State* state, int position, const char* signature)
    {
        return ReadCheckedInteger(state, position, signature);
    }
    // Writes four of the eight bytes. In a new cell the rest is zero; in a cell that held a double
    // the other four bytes keep their old content.
    static void Store(lua::ValueUnion& cell, int32_t value) { cell.integer = value; }
    static void Push(lua_State* state, const lua::ValueUnion& cell) { PushInteger(state, cell.integer); }
};

struct BoolKind
{
    static constexpr const char* kGet = "GetValueBool";
    static constexpr const char* kGetSignature = "GetValueBool( key, default_value )";
    static constexpr const char* kSet = "SetValueBool";
    static constexpr const char* kSetSignature = "SetValueBool( key, value )";
    // Returned as an optional like the other kinds, so that the shared code can test for a missing
    // value in one way.
    static std::optional<bool> Read(lua_State* state, int position, const char* /*signature*/)
    {
        return ReadBool(state, position);
    }
    static void Store(lua::ValueUnion& cell, bool value) { cell.boolean = value; }
    // The first byte as 0 or 1, whatever wrote it.
    static void Push(lua_State* state, const lua::ValueUnion& cell)
    {
        // Copied as a raw byte, because a bool whose byte is neither 0 nor 1 has no defined value.
        // On a little-endian machine a cell holding the integer 2 reads as true, and one holding
        // 256 as false, since its first byte is 0.
        unsigned char first = 0;
        std::memcpy(&first, &cell, 1);
        PushBool(state, first != 0);
    }
};

// Reading also writes: a key that is not there yet is created with the default.
// GetValueInteger("n", 5) on a new key stores and returns 5, and a later GetValueInteger("n", 9)
// still returns 5.
template <typename Kind> int GetValueOfKind(lua_State* state)
{
    if (!CheckArgumentCount(state, 2, Kind::kGetSignature)) {
        return 0;
    }
    const std::string key = ReadString(state, 1, Kind::kGetSignature);
    const auto fallback = Kind::Read(state, 2, Kind::kGetSignature);
    // Tests whether a value was read, not the value itself, so false and 0 are good defaults. A
    // refused default ends the call even when the key exists.
    if (!fallback) {
        return 0;
    }
    // Looked up only after the arguments are read, so a refused call leaves no new cell behind.
    ScriptValueStore* store = ValueStoreOrReport(state, Kind::kGet);
    if (!store) {
        return 0;
    }
    bool created = false;
    lua::ValueUnion& cell = Cell(*store, key, created);
    if (created) {
        Kind::Store(cell, *fallback);
    }
    Kind::Push(state, cell);
    return 1;
}

// Replaces whatever the key held, of whichever kind, and returns nothing to the script. A refused
// value leaves the old one in place.
template <typename Kind> int SetValueOfKind(lua_State* state)
{
    if (!CheckArgumentCount(state, 2, Kind::kSetSignature)) {
        return 0;
    }
    const std::string key = ReadString(state, 1, Kind::kSetSignature);
    const auto value = Kind::Read(state, 2, Kind::kSetSignature);
    if (!value) {
        return 0;
    }
    if (ScriptValueStore* store = ValueStoreOrReport(state, Kind::kSet)) {
        bool created = false;
        // `created` is only there because Cell asks for it; old and new cells are written alike.
        Kind::Store(Cell(*store, key, created), *value);
    }
    return 0;
}

} // namespace

int lua_GetValueNumber(lua_State* state)
{
    return GetValueOfKind<NumberKind>(state);
}

int lua_SetValueNumber(lua_State* state)
{
    return SetValueOfKind<NumberKind>(state);
}

int lua_GetValueInteger(lua_State* state)
{
    return GetValueOfKind<IntegerKind>(state);
}

int lua_SetValueInteger(lua_State* state)
{
    return SetValueOfKind<IntegerKind>(state);
}

int lua_GetValueBool(lua_State* state)
{
    return GetValueOfKind<BoolKind>(state);
}

int lua_SetValueBool(lua_State* state)
{
    return SetValueOfKind<BoolKind>(state);
}

// [SECTION] Script globals and run flags of the world state

int lua_GlobalsSetValue(lua_State* state)
{
    constexpr const char* kSignature = "GlobalsSetValue( key, value )";
    if (!CheckArgumentCount(state, 2, kSignature)) {
        return 0;
    }
    const std::string key = ReadString(state, 1, kSignature);
    const std::string value = ReadString(state, 2, kSignature);
    // Without a world state the value is dropped and the script is not told. Values are kept as
    // text, so a script that stores a number has to convert it back itself.
    if (WorldStateComponent* world = GetWorldStateComponent()) {
        world->lua_globals[key] = value;
    }
    return 0;
}

int lua_GlobalsGetValue(lua_State* state)
{
    constexpr const char* kSignature = "GlobalsGetValue( key, default_value =  )";
    if (!CheckArgumentCount(state, 1, kSignature)) {
        return 0;
    }
    const std::string key = ReadString(state, 1, kSignature);
    // The default is optional although the signature lists it: with one argument the fallback is
    // the empty string.
    const std::string fallback = lua_gettop(state) >= 2 ? ReadString(state, 2, kSignature) : std::string();
    // Unlike the GetValue functions, this does not store the default, so another call with a
    // different default gets that one. The fallback also serves when there is no world state.
    std::string value = fallback;
    if (const WorldStateComponent* world = GetWorldStateComponent()) {
        const auto found = world->lua_globals.find(key);
        if (found != world->lua_globals.end()) {
            value = found->second;
        }
    }
    PushString(state, value);
    return 1;
}

int lua_GameAddFlagRun(lua_State* state)
{
    constexpr const char* kSignature = "GameAddFlagRun( flag )";
    if (!CheckArgumentCount(state, 1, kSignature)) {
        return 0;
    }
    GameAddFlagRunNative(GetWorldStateComponent(), ReadString(state, 1, kSignature));
    return 0;
}

int lua_GameHasFlagRun(lua_State* state)
{
    constexpr const char* kSignature = "bool Lua_GameHasFlagRun( flag )";
    if (!CheckArgumentCount(state, 1, kSignature)) {
        return 0;
    }
    const std::string flag = ReadString(state, 1, kSignature);
    const WorldStateComponent* world = GetWorldStateComponent();
    // Without a world state the answer is false. The search walks the whole list, so the order of
    // the flags does not matter here.
    PushBool(state, world && std::find(world->flags.begin(), world->flags.end(), flag) != world->flags.end());
    return 1;
}

int lua_GameRemoveFlagRun(lua_State* state)
{
    constexpr const char* kSignature = "GameRemoveFlagRun( flag )";
    if (!CheckArgumentCount(state, 1, kSignature)) {
        return 0;
    }
    const std::string flag = ReadString(state, 1, kSignature);
    WorldStateComponent* world = GetWorldStateComponent();
    if (!world) {
        return 0;
    }
    // Takes out the first match only; a flag that is not in the list changes nothing. Filling the
    // gap from the end avoids shifting the rest: removing A from A, B, C leaves C, B.
    const auto found = std::find(world->flags.begin(), world->flags.end(), flag);
    if (found != world->flags.end()) {
        // The last flag takes the removed one's place.
        *found = world->flags.back();
        world->flags.pop_back();
    }
    return 0;
}

// [SECTION] Tunables and statistics

namespace {

// key -> the service's text for it (empty without the service). One result.
int PushServiceText(lua_State* state, const char* signature,
                    const std::function<std::string(const std::string&)>& service)
{
    // With too few arguments the script gets no result at all, which differs from the empty text
    // of a service that is not set.
    if (!CheckArgumentCount(state, 1, signature)) {
        return 0;
    }
    PushString(state, TextOf(service, ReadString(state, 1, signature)));
    return 1;
}

// key -> the service's answer for it (false without the service). One result.
int PushServiceAnswer(lua_State* state, const char* signature,
                      const std::function<bool(const std::string&)>& service)
{
    if (!CheckArgumentCount(state, 1, signature)) {
        return 0;
    }
    const std::string key = ReadString(state, 1, signature);
    // The test of the service comes first, so an unset one gives false and is never called.
    PushBool(state, service && service(key));
    return 1;
}

// For services without key or answer; one that is not set makes the script function do nothing.
void RunService(const std::function<void()>& service)
{
    if (service) {
        service();
    }
}

} // namespace

int lua_MagicNumbersGetValue(lua_State* state)
{
    return PushServiceText(state, "MagicNumbersGetValue( key )", GetScriptServices().magic_number_text);
}

int lua_StatsGetValue(lua_State* state)
{
    return PushServiceText(state, "StatsGetValue( key )", GetScriptServices().stats_value);
}

int lua_StatsBiomeGetValue(lua_State* state)
{
    return PushServiceText(state, "StatsBiomeGetValue( key )", GetScriptServices().stats_biome_value);
}

int lua_StatsBiomeReset(lua_State* /*state*/)
{
    RunService(GetScriptServices().stats_biome_reset);
    return 0;
}

int lua_StatsLogPlayerKill(lua_State* /*state*/)
{
    RunService(GetScriptServices().log_player_kill);
    return 0;
}

// [SECTION] Camera

int lua_GameScreenshake(lua_State* state)
{
    constexpr const char* kSignature = "GameScreenshake( float strength, float pos_x, float pos_y )";
    // One argument is enough, although the signature lists three.
    if (!CheckArgumentCount(state, 1, kSignature)) {
        return 0;
    }
    const std::optional<float> strength = ReadFiniteFloat(state, 1, kSignature);
    if (!strength) {
        return 0;
    }
    // A position needs both coordinates; without them the shake comes from the camera centre.
    kuvo::math::CVector2<float> position = ScriptCameraCenter();
    // With two arguments, as in GameScreenshake( 5, 100 ), the second is ignored and the camera
    // centre is used.
    if (lua_gettop(state) >= 3) {
        const std::optional<float> x = ReadFiniteFloat(state, 2, kSignature);
        const std::optional<float> y = ReadFiniteFloat(state, 3, kSignature);
        // A refused coordinate cancels the shake instead of falling back to the camera centre.
        if (!x || !y) {
            return 0;
        }
        position = {*x, *y};
    }
    // Tested last, so arguments are checked the same way whether or not a screen shake service is
    // set.
    if (GetScriptServices().screen_shake) {
        GetScriptServices().screen_shake(*strength, position);
    }
    return 0;
}

// [SECTION] Persistent flags

int lua_AddFlagPersistent(lua_State* state)
{
    // The boolean the script gets is the service's own answer, or false when no service is set.
    return PushServiceAnswer(state, "AddFlagPersistent( key )", GetScriptServices().add_flag_persistent);
}

int lua_HasFlagPersistent(lua_State* state)
{
    return PushServiceAnswer(state, "HasFlagPersistent( key )", GetScriptServices().has_flag_persistent);
}

// Returns nothing, unlike the add and has functions, so a script that wants to know the outcome
// has to ask HasFlagPersistent afterwards.
int lua_RemoveFlagPersistent(lua_State* state)
{
    constexpr const char* kSignature = "RemoveFlagPersistent( key )";
    if (!CheckArgumentCount(state, 1, kSignature)) {
        return 0;
    }
    const std::string key = ReadString(state, 1, kSignature);
    if (GetScriptServices().remove_flag_persistent) {
        GetScriptServices().remove_flag_persistent(key);
    }
    return 0;
}
