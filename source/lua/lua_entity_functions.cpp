// EntityLoad: scripts place entities from files under the data folder.

#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "lua/lua_binding.h"
#include "lua/lua_builtin_functions.h"
#include "lua/lua_script_loading.h"
#include "utils/logger/logger.h"

#include <lua.hpp>

namespace {

// Places an entity from a file and gives the script its id, or 0 after a logged refusal or
// failure. The file name is checked first; the argument count then decides between loading at a
// position and creating without one.
constexpr const char* kEntityLoadSignature = "EntityLoad( filename, pos_x, pos_y )";

} // namespace

int lua_EntityLoad(lua_State* state)
{
    if (!CheckArgumentCount(state, 1, kEntityLoadSignature)) {
        return 0;
    }
    const std::string file = ReadString(state, 1, kEntityLoadSignature);
    if (!NamesFileUnderDataRoot(file)) {
        logger_error << "Lua (EntityLoad) error at " << GetLuaCallerLabel(state) << ": refused '" << file
                     << "': scripts read files under data/ only\n";
        PushInteger(state, 0);
        return 1;
    }
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    const int count = lua_gettop(state);
    ZEF::Entity* entity = nullptr;
    // Two or three arguments give a position, with y = 0 when it is left out: ("f", 5) loads at
    // (5, 0). Any other count takes the branch below and ignores extra arguments.
    if (entities && (count == 2 || count == 3)) {
        // Coordinates pass through an integer, so an entity is placed at whole numbers.
        const float x = static_cast<float>(ReadInteger(state, 2));
        const float y = count == 3 ? static_cast<float>(ReadInteger(state, 3)) : 0.0f;
        entity = LoadEntity(file, entities, {x, y});
    } else if (entities && DoesScriptFileExist(file)) {
        // A missing file gives no entity at all, rather than an empty one the script never asked for.
        entity = CreateNewEntity(file, entities);
    }
    if (!entity) {
        logger_error << "LUA Error in (" << GetLuaContextLabel(state) << "): " << kEntityLoadSignature
                     << " : couldn't load file: " << file << " - probably doesn't exist\n";
        PushInteger(state, 0);
        return 1;
    }
    PushInteger(state, entity->mId);
    return 1;
}
