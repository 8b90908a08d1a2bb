/*
 * Moves values between the Lua stack and C++ types for the game functions. A typical function
 * first checks its argument count, then reads each position, and last pushes its results. The
 * strict number readers all fetch the value as a double, test it, and send a failure through one
 * shared reporter that names the calling script line; the plain readers accept whatever Lua
 * converts. Nothing is held between calls: the Lua stack is the only working space, so a helper
 * that pushes temporary values must take them off again before it returns.
 */
#include "lua/lua_binding.h"

#include "lua/lua_manager.h"
#include "utils/logger/logger.h"

#include <cmath>
#include <limits>
#include <lua.hpp>

std::string GetLuaContextLabel(lua_State* state)
{
    const LuaManager* manager = LuaManager::FindByState(state);
    return manager ? manager->GetCurrentScript() : std::string();
}

bool CheckArgumentCount(lua_State* state, int minimum, const char* signature)
{
    // The top index counts explicit nils as given, so f(1, nil) has two arguments. Extra arguments
    // pass the check.
    const int given = lua_gettop(state);
    if (given >= minimum) {
        return true;
    }
    logger_error << "LUA Error in (" << GetLuaContextLabel(state) << "): " << signature << " requires "
                 << minimum << " params, only " << given << " given\n";
    return false;
}

const char* LuaParamNotStringError(const char* signature, int position)
{
    logger_error << "LUA - " << signature << " param " << position
                 << " wasn't a string, string was expected\n";
    // Static storage keeps the pointer valid after the return, which a local array would not.
    static const char kEmpty[] = "";
    return kEmpty;
}

std::string ReadString(lua_State* state, int position, const char* signature)
{
    // Numbers count as strings here, so 5 is accepted and read as "5".
    if (!lua_isstring(state, position)) {
        return LuaParamNotStringError(signature, position);
    }
    size_t length = 0;
    // A number is turned into a string in its own stack slot by this call, which is why
    // lua_readtable must not use it on a live key. Taking the length keeps texts with zero bytes
    // whole.
    const char* text = lua_tolstring(state, position, &length);
    return std::string(text, length);
}

float ReadFloat(lua_State* state, int position)
{
    return static_cast<float>(lua_tonumber(state, position));
}

double ReadNumber(lua_State* state, int position)
{
    return lua_tonumber(state, position);
}

// Going through 64 and then 32 unsigned bits keeps the low bits without a range problem: where
// lua_Integer is 64 bits wide, 4278190335 (0xFF0000FF) comes out as -16776961, the same bit
// pattern.
int32_t ReadInteger(lua_State* state, int position)
{
    // Colours of 2^31 and more arrive as plain numbers; their low 32 bits are what counts.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(lua_tointeger(state, position))));
}

std::string GetLuaCallerLabel(lua_State* state)
{
    // Level 1 is the function that called the running C function. Lua pushes text such as [string
    // "a.lua"]:12: with a trailing blank, or an empty text when it has no line information.
    luaL_where(state, 1);
    // The text is copied before the pop, since Lua may free the string once it has left the stack.
    std::string where = lua_tostring(state, -1);
    lua_pop(state, 1);
    // Strips the closing colon and blank, so the label ends in the line number and fits inside the
    // brackets of a report.
    while (!where.empty() && (where.back() == ' ' || where.back() == ':')) {
        where.pop_back();
    }
    return where.empty() ? GetLuaContextLabel(state) : where;
}

namespace {

// Returning std::nullopt_t lets one reporter serve readers of double, float and int32_t, because
// it converts to an empty optional of each type.
std::nullopt_t RefuseNumber(lua_State* state, int position, const char* signature, double value)
{
    logger_error << "LUA Error in (" << GetLuaCallerLabel(state) << "): " << signature << " param "
                 << position << " is refused: " << value << "\n";
    return std::nullopt;
}

} // namespace

std::optional<double> ReadFiniteNumber(lua_State* state, int position, const char* signature)
{
    const double value = ReadNumber(state, position);
    if (!std::isfinite(value)) {
        return RefuseNumber(state, position, signature, value);
    }
    return value;
}

std::optional<float> ReadFiniteFloat(lua_State* state, int position, const char* signature)
{
    const double value = ReadNumber(state, position);
    // The range is tested on the double, before narrowing: 1e39 is finite as a double but exceeds
    // the largest float, about 3.4e38, so it is refused and never cast.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        return RefuseNumber(state, position, signature, value);
    }
    return static_cast<float>(value);
}

