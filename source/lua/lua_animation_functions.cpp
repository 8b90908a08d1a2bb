// The sprite animation function: reads its arguments and hands them to the entity's sprite animator
// through the script services; without the service a call plays nothing.

#include "component_framework/entity_manager.h"
#include "lua/lua_binding.h"
#include "lua/lua_builtin_functions.h"
#include "lua/script_services.h"
#include "utils/logger/logger.h"

#include <lua.hpp>

int lua_GamePlayAnimation(lua_State* state)
{
    constexpr const char* kSignature =
        "GamePlayAnimation( entity_id, name, priority, [followup_name], [followup_priority] )";
    if (!CheckArgumentCount(state, 3, kSignature)) {
        return 0;
    }
    const std::optional<int32_t> id = ReadCheckedInteger(state, 1, kSignature);
    const std::string name = ReadString(state, 2, kSignature);
    const std::optional<int32_t> priority = ReadCheckedInteger(state, 3, kSignature);
    // The follow-up is read as a pair: four arguments play no follow-up.
    const bool followup = lua_gettop(state) >= 5;
    const std::string followup_name = followup ? ReadString(state, 4, kSignature) : std::string();
    const std::optional<int32_t> followup_priority = followup ? ReadCheckedInteger(state, 5, kSignature) : 0;
    if (!id || !priority || !followup_priority) {
        return 0;
    }
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* entity = entities ? entities->GetEntity(*id) : nullptr;
    if (entity == nullptr) {
        logger_error << "LUA - " << kSignature << " - couldn't find entity with id: " << *id << "\n";
        return 0;
    }
    if (const auto& play = GetScriptServices().play_animation) {
        play(entity, name, *priority, followup_name, *followup_priority);
    }
    return 0;
}
