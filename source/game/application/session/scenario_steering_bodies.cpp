/*
 * Gives a steering script two ways into the physics of the world: from a cell to the number of the
 * body it belongs to, and from that number back to the body and a table summing up its cells. The
 * number is the only link between the two calls. The body is looked up afresh each time and no
 * pointer is kept here, so a script may hold a number over many frames while bodies come and go.
 */
#include "game/application/session/scenario_steering_bodies.h"

#include "game/application/world/game_world.h"
#include "grid/cells/cell.h"
#include "grid/world/grid_world.h"
#include "lua/lua_manager.h"
#include "physics/box2d_converts.h"
#include "physics/cell_body_world.h"
#include "physics/physics_bridge.h"
#include "physics/physics_world.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <lua.hpp>

namespace {

// A place outside the grid's coordinates (or not a number) holds no cell.
bool CheckCell(lua_State* state, int index, int32_t& out)
{
    // Rounds down instead of towards zero, so -0.5 lies in cell -1 and not in cell 0.
    const double v = std::floor(luaL_checknumber(state, index));
    // The negated test also turns away NaN, which compares false with everything. The bound keeps
    // the cast defined, and the sum of two accepted values (rx + rw below) still fits 32 bits.
    if (!(std::fabs(v) < static_cast<double>(1 << 30))) {
        return false;
    }
    out = static_cast<int32_t>(v);
    return true;
}

int SteerBodyAt(lua_State* state)
{
    int32_t x = 0;
    int32_t y = 0;
    GameWorld* world = GetGameWorld();
    GridChunkMap* chunks = world ? world->GetGridWorld().GetChunkMap() : nullptr;
    const bool valid = CheckCell(state, 1, x) && CheckCell(state, 2, y);
    // GetCell is reached only for a chunk that exists.
    grid::ICell* cell = valid && chunks && chunks->HasChunk(x, y) ? chunks->GetCell(x, y) : nullptr;
    // The cast is unchecked, so IsSolid has to come first.
    b2Body* body = cell && cell->IsSolid() ? static_cast<grid::CSolidCell*>(cell)->GetBody() : nullptr;
    const uint32_t number = body ? GetBodyId(body) : 0;
    if (number == 0) {
        lua_pushnil(state);
    } else {
        lua_pushinteger(state, number);
    }
    return 1;
}

void SetField(lua_State* state, const char* name, lua_Number value)
{
    lua_pushnumber(state, value);
    lua_setfield(state, -2, name);
}

int SteerBody(lua_State* state)
{
    const lua_Integer number = luaL_checkinteger(state, 1);
    // The rectangle counts only with all four of its values: SteerBody(7, 10, 20) is answered
    // without "inside".
    const bool rect = lua_gettop(state) >= 5;
    int32_t rx = 0;
    int32_t ry = 0;
    int32_t rw = 0;
    int32_t rh = 0;
    if (rect && !(CheckCell(state, 2, rx) && CheckCell(state, 3, ry) && CheckCell(state, 4, rw) &&
                  CheckCell(state, 5, rh))) {
        return luaL_error(state, "SteerBody: the rectangle is out of the world's coordinates");
    }
    GameWorld* world = GetGameWorld();
    const b2Body* body = nullptr;
    if (world && number > 0) {
        const std::vector<b2Body*>& all = world->GetBodies().GetBodies();
        const auto it = std::find_if(all.begin(), all.end(), [number](const b2Body* b) {
            // Compared in Lua's wider integer type, so a huge number is not cut down to one that
            // matches another body.
            return static_cast<lua_Integer>(GetBodyId(b)) == number;
        });
        body = it != all.end() ? *it : nullptr;
    }
    const grid::PhysicsBridge* bridge = body ? GetPhysicsBridge(body) : nullptr;
    if (!bridge) {
        lua_pushnil(state);
        return 1;
    }
    // Starting from the opposite extremes lets the first cell set both ends of the box. Without
    // cells these values stay, which is why the box is written only for a count above 0.
    int32_t min_x = INT32_MAX;
    int32_t min_y = INT32_MAX;
    int32_t max_x = INT32_MIN;
    int32_t max_y = INT32_MIN;
    double sum_x = 0.0;
    double sum_y = 0.0;
    lua_Integer inside = 0;
    for (const grid::CSolidCell* cell : bridge->mCells) {
        const auto at = cell->GetPosition();
        min_x = std::min(min_x, at.x);
        min_y = std::min(min_y, at.y);
        max_x = std::max(max_x, at.x);
        max_y = std::max(max_y, at.y);
        // Half a cell leads from the cell's corner to its centre: cells at x 3 and 4 give a box of
        // 3 to 4 and a mean of 4.0.
        sum_x += at.x + 0.5;
        sum_y += at.y + 0.5;
        // The far edge is left out: rx 10 with rw 5 takes cells 10 to 14, and a width of 0 takes
        // none.
        inside += rect && at.x >= rx && at.x < rx + rw && at.y >= ry && at.y < ry + rh ? 1 : 0;
    }
    const double count = static_cast<double>(bridge->mCells.size());
    const b2Vec2 velocity = Box2DToWorldScale(body->GetLinearVelocity());
    lua_createtable(state, 0, 12);
    SetField(state, "cells", static_cast<lua_Number>(bridge->mCells.size()));
    if (count > 0.0) {
        SetField(state, "min_x", min_x);
        SetField(state, "min_y", min_y);
        SetField(state, "max_x", max_x);
        SetField(state, "max_y", max_y);
        SetField(state, "x", sum_x / count);
        SetField(state, "y", sum_y / count);
    }
    SetField(state, "speed", velocity.Length());
    lua_pushboolean(state, body->GetType() == b2_staticBody ? 1 : 0);
    lua_setfield(state, -2, "static");
    lua_pushboolean(state, bridge->mWaitsForChunk ? 1 : 0);
    lua_setfield(state, -2, "waiting");
    if (rect) {
        SetField(state, "inside", static_cast<lua_Number>(inside));
    }
    return 1;
}

} // namespace

void RegisterBodySteering(LuaManager& steering)
{
    steering.RegisterLuaFunction("SteerBodyAt", SteerBodyAt);
    steering.RegisterLuaFunction("SteerBody", SteerBody);
}