std::optional<int32_t> ReadCheckedInteger(lua_State* state, int position, const char* signature)
{
    constexpr double kLowest = -2147483648.0;     // -2^31
    constexpr double kPastHighest = 4294967296.0; // 2^32
    const double value = ReadNumber(state, position);
    // Written as a negated range so that NaN is refused too, since every comparison with NaN is
    // false. 4294967295 passes; 4294967296 does not.
    if (!(value >= kLowest && value < kPastHighest)) {
        return RefuseNumber(state, position, signature, value);
    }
    // The argument is read again as an integer rather than cast from the double, so values from
    // 2^31 up wrap exactly as in ReadInteger.
    return ReadInteger(state, position);
}

bool ReadBool(lua_State* state, int position)
{
    return lua_toboolean(state, position) != 0;
}

bool ReadBoolOr(lua_State* state, int position, bool fallback)
{
    // The fallback replaces only a nil that is really on the stack. If a script function returned
    // one value, position 2 reads as false even when the fallback is true.
    return lua_isnil(state, position) && position <= lua_gettop(state) ? fallback : ReadBool(state, position);
}

float ReadFloatOr(lua_State* state, int position, float fallback)
{
    return lua_isnil(state, position) && position <= lua_gettop(state) ? fallback
                                                                       : ReadFloat(state, position);
}

int32_t ReadIntegerOr(lua_State* state, int position, int32_t fallback)
{
    return lua_isnil(state, position) && position <= lua_gettop(state) ? fallback
                                                                       : ReadInteger(state, position);
}

std::string ReadStringOr(lua_State* state, int position, const std::string& fallback)
{
    if (lua_isnil(state, position) && position <= lua_gettop(state)) {
        return fallback;
    }
    // A value of the wrong type, such as a boolean or a table, gives an empty text and not the
    // fallback.
    if (!lua_isstring(state, position)) {
        return std::string();
    }
    size_t length = 0;
    const char* text = lua_tolstring(state, position, &length);
    return std::string(text, length);
}

void lua_readtable(lua_State* state, int position, std::map<std::string, std::string>& out)
{
    const int top = lua_gettop(state);
    // Four slots cover the deepest point of the walk: the table copy, the key, its value and the
    // key copy.
    LuaCheckStackFailed(state, 4);
    // With a copy of the table on top, the walk can address it relative to the top, whether the
    // caller's position was positive or negative. That position must hold a table.
    lua_pushvalue(state, position);
    lua_pushnil(state);
    // lua_next takes the key off the top and pushes the next key and value; at the end it pushes
    // nothing. The initial nil asks for the first pair.
    while (lua_next(state, -2) != 0) {
        // A copy of the key is converted, so that the walk's own key stays untouched.
        lua_pushvalue(state, -2);
        // At this point the key copy is at -1 and the value at -2. A number key is stored as text,
        // so a key of 1 lands under "1".
        const std::string key = ReadString(state, -1, "lua_readtable()");
        const std::string value = ReadString(state, -2, "lua_readtable()");
        out[key] = value;
        // Removes the key copy and the value but leaves the original key, which lua_next needs to
        // find the following pair.
        lua_pop(state, 2);
    }
    // Going back to the remembered top drops the table copy, so the caller finds the stack at its
    // former height.
    lua_settop(state, top);
}

void LuaCheckStackFailed(lua_State* state, int count)
{
    if (!lua_checkstack(state, count)) {
        logger_error << "lua_checkstack failed\n";
    }
}

void PushInteger(lua_State* state, int64_t value)
{
    LuaCheckStackFailed(state, 1);
    lua_pushinteger(state, static_cast<lua_Integer>(value));
}

void PushNumber(lua_State* state, double value)
{
    LuaCheckStackFailed(state, 1);
    lua_pushnumber(state, value);
}

void PushBool(lua_State* state, bool value)
{
    LuaCheckStackFailed(state, 1);
    lua_pushboolean(state, value ? 1 : 0);
}

void PushString(lua_State* state, const std::string& value)
{
    LuaCheckStackFailed(state, 1);
    // Passing the size keeps zero bytes inside the text, which a plain C string push would cut
    // off.
    lua_pushlstring(state, value.data(), value.size());
}

void PushLuaStringList(lua_State* state, const std::vector<std::string>& names)
{
    LuaCheckStackFailed(state, static_cast<int>(names.size()) + 1);
    lua_createtable(state, static_cast<int>(names.size()), 0);
    for (size_t i = 0; i < names.size(); ++i) {
        lua_pushlstring(state, names[i].data(), names[i].size());
        // Lua lists start at 1, so names[0] goes to key 1. The call also pops the text, which
        // leaves the table at the top for the next round and as the result at the end.
        lua_rawseti(state, -2, static_cast<int>(i) + 1);
    }
}
