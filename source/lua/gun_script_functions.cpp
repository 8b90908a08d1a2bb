/*
 * Binds the Lua functions with which a gun script describes a shot, and carries action records
 * between Lua and C++ in both directions. The bound functions return next to nothing to the script
 * and write into shared C++ objects instead, mainly the one GetGunShotState returns.
 * RegisterGunAction has two targets: the table in gCollection while CollectGunActions runs its
 * script, and the shot state otherwise. Reading and pushing a record both walk VisitMembers, which
 * makes the member order the argument order in both directions.
 */
#include "lua/gun_script_functions.h"

#include "component_updators/items/action_cards.h"
#include "component_updators/items/item_registry.h"
#include "component_updators/wands/gun_shot_state.h"
#include "components/wands/config_gun.h"
#include "gameplay_utils/hooks/game_text_hooks.h"
#include "lua/lua_binding.h"
#include "lua/lua_manager.h"
#include "lua/script_sandbox.h"
#include "lua/script_services.h"
#include "utils/logger/logger.h"

#include <cmath>
#include <limits>
#include <lua.hpp>
#include <type_traits>

namespace {

constexpr const char* kCollectionScript = "data/scripts/gun/gun_collect_metadata.lua";

// The table being collected; null outside a collection.
struct Collection
{
    // Both pointers belong to the caller of CollectGunActions and are set together, so a check of
    // list covers by_id too.
    std::vector<ConfigGunActionInfo>* list = nullptr;
    std::map<std::string, ConfigGunActionInfo>* by_id = nullptr;
    std::string pending_projectile_file;
};
Collection gCollection;

// The run's plays of each action flag; main thread only, like every gun script.
std::map<std::string, int32_t>& FlagCounters()
{
    static std::map<std::string, int32_t> counters;
    return counters;
}

// Whether a debug tunable reads as on ("1" or "true").
bool TunableOn(const char* name)
{
    // Without the text service the value is empty and the tunable is off.
    const auto& text = GetScriptServices().magic_number_text;
    const std::string value = text ? text(name) : std::string();
    return value == "1" || value == "true";
}

// A number a script hands over for a member: one that is not finite or lies outside the member's type
// (a mana drain of 0/0 cost nothing and was saved as "-nan") is refused with one line naming the
// member, which keeps its default.
template <typename T> bool IsNumberForMember(double value, const char* function, const char* name)
{
    // Both limits are exact as doubles for float and int, and the test has to come before the
    // caller's cast: converting a double outside the target's range is undefined in C++. For an
    // int member 3.7 passes and is cut to 3, while 2147483648 is refused.
    constexpr double kLowest = static_cast<double>(std::numeric_limits<T>::lowest());
    constexpr double kHighest = static_cast<double>(std::numeric_limits<T>::max());
    if (std::isfinite(value) && value >= kLowest && value <= kHighest) {
        return true;
    }
    logger_error << function << " - " << name << "=" << value
                 << " refused (not finite or outside its type): kept its default\n";
    return false;
}

template <typename T> void ReadArgument(lua_State* state, int position, const char* name, T& member)
{
    if (lua_isnoneornil(state, position)) {
        return;
    }
    if constexpr (std::is_same_v<T, std::string>) {
        member = ReadString(state, position, "RegisterGunAction( ... )");
    } else if constexpr (std::is_same_v<T, bool>) {
        // By Lua's rule the number 0 counts as true, so a script must pass false to switch a
        // member off.
        member = lua_toboolean(state, position) != 0;
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, int>) {
        const double value = lua_tonumber(state, position);
        if (IsNumberForMember<T>(value, "RegisterGunAction", name)) {
            member = static_cast<T>(value);
        }
    }
}

// The counterpart of ReadArgument: it pushes exactly one value whatever the type, which lets the
// caller count arguments by counting members. Strings go over by length, so a zero byte inside
// does not cut them short.
template <typename T> void PushArgument(lua_State* state, const T& member)
{
    if constexpr (std::is_same_v<T, std::string>) {
        lua_pushlstring(state, member.data(), member.size());
    } else if constexpr (std::is_same_v<T, bool>) {
        lua_pushboolean(state, member ? 1 : 0);
    } else if constexpr (std::is_same_v<T, float>) {
        lua_pushnumber(state, member);
    } else {
        lua_pushinteger(state, member);
    }
}

void Record(ShotRecordKind kind, std::string file = "", int32_t frames = 0)
{
    ShotScriptRecord record;
    record.kind = kind;
    record.entity_file = std::move(file);
    record.frames = frames;
    GetGunShotState().AddRecord(std::move(record));
}

int RegisterGunAction(lua_State* state)
{
    const ConfigGunActionInfo info = ReadGunActionInfoFromLua(state);
    if (!gCollection.list) {
        GetGunShotState().RegisterAction(info);
        return 0;
    }
    // The list keeps the record as the script passed it; the map's copy also gets the pending
    // projectile file. An id registered twice gives two list entries but one map entry, the later
    // one.
    gCollection.list->push_back(info);
    ConfigGunActionInfo stored = info;
    stored.projectile_file = gCollection.pending_projectile_file;
    (*gCollection.by_id)[stored.action_id] = stored;
    // Cleared so that the next action does not inherit the file: after RegisterProjectile with
    // "a.xml", then actions A and B, the map holds "a.xml" for A and an empty name for B.
    gCollection.pending_projectile_file.clear();
    return 0;
}

int RegisterProjectile(lua_State* state)
{
    if (lua_gettop(state) >= 1) {
        gCollection.pending_projectile_file = ReadString(state, 1, "RegisterProjectile( entity_filename )");
    }
    return 0;
}

int RegisterGunShotEffects(lua_State* state)
{
    ConfigGunShotEffects effects;
    const double recoil = lua_gettop(state) >= 1 ? lua_tonumber(state, 1) : 0.0;
    effects.recoil_knockback = IsNumberForMember<float>(recoil, "RegisterGunShotEffects", "recoil_knockback")
                                   ? static_cast<float>(recoil)
                                   : 0.0f;
    GetGunShotEffects().CopyFrom(effects);
    return 0;
}

int BeginTriggerTimer(lua_State* state)
{
    if (lua_gettop(state) >= 1) {
        Record(ShotRecordKind::kBeginTriggerTimer, "", static_cast<int32_t>(lua_tointeger(state, 1)));
    }
    return 0;
}

int BeginTriggerHitWorld(lua_State* /*state*/)
{
    Record(ShotRecordKind::kBeginTriggerHitWorld);
    return 0;
}

int BeginTriggerDeath(lua_State* /*state*/)
{
    Record(ShotRecordKind::kBeginTriggerDeath);
    return 0;
}

int EndTrigger(lua_State* /*state*/)
{
    Record(ShotRecordKind::kEndTrigger);
    return 0;
}

int BeginProjectile(lua_State* state)
{
    if (lua_gettop(state) >= 1) {
        Record(ShotRecordKind::kBeginProjectile, ReadString(state, 1, "BeginProjectile( entity_filename )"));
    }
    return 0;
}

int EndProjectile(lua_State* /*state*/)
{
    Record(ShotRecordKind::kEndProjectile);
    return 0;
}

// Records a copy of the newest registered action, so the script has to register its values before
// this call. With nothing registered yet, no record is made.
int SetProjectileConfigs(lua_State* /*state*/)
{
    GunShotState& shot = GetGunShotState();
    if (shot.registered_actions.empty()) {
        return 0;
    }
    ShotScriptRecord record;
    record.kind = ShotRecordKind::kSetProjectileConfigs;
    record.config.CopyFrom(shot.registered_actions.back());
    shot.AddRecord(std::move(record));
    return 0;
}

int StartReload(lua_State* state)
{
    if (lua_gettop(state) >= 1) {
        GetGunShotState().reload_request = static_cast<int32_t>(lua_tointeger(state, 1));
    }
    return 0;
}

int ActionUsesRemainingChanged(lua_State* state)
{
    if (lua_gettop(state) < 2) {
        return 0;
    }
    const auto uid = static_cast<uint32_t>(lua_tointeger(state, 1));
    const auto uses = static_cast<int32_t>(lua_tointeger(state, 2));
    GetGunShotState().uses_changes.emplace_back(uid, uses);
    // Once a card reaches 0 the flag stays set through later calls: changes to 0 and then to 3
    // leave it true. A negative count does not set it.
    GetGunShotState().action_used_up = GetGunShotState().action_used_up || uses == 0;
    lua_pushboolean(state, 1);
    return 1;
}

int ActionUsed(lua_State* /*state*/)
{
    return 0;
}

int LogAction(lua_State* state)
{
    if (lua_gettop(state) < 1) {
        return 0;
    }
    const std::string name = ReadString(state, 1, "LogAction( action_name )");
    if (TunableOn("DEBUG_GAME_LOG_SHOW_DRAWN_ACTIONS")) {
        PrintToGameLog(name);
    }
    return 0;
}

int OnActionPlayed(lua_State* state)
{
    if (lua_gettop(state) < 1) {
        return 0;
    }
    const std::string id = ReadString(state, 1, "OnActionPlayed( action_id )");
    if (!GetGunShotState().shooter_is_player || !IsPlainActionId(id)) {
        return 0;
    }
    const std::string flag = "action_" + id;
    if (GetScriptServices().add_flag_persistent) {
        GetScriptServices().add_flag_persistent(flag);
    }
    // A new key starts at 0, so the first play of an id BOMB brings "action_BOMB" to 1. The count
    // goes up even when no service is there to store the persistent flag.
    ++FlagCounters()[flag];
    return 0;
}

int OnNotEnoughManaForAction(lua_State* /*state*/)
{
    GetGunShotState().not_enough_mana = true;
    return 0;
}

int BaabInstruction(lua_State* state)
{
    if (lua_gettop(state) >= 1) {
        Record(ShotRecordKind::kWord, ReadString(state, 1, "BaabInstruction( entity_filename )"));
    }
    return 0;
}

// The engine reads action records from scripts itself; a script has nothing to hand it here.
int ConfigGunActionInfoReadToGame(lua_State* /*state*/)
{
    logger_error << "_ConfigGunActionInfo_ReadToGame is not for scripts: nothing done\n";
    return 0;
}

// Expects the function FindReader left on the stack, with its arguments above it. The call
// consumes them and asks for no results; on failure the message is popped, so the stack ends at
// the height it had before FindReader.
void CallReader(lua_State* state, const char* function, int argument_count)
{
    if (ScriptProtectedCall(state, argument_count, 0) != 0) {
        const char* message = lua_tostring(state, -1);
        logger_error << "Lua PassToLua error at: " << (message ? message : "")
                     << " - trying to call function " << function << "\n";
        lua_pop(state, 1);
    }
}

// On true the function is left on top of the stack, ready for its arguments; on false the stack is
// as it was. The room is the number of slots asked for above the function.
bool FindReader(lua_State* state, const char* function, int room)
{
    lua_getglobal(state, function);
    if (lua_isnil(state, -1)) {
        lua_pop(state, 1);
        logger_error << "Lua PassToLua error: Couldn't find function: " << function << "\n";
        return false;
    }
    if (!lua_checkstack(state, room)) {
        logger_error << "lua_checkstack failed\n";
    }
    return true;
}

} // namespace

