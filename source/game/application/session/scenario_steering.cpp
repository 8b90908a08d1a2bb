#include "game/application/session/scenario_steering.h"
#include "game/application/session/scenario_steering_coop.h"

#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "components/physics/physics_body_component.h"
#include "debug/layer/config_slider_panel.h"
#include "debug/layer/debug_keys.h"
#include "debug/layer/debug_layer.h"
#include "debug/layer/debug_ui.h"
#include "game/application/room_wiring/debug_ui_install.h"
#include "game/application/world/game_world.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell.h"
#include "grid/world/grid_world.h"
#include "lua/lua_manager.h"
#include "lua/script_sandbox.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/rigid_bodies/physics_world.h"
#include "utils/logger/logger.h"
#include "zoru/iplatform.h"

#include <cmath>
#include <lua.hpp>
#include <memory>

namespace {

std::string gScript;
std::unique_ptr<LuaManager> gSteering;
bool gStopped = false;
const char* gStateName = "loading";

int SteerInput(lua_State* state)
{
    const char* record = luaL_checkstring(state, 1);
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    lua_pushboolean(state, platform != nullptr && platform->SteerInput(record));
    return 1;
}

// The inverse of the camera's placement of the mouse: the game's own mapping, read at two points.
int SteerScreenOf(lua_State* state)
{
    const float x = static_cast<float>(luaL_checknumber(state, 1));
    const float y = static_cast<float>(luaL_checknumber(state, 2));
    GameWorld* world = GetGameWorld();
    if (world == nullptr) {
        lua_pushnumber(state, x);
        lua_pushnumber(state, y);
        return 2;
    }
    const kuvo::math::CVector2<float> origin = world->ScreenToWorld({0.0f, 0.0f});
    const kuvo::math::CVector2<float> unit = world->ScreenToWorld({1.0f, 1.0f});
    const float sx = unit.x - origin.x;
    const float sy = unit.y - origin.y;
    lua_pushnumber(state, sx != 0.0f ? (x - origin.x) / sx : x);
    lua_pushnumber(state, sy != 0.0f ? (y - origin.y) / sy : y);
    return 2;
}

int SteerGameState(lua_State* state)
{
    lua_pushstring(state, gStateName);
    return 1;
}

// The cells of the entity's bodies, and how many of them the grid does not hold: cells of a body inside
// the ground or inside another body find their slots taken, where a body lying free holds them all.
int SteerBodyCells(lua_State* state)
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* entity =
        entities ? entities->GetEntity(static_cast<int32_t>(luaL_checkinteger(state, 1))) : nullptr;
    lua_Integer cells = 0;
    lua_Integer held_out = 0;
    if (entity) {
        ZEF::ComponentIterator<PhysicsBodyComponent> it =
            entities->GetComponentIterator<PhysicsBodyComponent>(entity);
        while (PhysicsBodyComponent* body = it.NextEnabled()) {
            const grid::PhysicsBridge* bridge = body->mBody ? GetPhysicsBridge(body->mBody) : nullptr;
            if (!bridge) {
                continue;
            }
            for (const grid::CSolidCell* cell : bridge->mCells) {
                ++cells;
                held_out += cell->mInGrid ? 0 : 1;
            }
        }
    }
    lua_pushinteger(state, cells);
    lua_pushinteger(state, held_out);
    return 2;
}

// The material of the world's cell at (x, y), or nothing where that cell is empty or its chunk is not
// loaded: a run finds the water, the rock or the opening ahead as the player meets them. A second value
// says whether the cell burns (a burning cell keeps its material).
int SteerCellAt(lua_State* state)
{
    const double fx = std::floor(luaL_checknumber(state, 1));
    const double fy = std::floor(luaL_checknumber(state, 2));
    // A place outside the grid's coordinates (or not a number) holds no cell.
    constexpr double kLimit = 1 << 30;
    if (!(std::fabs(fx) < kLimit && std::fabs(fy) < kLimit)) {
        lua_pushnil(state);
        return 1;
    }
    const int32_t x = static_cast<int32_t>(fx);
    const int32_t y = static_cast<int32_t>(fy);
    GameWorld* world = GetGameWorld();
    GridChunkMap* chunks = world ? world->GetGridWorld().GetChunkMap() : nullptr;
    grid::ICell* cell = chunks && chunks->HasChunk(x, y) ? chunks->GetCell(x, y) : nullptr;
    if (!cell) {
        lua_pushnil(state);
        return 1;
    }
    lua_pushstring(state, cell->GetName().c_str());
    lua_pushboolean(state, cell->IsOnFire() ? 1 : 0);
    return 2;
}

