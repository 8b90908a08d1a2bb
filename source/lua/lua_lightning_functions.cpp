/*
 * Turns one script call into a strike on an entity's LightningComponent. Registration puts the
 * function into a manager's state. A call then reads its arguments, finds the component and maps
 * the world column to a screen column before it picks one of three strikes by name. Bad input ends
 * the call without a strike, and the script gets no return value in any case.
 */
#include "lua/lua_lightning_functions.h"

#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_updators/electricity/lightning_from_sky.h"
#include "components/electricity/lightning_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "lua/lua_binding.h"
#include "lua/lua_manager.h"
#include "utils/logger/logger.h"

#include <optional>
#include <string>

namespace {

constexpr const char* kStrikeSignature = "GameStrikeLightningFromSky( entity_id, x, [kind] )";

// The screen column over world column x. The camera's screen-to-world map is a scale and a shift along
// x, so two of its points give its inverse; without a camera the screen is the world.
float ScreenColumnOf(float x)
{
    // With a map that sends screen 0 to world 100 and screen 1 to world 100.5, left is 100 and
    // step is 0.5, so world column 300 gives (300 - 100) / 0.5 = screen column 400.
    const PhysicsContext& context = GetPhysicsContext();
    if (!context.screen_to_world) {
        return x;
    }
    const float left = context.screen_to_world({0.0f, 0.0f}).x;
    const float step = context.screen_to_world({1.0f, 0.0f}).x - left;
    // A map that sends both points to the same column has no inverse, so x is passed on unchanged
    // instead of being divided by zero.
    return step != 0.0f ? (x - left) / step : x;
}

} // namespace

int lua_GameStrikeLightningFromSky(lua_State* state)
{
    if (!CheckArgumentCount(state, 2, kStrikeSignature)) {
        return 0;
    }
    const int32_t id = ReadInteger(state, 1);
    const std::optional<float> x = ReadFiniteFloat(state, 2, kStrikeSignature);
    std::string kind = ReadStringOr(state, 3, "bolt");
    // An empty kind counts as a missing one.
    if (kind.empty()) {
        kind = "bolt";
    }
    if (!x) {
        return 0;
    }
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* entity = entities ? entities->GetEntity(id) : nullptr;
    auto* lightning = entity ? entities->GetFirstComponent<LightningComponent>(entity) : nullptr;
    if (!lightning) {
        logger_error << "LUA - " << kStrikeSignature << " - no LightningComponent on entity: " << id << "\n";
        return 0;
    }
    // Row 0 is the top of the screen, so just the column depends on the script.
    const kuvo::math::CVector2<float> screen{ScreenColumnOf(*x), 0.0f};
    if (kind == "bolt") {
        StrikeLightningFromSky(lightning, screen);
    } else if (kind == "branched") {
        StrikeLightningFromSkyBranched(lightning, screen);
    } else if (kind == "death_ray") {
        StrikeDeathRayFromSky(lightning, screen);
    } else {
        logger_error << "LUA - " << kStrikeSignature << " - unknown kind: " << kind << "\n";
    }
    return 0;
}

void RegisterLightningScriptFunctions(LuaManager& manager)
{
    manager.RegisterLuaFunction("GameStrikeLightningFromSky", lua_GameStrikeLightningFromSky);
}
