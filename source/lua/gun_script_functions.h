#pragma once
// The gun functions of the script states: what a gun script calls to describe its shot (projectiles,
// triggers, action values, reloads, mana shortage, used-up cards) and what the action-collection script
// calls to register the actions. Action records travel as 55 positional arguments in member order.

#include "components/common/config_gun_action_info.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class ConfigGun;
class LuaManager;
struct lua_State;

// The gun functions of a gun holder's state.
void RegisterGunScriptFunctions(LuaManager& manager);
// Builds a record from arguments 1 to 55; a missing or nil argument keeps the member's default, as does
// (logged, naming the member) a number that is not finite or lies outside the member's type.
ConfigGunActionInfo ReadGunActionInfoFromLua(lua_State* state);
// Calls the script's ConfigGunActionInfo_ReadToLua / ConfigGun_ReadToLua with the record's members.
void PushGunActionInfoToLua(lua_State* state, const ConfigGunActionInfo& info);
void PushGunConfigToLua(lua_State* state, const ConfigGun& config);
// Runs the action-collection script in a state of its own and fills the table's list and map.
void CollectGunActions(std::vector<ConfigGunActionInfo>& list,
                       std::map<std::string, ConfigGunActionInfo>& by_id);

// The run's count of each action flag the player's shots played ("action_" and the action id), from 0.
int32_t GetFlagCounter(const std::string& flag);
// Forgets every count, with the player's progress.
void ClearFlagCounters();