ConfigGunActionInfo ReadGunActionInfoFromLua(lua_State* state)
{
    ConfigGunActionInfo info;
    int position = 1;
    // The position moves on for each member, read or not: with nil as third argument the third
    // member keeps its default and the fourth still takes argument 4. Inserting or reordering
    // members therefore changes what scripts must pass.
    info.VisitMembers([state, &position](const char* name, auto& member, auto /*metadata*/) {
        ReadArgument(state, position++, name, member);
    });
    return info;
}

void PushGunActionInfoToLua(lua_State* state, const ConfigGunActionInfo& info)
{
    constexpr const char* kReader = "ConfigGunActionInfo_ReadToLua";
    if (!FindReader(state, kReader, 56)) {
        return;
    }
    int count = 0;
    ConfigGunActionInfo copy = info;
    // Counting in the callback that pushes keeps the argument count equal to the values on the
    // stack when members are added or removed.
    copy.VisitMembers([state, &count](const char* /*name*/, auto& member, auto /*metadata*/) {
        PushArgument(state, member);
        ++count;
    });
    CallReader(state, kReader, count);
}

void PushGunConfigToLua(lua_State* state, const ConfigGun& config)
{
    constexpr const char* kReader = "ConfigGun_ReadToLua";
    if (!FindReader(state, kReader, 5)) {
        return;
    }
    // The script's reader takes these by position, so their order and the count of 4 must change
    // together with it.
    lua_pushinteger(state, config.actions_per_round);
    lua_pushboolean(state, config.shuffle_deck_when_empty ? 1 : 0);
    lua_pushinteger(state, config.reload_time);
    lua_pushinteger(state, config.deck_capacity);
    CallReader(state, kReader, 4);
}

