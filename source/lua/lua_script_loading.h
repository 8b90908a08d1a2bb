#pragma once
// Reading and compiling script files. Every script file is read whole through the game's file system
// (so the same path finds it in the data folder or the packed archive) and compiled in text mode only:
// precompiled chunks are refused.

#include <string>
#include <vector>

struct lua_State;

// Compiles the file into a function left on top of the stack: 0. A file that cannot be read: 1, nothing
// pushed, nothing logged; a file outside "data/" (below): 1, nothing pushed, logged. A compile error: 1,
// logged, the message left on top.
int LoadLuaScript(lua_State* state, const char* file);
// LoadLuaScript, then a protected call of the chunk keeping all its results: 1 when loading failed,
// else the call's status (0 on success, the error message then on top).
int RunLuaScript(lua_State* state, const char* file);

// Whether some device of the file system has the file.
bool DoesScriptFileExist(const std::string& file);

// Every script file read (named by entity files, saves or scripts) must be under "data/": relative,
// with no ".." part and no backslash. Others are refused (logged) before anything reads them.
bool IsScriptPathUnderDataRoot(const std::string& file);
// The same rule, quietly.
bool NamesFileUnderDataRoot(const std::string& file);
// Whether a file a script writes is named under the save folder: "??SAV/" and a relative rest with no
// ".." part and no backslash. The writer still checks where the name leads once links are resolved.
bool NamesFileUnderSaveRoot(const std::string& file);

// The names of the file's top-level function declarations: for each line beginning "function ", the
// text up to the first "(" outside double quotes. A file that cannot be read or is outside "data/"
// gives none.
std::vector<std::string> GetLuaFunctionNames(const std::string& file);

// The error value on top of the stack as text; empty when it is neither string nor number.
std::string LuaErrorText(lua_State* state);
