/*
 * Creates a Lua state for a gun component when it is added, loads the gun script into it and turns
 * the host interface's calls into calls of that script's globals. The methods go through
 * CallGunFunction with a small lambda that pushes the arguments and returns their number; SetGun
 * also hands over whole records first. HandleReload and CallSlotDurabilityFunction take a result
 * off the Lua stack, while the other calls ask for none.
 */
#include "lua/gun_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/system_auto_creator.h"
#include "components/player/platform_shooter_player_component.h"
#include "components/wands/ability_component.h"
#include "gameplay_utils/tables/gun_action_table.h"
#include "lua/gun_script_functions.h"
#include "lua/lua_manager.h"
#include "lua/script_sandbox.h"
#include "utils/logger/logger.h"

#include <cmath>
#include <lua.hpp>

ZEF_REGISTER_SYSTEM(GunSystem);

namespace {

constexpr const char* kErrorPrefix = "Lua error in GunSystem: ";
// Calls of a wand's script past its limits before the script is disabled: a stuck script would stall
// every shot.
constexpr int kGunScriptOverrunsBeforeDisabled = 2;
// The largest mana the script may hand back: above what a fixed-actions wand starts its shots with
// (666666688), which the firing then drops.
constexpr double kLargestScriptMana = 1.0e9;

// Null for a gun without a manager; CallGunFunction then does nothing and returns false.
lua_State* StateOf(GunComponent& gun)
{
    return gun.mLuaManager ? gun.mLuaManager->GetState() : nullptr;
}

int NoArguments(lua_State* /*state*/)
{
    return 0;
}

} // namespace

// The number push returns must match what it pushed, or the call takes the wrong stack slot for
// the function. A missing global is not checked for: calling nil fails inside the protected call
// and is logged like other script errors.
bool CallGunFunction(lua_State* state, const char* function, const std::function<int(lua_State*)>& push,
                     int results, const char* prefix)
{
    if (!state) {
        return false;
    }
    // Returns without a log line, so a disabled wand does not write an error at each shot.
    if (ScriptStateDisabled(state)) {
        return false;
    }
    const int top = lua_gettop(state);
    lua_getglobal(state, function);
    const int count = push(state);
    if (ScriptProtectedCall(state, count, results) == 0) {
        return true;
    }
    // The text belongs to the value on the Lua stack, so it is logged before lua_settop drops that
    // value.
    const char* message = lua_tostring(state, -1);
    logger_error << prefix << (message ? message : "") << "\n";
    lua_settop(state, top);
    // Ordinary script errors are not counted, since the second test runs just for calls that ran
    // past a limit.
    if (ScriptCallRanPastItsLimits(state) && CountScriptOverrun(state, kGunScriptOverrunsBeforeDisabled)) {
        logger_error << "Error - Lua - the gun script ran past its time or memory limit "
                     << kGunScriptOverrunsBeforeDisabled << " times: this wand's script is disabled\n";
    }
    return false;
}

GunSystem::GunSystem(ZEF::EventManager* events, ZEF::EntityManager* entities)
    : ComponentUpdator(events, entities)
{
    SetGunScriptHost(this);
    InstallGunActionCollector();
}

void InstallGunActionCollector()
{
    SetGunActionCollector(CollectGunActions);
}

GunSystem::~GunSystem()
{
    // Another system may have become the host since this one was built; its registration must
    // stay.
    if (GetGunScriptHost() == this) {
        SetGunScriptHost(nullptr);
    }
}

void GunSystem::OnComponentAddedToEntity(ZEF::Entity* entity, GunComponent* component)
{
    component->mLuaManager = new LuaManager("GunSystem");
    component->AddAutoDeleter(component->mLuaManager);
    // The functions are bound before the script runs, so its top-level code can already use them.
    // The deck is cleared last because _clear_deck has to exist by then.
    RegisterGunScriptFunctions(*component->mLuaManager);
    component->mLuaManager->DoFile(kGunScriptFile);
    const bool is_player =
        mEntityManager->GetFirstComponentIncludingDisabled<PlatformShooterPlayerComponent>(entity) != nullptr;
    ClearDeck(*component, is_player);
}

void GunSystem::AddExtraModifier(GunComponent& gun, const std::string& modifier)
{
    // The lambda may hold the string by reference because it runs before CallGunFunction returns;
    // Lua makes its own copy of the bytes.
    CallGunFunction(
        StateOf(gun), "_add_extra_modifier_to_shot",
        [&modifier](lua_State* s) {
            lua_pushlstring(s, modifier.data(), modifier.size());
            return 1;
        },
        0, kErrorPrefix);
}

