#pragma once
// The conventions every game function follows: the argument-count check and its report, how texts,
// numbers, integers, booleans and tables are read, and how results are pushed. No game function ever
// raises a script error: a wrong call is logged and the script goes on with nothing (or an empty text).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct lua_State;

// The current script of the manager that owns the state (the text between the brackets of the
// count-check report); empty when no manager owns it.
std::string GetLuaContextLabel(lua_State* state);
// The script and line of the Lua function calling the running game function ("[string \"<file>\"]:<line>");
// the context label above when a game function was not called from a script.
std::string GetLuaCallerLabel(lua_State* state);

// True when the call has at least `minimum` arguments. Otherwise writes "LUA Error in (<label>): " +
// signature + " requires <minimum> params, only <n> given" to the error logger and gives false; the
// function then returns no results.
bool CheckArgumentCount(lua_State* state, int minimum, const char* signature);

// Reports that argument `position` is not a string and gives an empty, static text (never null).
const char* LuaParamNotStringError(const char* signature, int position);

// The text of argument `position` when it is a string or a number; otherwise the report above and "".
std::string ReadString(lua_State* state, int position, const char* signature);
// The runtime's own conversions: non-numbers read as 0; every value but nil and false is true.
float ReadFloat(lua_State* state, int position);
double ReadNumber(lua_State* state, int position);
int32_t ReadInteger(lua_State* state, int position);
bool ReadBool(lua_State* state, int position);

// Number arguments the game keeps or passes on. A value must be finite (floats: also within float
// range; integers: from -2^31 to 2^32 - 1, the upper half for colours, of which the low 32 bits
// count); otherwise "LUA Error in (<script>:<line>): <signature> param <n> is refused: <value>" goes
// to the error logger and nothing is given, and the function changes nothing. Non-numbers read as 0,
// as above.
std::optional<double> ReadFiniteNumber(lua_State* state, int position, const char* signature);
std::optional<float> ReadFiniteFloat(lua_State* state, int position, const char* signature);
std::optional<int32_t> ReadCheckedInteger(lua_State* state, int position, const char* signature);

// Readers of values a script function returned: the default only when the value is nil; a position
// above the top reads as false, 0 or "". The text reader reports nothing.
bool ReadBoolOr(lua_State* state, int position, bool fallback);
float ReadFloatOr(lua_State* state, int position, float fallback);
int32_t ReadIntegerOr(lua_State* state, int position, int32_t fallback);
std::string ReadStringOr(lua_State* state, int position, const std::string& fallback);

// Every pair of the table at `position` as key text -> value text (keys in byte order, a later equal
// key replacing the value); a key or value that is no string or number is reported with the signature
// "lua_readtable()" and position -1 or -2 and read as "". The stack is left as it was.
void lua_readtable(lua_State* state, int position, std::map<std::string, std::string>& out);

// Makes room for `count` more values; "lua_checkstack failed" on the error logger when refused.
void LuaCheckStackFailed(lua_State* state, int count);

// Push helpers: each makes room for its value first.
void PushInteger(lua_State* state, int64_t value);
void PushNumber(lua_State* state, double value);
void PushBool(lua_State* state, bool value);
void PushString(lua_State* state, const std::string& value);
// A new table with the names at keys 1 to n, in order.
void PushLuaStringList(lua_State* state, const std::vector<std::string>& names);
