// print, print_error, the game log's printing and the perk list.

#include "gameplay_utils/hooks/game_text_hooks.h"
#include "lua/lua_binding.h"
#include "lua/lua_builtin_functions.h"
#include "lua/lua_manager.h"
#include "lua/lua_perks.h"
#include "utils/logger/logger.h"

#include <lua.hpp>
#include <mutex>

namespace {

// Each argument is followed by a tab, the last one too, so the arguments "a" and "b" come out as
// "LUA: a", tab, "b", tab, newline. With no arguments even the prefix is left out.
int PrintTo(lua_State* state, Logger& target, const char* signature)
{
    const int count = lua_gettop(state);
    if (count == 0) {
        return 0;
    }
    target << "LUA: ";
    for (int i = 1; i <= count; ++i) {
        target << ReadString(state, i, signature) << "\t";
    }
    target << "\n";
    return 0;
}

// Built on the first call and kept until the program ends, so records outlive the Lua state that
// registered them.
std::vector<PerkRecord>& Perks()
{
    static std::vector<PerkRecord> perks;
    return perks;
}

// A missing or non-string argument gives an empty string without a complaint. Numbers pass too,
// since lua_isstring accepts them.
std::string PlainText(lua_State* state, int position)
{
    if (position > lua_gettop(state) || !lua_isstring(state, position)) {
        return std::string();
    }
    size_t length = 0;
    const char* text = lua_tolstring(state, position, &length);
    // Copying by length keeps embedded zero bytes, and the copy stays valid after Lua frees its
    // own string.
    return std::string(text, length);
}

} // namespace

int lua_print(lua_State* state)
{
    return PrintTo(state, logger, "lua_print( ... )");
}

int lua_print_error(lua_State* state)
{
    return PrintTo(state, logger_error, "lua_print_error( ... )");
}

int lua_GamePrint(lua_State* state)
{
    constexpr const char* kSignature = "Lua_GamePrint( string log_line )";
    if (!CheckArgumentCount(state, 1, kSignature)) {
        return 0;
    }
    PrintToGameLog(ReadString(state, 1, kSignature));
    return 0;
}

int lua_GamePrintImportant(lua_State* state)
{
    constexpr const char* kSignature = "GamePrintImportant( string title, description )";
    if (!CheckArgumentCount(state, 2, kSignature)) {
        return 0;
    }
    const std::string title = ReadString(state, 1, kSignature);
    PrintImportantToGameLog(title, ReadString(state, 2, kSignature));
    return 0;
}

// This is the live list, not a copy: a later registration can move the records, so don't hold
// references to them across one.
const std::vector<PerkRecord>& GetPerkList()
{
    return Perks();
}

int lua_RegisterPerk(lua_State* state)
{
    // Fields go by argument position, so the fourth must be read past to reach the icon in the
    // fifth.
    PerkRecord perk;
    perk.id = PlainText(state, 1);
    perk.title = PlainText(state, 2);
    perk.description = PlainText(state, 3);
    perk.unused = PlainText(state, 4);
    perk.icon_file = PlainText(state, 5);
    Perks().push_back(std::move(perk));
    return 0;
}

void CollectPerks()
{
    LuaManager perks("GlobalLuaManager");
    // Registered before the file runs, because the script can call the function only once it
    // exists in the state.
    perks.RegisterLuaFunction("RegisterPerk", lua_RegisterPerk);
    perks.DoFile("data/scripts/perks/perk_reflect.lua");
}
