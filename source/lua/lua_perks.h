#pragma once
// The perk list: what the perk script registers with RegisterPerk in a temporary state at world load.
// The progress screen reads it; it is never cleared while the program runs.

#include <string>
#include <vector>

struct lua_State;

struct PerkRecord
{
    std::string id;
    std::string title;
    std::string description;
    std::string unused; // stored with the perk, read by nothing
    std::string icon_file;
};

// Every perk registered so far, in registration order.
const std::vector<PerkRecord>& GetPerkList();

// RegisterPerk( id, title, description, unused, icon_file ): appends a perk; a missing argument, or one
// that is neither string nor number, gives an empty text. No count check, no report.
int lua_RegisterPerk(lua_State* state);

// Runs "data/scripts/perks/perk_reflect.lua" in a temporary "GlobalLuaManager" state that has
// RegisterPerk, then closes the state.
void CollectPerks();
