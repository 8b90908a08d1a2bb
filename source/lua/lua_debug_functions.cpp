// The developer's script functions: a permanent marker in the world and the mouse's world position.

#include "lua/lua_binding.h"
#include "lua/lua_builtin_functions.h"
#include "lua/script_services.h"

#include <lua.hpp>
#include <optional>
#include <string>

namespace {

constexpr const char* kMarkSignature = "DEBUG_MARK( x, y, string message, color_r=1, color_g=0, color_b=0 )";

// A colour channel given at the position (a nil given there reads as 0), else the default; a refused
// number refuses the call.
std::optional<float> MarkChannel(lua_State* state, int position, float fallback)
{
    if (lua_gettop(state) < position) {
        return fallback;
    }
    return ReadFiniteFloat(state, position, kMarkSignature);
}

} // namespace

int lua_DEBUG_MARK(lua_State* state)
{
    if (!CheckArgumentCount(state, 2, kMarkSignature)) {
        return 0;
    }
    const std::optional<float> x = ReadFiniteFloat(state, 1, kMarkSignature);
    const std::optional<float> y = ReadFiniteFloat(state, 2, kMarkSignature);
    if (!x || !y) {
        return 0;
    }
    const std::string text = lua_gettop(state) >= 3 ? ReadString(state, 3, kMarkSignature) : std::string();
    const std::optional<float> r = MarkChannel(state, 4, 1.0f);
    const std::optional<float> g = MarkChannel(state, 5, 0.0f);
    const std::optional<float> b = MarkChannel(state, 6, 0.0f);
    if (!r || !g || !b) {
        return 0;
    }
    if (const auto& mark = GetScriptServices().debug_mark) {
        mark({*x, *y}, text, *r, *g, *b);
    }
    return 0;
}

int lua_DEBUG_GetMouseWorld(lua_State* state)
{
    const auto& mouse = GetScriptServices().mouse_world;
    const kuvo::math::CVector2<float> at = mouse ? mouse() : kuvo::math::CVector2<float>(0.0f, 0.0f);
    PushNumber(state, at.x);
    PushNumber(state, at.y);
    return 2;
}