// The first sprite so named that is drawn: it and every sprite above it visible.
as::Sprite* ShownSpriteNamed(as::Sprite* root, const std::string& name)
{
    if (root == nullptr || !root->visible || root->dead) {
        return nullptr;
    }
    if (root->name == name) {
        return root;
    }
    for (as::DisplayObjectContainer* child : root->GetChildren()) {
        if (as::Sprite* found = ShownSpriteNamed(dynamic_cast<as::Sprite*>(child), name)) {
            return found;
        }
    }
    return nullptr;
}

// Where the debug interface draws the sprite of that name (its dialogs first, then the inspector's
// panel), in the records' screen space; nil when none is shown.
int SteerDebugSprite(lua_State* state)
{
    const std::string name = luaL_checkstring(state, 1);
    as::Sprite* found = ShownSpriteNamed(FindDebugRootSprite(), name);
    DebugUI* ui = GetDebugUI();
    if (found == nullptr && ui != nullptr && ui->GetDebugLayer() != nullptr) {
        found = ShownSpriteNamed(ui->GetDebugLayer()->GetPanel(), name);
    }
    if (found == nullptr) {
        lua_pushnil(state);
        return 1;
    }
    const as::Vec2 at = found->GetScreenPosition();
    lua_pushnumber(state, at.x);
    lua_pushnumber(state, at.y);
    return 2;
}

void StartSteering()
{
    gSteering = std::make_unique<LuaManager>("Scenario steering");
    gSteering->RegisterLuaFunction("SteerInput", SteerInput);
    gSteering->RegisterLuaFunction("SteerScreenOf", SteerScreenOf);
    gSteering->RegisterLuaFunction("SteerGameState", SteerGameState);
    gSteering->RegisterLuaFunction("SteerBodyCells", SteerBodyCells);
    gSteering->RegisterLuaFunction("SteerCellAt", SteerCellAt);
    gSteering->RegisterLuaFunction("SteerDebugSprite", SteerDebugSprite);
    RegisterCoopSteering(*gSteering);
    if (!gSteering->DoFile(gScript)) {
        logger_error << "Steering script " << gScript << " did not load; the run goes on unsteered\n";
        gStopped = true;
    }
}

} // namespace

void SetScenarioSteeringScript(const std::string& file)
{
    gScript = file;
    gSteering.reset();
    gStopped = false;
}

const char* SteeringGameStateName(const SteeringGameState& state)
{
    if (state.run_ended) {
        return "game_over";
    }
    if (!state.world_loaded) {
        return "loading";
    }
    if (state.intro) {
        return "intro";
    }
    return state.paused ? "paused" : "playing";
}

void StepScenarioSteering(const SteeringGameState& state)
{
    if (gScript.empty() || gStopped) {
        return;
    }
    if (!gSteering) {
        StartSteering();
        if (gStopped) {
            return;
        }
    }
    gStateName = SteeringGameStateName(state);
    SetSteeringPlayers(state.players);
    lua_State* lua = gSteering->GetState();
    if (!gSteering->PassToLuaPrepare("steer_frame")) {
        lua_pop(lua, 1);
        logger_error << "Steering script " << gScript << " has no steer_frame(); the steering stops\n";
        gStopped = true;
        return;
    }
    if (ScriptProtectedCall(lua, 0, 0) != 0) {
        const char* error = lua_tostring(lua, -1);
        logger_error << "Steering script " << gScript << " failed: " << (error ? error : "(no message)")
                     << "; the steering stops\n";
        lua_settop(lua, 0);
        gStopped = true;
    }
}
