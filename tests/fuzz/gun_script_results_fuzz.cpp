// libFuzzer entry for what the gun system reads back from the gun script: the gun functions a script
// calls during a shot (action records of 55 members, projectiles, triggers, reloads, used-up cards, shot
// effects). The bytes are a list of calls, each a function number, an argument count and the arguments
// (nil, a boolean, a number of any bits, or a string). Whatever the script hands over, every number the
// shot keeps is finite, and the state of Lua is as it was. Built and run by scripts/fuzz-gun-script.sh,
// not by the normal build.

#include "component_updators/wands/gun_shot_state.h"
#include "lua/gun_script_functions.h"
#include "lua/lua_manager.h"
#include "utils/logger/logger.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <lua.hpp>
#include <string>
#include <type_traits>

namespace {

constexpr const char* kFunctions[] = {
    "RegisterGunAction",
    "RegisterGunShotEffects",
    "BeginTriggerTimer",
    "BeginTriggerHitWorld",
    "BeginTriggerDeath",
    "EndTrigger",
    "BeginProjectile",
    "EndProjectile",
    "SetProjectileConfigs",
    "StartReload",
    "ActionUsesRemainingChanged",
    "ActionUsed",
    "LogAction",
    "OnActionPlayed",
    "OnNotEnoughManaForAction",
    "BaabInstruction",
};
constexpr std::size_t kFunctionCount = sizeof(kFunctions) / sizeof(kFunctions[0]);

void Check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// Reads the input from the front.
struct Bytes
{
    const std::uint8_t* at;
    std::size_t left;

    bool Empty() const { return left == 0; }
    std::uint8_t Byte()
    {
        if (left == 0) {
            return 0;
        }
        --left;
        return *at++;
    }
    double Number()
    {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) {
            bits = bits << 8 | Byte();
        }
        double value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
};

void PushValue(lua_State* state, Bytes& bytes)
{
    switch (bytes.Byte() % 6) {
    case 0:
        lua_pushnil(state);
        break;
    case 1:
        lua_pushboolean(state, bytes.Byte() & 1);
        break;
    case 2:
        lua_pushnumber(state, bytes.Number());
        break;
    case 3:
        lua_pushnumber(state, static_cast<std::int8_t>(bytes.Byte()));
        break;
    case 4: {
        std::string text;
        for (std::uint8_t n = bytes.Byte() % 32; n > 0 && !bytes.Empty(); --n) {
            text += static_cast<char>(bytes.Byte());
        }
        lua_pushlstring(state, text.data(), text.size());
        break;
    }
    default: {
        constexpr double kSpecial[] = {NAN, INFINITY, -INFINITY, 1e300, -1e30, 4294967296.0, 1e10};
        lua_pushnumber(state, kSpecial[bytes.Byte() % 7]);
        break;
    }
    }
}

void CheckRecord(const ConfigGunActionInfo& record)
{
    ConfigGunActionInfo copy = record;
    copy.VisitMembers([](const char* /*name*/, auto& member, auto /*metadata*/) {
        if constexpr (std::is_same_v<std::decay_t<decltype(member)>, float>) {
            Check(std::isfinite(member));
        }
    });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    Logger::SetFileName("/dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static LuaManager* manager = [] {
        auto* made = new LuaManager("GunSystem");
        RegisterGunScriptFunctions(*made);
        return made;
    }();
    lua_State* state = manager->GetState();
    GunShotState& shot = GetGunShotState();
    shot = GunShotState();
    GetGunShotEffects().CopyFrom(ConfigGunShotEffects());
    Bytes bytes{data, size};
    const int top = lua_gettop(state);
    for (int calls = 0; calls < 64 && !bytes.Empty(); ++calls) {
        lua_getglobal(state, kFunctions[bytes.Byte() % kFunctionCount]);
        Check(lua_isfunction(state, -1));
        const int count = bytes.Byte() % 60;
        for (int i = 0; i < count; ++i) {
            PushValue(state, bytes);
        }
        if (lua_pcall(state, count, 0, 0) != 0) {
            lua_pop(state, 1);
        }
        Check(lua_gettop(state) == top);
    }
    for (const ConfigGunActionInfo& action : shot.registered_actions) {
        CheckRecord(action);
    }
    for (const ShotScriptRecord& record : shot.script_records) {
        CheckRecord(record.config);
    }
    Check(std::isfinite(GetGunShotEffects().recoil_knockback));
    return 0;
}