void GunSystem::StartShot(GunComponent& gun, float mana)
{
    CallGunFunction(
        StateOf(gun), "_start_shot",
        [mana](lua_State* s) {
            lua_pushnumber(s, mana);
            return 1;
        },
        0, kErrorPrefix);
}

void GunSystem::PlayPermanentCard(GunComponent& gun, const std::string& action_id)
{
    CallGunFunction(
        StateOf(gun), "_play_permanent_card",
        [&action_id](lua_State* s) {
            lua_pushlstring(s, action_id.data(), action_id.size());
            return 1;
        },
        0, "Lua error in GunSystem: PlayPermanentCard - ");
}

void GunSystem::DrawActions(GunComponent& gun, bool fire_at_once)
{
    CallGunFunction(
        StateOf(gun), "_draw_actions_for_shot",
        [fire_at_once](lua_State* s) {
            // Pushed as a Lua boolean, since a number 0 would count as true in the script.
            lua_pushboolean(s, fire_at_once ? 1 : 0);
            return 1;
        },
        0, kErrorPrefix);
}

std::optional<float> GunSystem::HandleReload(GunComponent& gun)
{
    lua_State* state = StateOf(gun);
    if (!CallGunFunction(state, "_handle_reload", NoArguments, 1, kErrorPrefix)) {
        return std::nullopt;
    }
    // The result is popped before the range test, so both outcomes leave the stack balanced.
    const double mana = lua_tonumber(state, -1);
    lua_pop(state, 1);
    // The finite test is needed besides the size test, as a comparison with NaN is false.
    // 666666688 passes, 2.0e9 is refused.
    if (!std::isfinite(mana) || std::fabs(mana) > kLargestScriptMana) {
        logger_error << kErrorPrefix << "_handle_reload gave mana " << mana << ", out of range: ignored\n";
        return std::nullopt;
    }
    return static_cast<float>(mana);
}

void GunSystem::ClearDeck(GunComponent& gun, bool holder_is_player)
{
    CallGunFunction(
        StateOf(gun), "_clear_deck",
        [holder_is_player](lua_State* s) {
            lua_pushboolean(s, holder_is_player ? 1 : 0);
            return 1;
        },
        0, kErrorPrefix);
}

void GunSystem::SetGun(GunComponent& gun, const AbilityComponent& ability)
{
    lua_State* state = StateOf(gun);
    // Checked here because the push functions below use the state directly, without the null test
    // CallGunFunction has.
    if (!state) {
        return;
    }
    // The order matters: the script's reader receives the gun's values first, then _set_gun runs
    // without arguments. The action record and _set_gun2 follow the same pattern.
    PushGunConfigToLua(state, ability.gun_config);
    CallGunFunction(state, "_set_gun", NoArguments, 0, "Lua error in GunSystem: SetGun - _set_gun - ");
    PushGunActionInfoToLua(state, ability.gunaction_config);
    CallGunFunction(state, "_set_gun2", NoArguments, 0, "Lua error in GunSystem: SetGun - _set_gun2 -");
}

void GunSystem::AddCardToDeck(GunComponent& gun, const std::string& action_id, uint32_t item_uid,
                              int32_t uses_remaining, bool identified)
{
    CallGunFunction(
        StateOf(gun), "_add_card_to_deck",
        [&](lua_State* s) {
            lua_pushlstring(s, action_id.data(), action_id.size());
            lua_pushinteger(s, item_uid);
            lua_pushinteger(s, uses_remaining);
            lua_pushboolean(s, identified ? 1 : 0);
            return 4;
        },
        0, "Lua error in GunSystem: AddCardToDeck - ");
}

void GunSystem::ChangeActionUsesRemaining(GunComponent& gun, uint32_t item_uid, int32_t uses_remaining)
{
    CallGunFunction(
        StateOf(gun), "_change_action_uses_remaining",
        [&](lua_State* s) {
            lua_pushinteger(s, item_uid);
            lua_pushinteger(s, uses_remaining);
            return 2;
        },
        0, "Lua error in GunSystem: ChangeActionUsesRemaining - ");
}

std::optional<int32_t> GunSystem::CallSlotDurabilityFunction(GunComponent& gun, const std::string& function,
                                                             int32_t deck_capacity)
{
    lua_State* state = StateOf(gun);
    const std::string prefix = "Lua error in GunSystem: " + function + "- ";
    const bool called = CallGunFunction(
        state, function.c_str(),
        [deck_capacity](lua_State* s) {
            lua_pushinteger(s, deck_capacity);
            return 1;
        },
        1, prefix.c_str());
    if (!called) {
        return std::nullopt;
    }
    // A result that is not a number reads as 0, so an empty optional means that the call itself
    // failed.
    const auto result = static_cast<int32_t>(lua_tointeger(state, -1));
    lua_pop(state, 1);
    return result;
}