// Binds the functions into one gun's state, but they keep nothing per state: guns share the object
// GetGunShotState returns. The projectile registration is bound for the collection alone.
void RegisterGunScriptFunctions(LuaManager& manager)
{
    manager.RegisterLuaFunction("RegisterGunAction", RegisterGunAction);
    manager.RegisterLuaFunction("RegisterGunShotEffects", RegisterGunShotEffects);
    manager.RegisterLuaFunction("BeginTriggerTimer", BeginTriggerTimer);
    manager.RegisterLuaFunction("BeginTriggerHitWorld", BeginTriggerHitWorld);
    manager.RegisterLuaFunction("BeginTriggerDeath", BeginTriggerDeath);
    manager.RegisterLuaFunction("EndTrigger", EndTrigger);
    manager.RegisterLuaFunction("BeginProjectile", BeginProjectile);
    manager.RegisterLuaFunction("EndProjectile", EndProjectile);
    manager.RegisterLuaFunction("SetProjectileConfigs", SetProjectileConfigs);
    manager.RegisterLuaFunction("StartReload", StartReload);
    manager.RegisterLuaFunction("ActionUsesRemainingChanged", ActionUsesRemainingChanged);
    manager.RegisterLuaFunction("ActionUsed", ActionUsed);
    manager.RegisterLuaFunction("LogAction", LogAction);
    manager.RegisterLuaFunction("OnActionPlayed", OnActionPlayed);
    manager.RegisterLuaFunction("OnNotEnoughManaForAction", OnNotEnoughManaForAction);
    manager.RegisterLuaFunction("BaabInstruction", BaabInstruction);
    manager.RegisterLuaFunction("_ConfigGunActionInfo_ReadToGame", ConfigGunActionInfoReadToGame);
}

