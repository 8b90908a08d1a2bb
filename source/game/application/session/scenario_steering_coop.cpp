/*
 * Lets a steering script play through software gamepads and see the result: who is in which slot,
 * where the markers stand and what the camera shows. Gamepad calls go straight to the platform,
 * and the script itself holds the pad number that connecting returned. The player functions read
 * the slots through the pointer that SetSteeringPlayers stored last, so it has to be set before a
 * script asks for them.
 */
#include "game/application/session/scenario_steering_coop.h"

#include "component_framework/entity.h"
#include "game/application/session/player_marker.h"
#include "game/application/world/game_world.h"
#include "game/application/world/iworld_rendering.h"
#include "game_utils/actionscript/sprite.h"
#include "lua/lua_manager.h"
#include "zoru/iplatform.h"

#include <lua.hpp>

namespace {

// Borrowed, not owned: the vector must outlive every script call that may read it, or be replaced
// by null first.
const std::vector<ZEF::Entity*>* gPlayers = nullptr;
constexpr char kPadName[] = "Steered pad";

int32_t CheckPad(lua_State* state)
{
    return static_cast<int32_t>(luaL_checkinteger(state, 1));
}

int SteerGamepadConnect(lua_State* state)
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    // A missing platform takes the same path as a refused pad, and the script gets nil for both.
    const int32_t pad = platform ? platform->AttachVirtualGamepad(kPadName) : -1;
    if (pad < 0) {
        lua_pushnil(state);
    } else {
        lua_pushinteger(state, pad);
    }
    return 1;
}

int SteerGamepadButton(lua_State* state)
{
    const int32_t pad = CheckPad(state);
    const char* button = luaL_checkstring(state, 2);
    // Follows Lua's idea of truth: a missing third argument lets the button go, while the number 0
    // presses it.
    const bool down = lua_toboolean(state, 3) != 0;
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    lua_pushboolean(state, platform && platform->SetVirtualGamepadButton(pad, button, down));
    return 1;
}

int SteerGamepadAxis(lua_State* state)
{
    const int32_t pad = CheckPad(state);
    const char* axis = luaL_checkstring(state, 2);
    const auto value = static_cast<float>(luaL_checknumber(state, 3));
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    lua_pushboolean(state, platform && platform->SetVirtualGamepadAxis(pad, axis, value));
    return 1;
}

int SteerGamepadDisconnect(lua_State* state)
{
    const int32_t pad = CheckPad(state);
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    lua_pushboolean(state, platform && platform->DetachVirtualGamepad(pad));
    return 1;
}

int SteerPlayers(lua_State* state)
{
    // The table is made before the check, so a script can loop over the answer even when there are
    // no slots.
    lua_newtable(state);
    if (!gPlayers) {
        return 1;
    }
    for (size_t slot = 0; slot < gPlayers->size(); ++slot) {
        const ZEF::Entity* player = (*gPlayers)[slot];
        // An empty slot is 0 and not nil, since a nil would leave a hole in the array and make its
        // length unreliable.
        lua_pushinteger(state, player ? player->mId : 0);
        lua_rawseti(state, -2, static_cast<lua_Integer>(slot + 1));
    }
    return 1;
}

void SetField(lua_State* state, const char* name, lua_Number value)
{
    lua_pushnumber(state, value);
    lua_setfield(state, -2, name);
}

// The sprites themselves, as drawn: what the camera step left in the world's overlay layer this frame.
int SteerPlayerMarkers(lua_State* state)
{
    lua_newtable(state);
    GameWorld* world = GetGameWorld();
    IWorldRendering* rendering = world ? world->GetRendering() : nullptr;
    as::Sprite* layer = rendering ? rendering->GetOverlayLayer() : nullptr;
    if (!layer || !gPlayers) {
        return 1;
    }
    // Counts the markers found, not the slots, so the list has no holes: markers for slots 0 and 2
    // become entries 1 and 2.
    lua_Integer found = 0;
    for (size_t slot = 0; slot < gPlayers->size(); ++slot) {
        as::Sprite* marker = layer->GetChildByName(PlayerMarkerName(slot), false);
        if (!marker) {
            continue;
        }
        lua_newtable(state);
        // Counted from 0, unlike the list of SteerPlayers: slot 1 here is entry 2 there.
        SetField(state, "slot", static_cast<lua_Number>(slot));
        SetField(state, "x", marker->GetPosition().x);
        SetField(state, "y", marker->GetPosition().y);
        SetField(state, "rotation", marker->GetRotation());
        lua_rawseti(state, -2, ++found);
    }
    return 1;
}

int SteerCamera(lua_State* state)
{
    GameWorld* world = GetGameWorld();
    if (!world) {
        // No results at all, so a script that assigns the four values gets nil in each.
        return 0;
    }
    // Each value pushed here is one result, and their number has to agree with the 4 returned
    // below.
    for (const float value : world->GetCamera().rect) {
        lua_pushnumber(state, value);
    }
    return 4;
}

} // namespace

void SetSteeringPlayers(const std::vector<ZEF::Entity*>* players)
{
    gPlayers = players;
}

void RegisterCoopSteering(LuaManager& steering)
{
    steering.RegisterLuaFunction("SteerGamepadConnect", SteerGamepadConnect);
    steering.RegisterLuaFunction("SteerGamepadButton", SteerGamepadButton);
    steering.RegisterLuaFunction("SteerGamepadAxis", SteerGamepadAxis);
    steering.RegisterLuaFunction("SteerGamepadDisconnect", SteerGamepadDisconnect);
    steering.RegisterLuaFunction("SteerPlayers", SteerPlayers);
    steering.RegisterLuaFunction("SteerPlayerMarkers", SteerPlayerMarkers);
    steering.RegisterLuaFunction("SteerCamera", SteerCamera);
}
