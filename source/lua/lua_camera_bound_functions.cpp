// EntityLoadCameraBound: scripts place entities that live only near the camera; after the first of a
// file, later ones wait in the camera-bound store until the camera comes near.

#include "component_updators/player/camera_bound_store.h"
#include "lua/lua_binding.h"
#include "lua/lua_builtin_functions.h"
#include "lua/lua_script_loading.h"
#include "utils/logger/logger.h"

#include <lua.hpp>

namespace {

constexpr const char* kSignature = "EntityLoadCameraBound( filename, pos_x, pos_y )";

} // namespace

int lua_EntityLoadCameraBound(lua_State* state)
{
    if (!CheckArgumentCount(state, 1, kSignature)) {
        return 0;
    }
    const std::string file = ReadString(state, 1, kSignature);
    const float x = ReadFloat(state, 2);
    const float y = ReadFloat(state, 3);
    // Entity files a script names stay under the data folder.
    if (!NamesFileUnderDataRoot(file)) {
        logger_error << "Lua (EntityLoadCameraBound) error at " << GetLuaCallerLabel(state) << ": refused '"
                     << file << "': scripts read files under data/ only\n";
        return 0;
    }
    LoadEntityToCameraBound(file, {x, y});
    return 0;
}