void CollectGunActions(std::vector<ConfigGunActionInfo>& list,
                       std::map<std::string, ConfigGunActionInfo>& by_id)
{
    LuaManager manager("GunSystem::GetGunActionInfos");
    manager.RegisterLuaFunction("RegisterGunAction", RegisterGunAction);
    manager.RegisterLuaFunction("Reflection_RegisterProjectile", RegisterProjectile);
    gCollection = Collection{&list, &by_id, ""};
    if (!manager.DoFile(kCollectionScript)) {
        // An error line, so that a tool mode working on the table fails instead of writing it partial.
        logger_error << "Error - the wand actions of " << kCollectionScript << " could not be collected (the "
                     << list.size() << " read before the script failed are kept)\n";
    }
    // Reset after a failed script too: otherwise a later RegisterGunAction from a gun would write
    // through pointers to a table that may be gone, instead of reaching the shot state.
    gCollection = Collection{};
}

int32_t GetFlagCounter(const std::string& flag)
{
    // Looks up with find, as the index operator would add an entry for a flag that was not played.
    const auto found = FlagCounters().find(flag);
    return found == FlagCounters().end() ? 0 : found->second;
}

void ClearFlagCounters()
{
    // The persistent flags handed to the script services are not touched.
    FlagCounters().clear();
}
