// The spawning functions: free standing places for the director's event scripts, the player's
// respawn place, and wand-action cards, stashes and apparitions that repeat for a place and a world.

#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_updators/items/action_spawn_table.h"
#include "component_updators/wands/action_cards.h"
#include "components/world_props/world_state_component.h"
#include "gameplay_utils/physics_context.h"
#include "grid/world/grid_world.h"
#include "lua/director_spawn_context.h"
#include "lua/lua_binding.h"
#include "lua/lua_builtin_functions.h"
#include "lua/script_services.h"
#include "lua/script_update_context.h"
#include "physics/cell_raytracer.h"
#include "procedural_utils/position_random.h"
#include "utils/logger/logger.h"

#include <lua.hpp>

namespace {

const std::vector<kuvo::math::CVector2<float>>* gLocations = nullptr;
std::size_t gCursor = 0;

// The search seed and tries every script search uses, so the same world gives the same places.
constexpr double kSpawnSearchSeed = 12345678.90123;
constexpr int32_t kSpawnSearchTries = 3;
constexpr int32_t kSpawnSearchHalfSize = 256;

int PushSpawnPlace(lua_State* state, bool found, float x, float y)
{
    PushBool(state, found);
    PushNumber(state, found ? x : 0.0f);
    PushNumber(state, found ? y : 0.0f);
    return 3;
}

} // namespace

void SetDirectorSpawnLocations(const std::vector<kuvo::math::CVector2<float>>* locations)
{
    gLocations = locations;
    gCursor = 0;
}

bool TakeDirectorSpawnLocation(kuvo::math::CVector2<float>& out)
{
    if (!gLocations || gCursor >= gLocations->size()) {
        return false;
    }
    out = (*gLocations)[gCursor++];
    return true;
}

int lua_GetSpawnLocation(lua_State* state)
{
    kuvo::math::CVector2<float> place;
    const bool found = TakeDirectorSpawnLocation(place);
    return PushSpawnPlace(state, found, place.x, place.y);
}

int lua_GetSpawnLocationNear(lua_State* state)
{
    if (!CheckArgumentCount(state, 3, "GetSpawnLocationNear( x, y, needs_dark )")) {
        return 0;
    }
    const kuvo::math::CVector2<int> centre(static_cast<int>(ReadFloat(state, 1)),
                                           static_cast<int>(ReadFloat(state, 2)));
    kuvo::math::CVector2<int> found_at(0, 0);
    bool found = false;
    if (grid::GridWorld* world = GetPhysicsContext().grid_world) {
        CellRaytracer tracer(world->GetChunkMap());
        found = FindSpawnLocation(tracer, centre, found_at, kSpawnSearchTries, kSpawnSearchHalfSize, true,
                                  kSpawnSearchSeed);
    }
    return PushSpawnPlace(state, found, static_cast<float>(found_at.x), static_cast<float>(found_at.y));
}

int lua_SetPlayerSpawnLocation(lua_State* state)
{
    if (!CheckArgumentCount(state, 2, "Lua_SetPlayerSpawnLocation( string log_line )")) {
        return 0;
    }
    if (WorldStateComponent* world_state = GetWorldStateComponent()) {
        world_state->player_spawn_location = {ReadFloat(state, 1), ReadFloat(state, 2)};
    }
    return 0;
}

// The same place in the same world always picks the same card.
int lua_SpawnActionItem(lua_State* state)
{
    if (!CheckArgumentCount(state, 3, "SpawnActionItem( x, y, level )")) {
        return 0;
    }
    const float x = ReadFloat(state, 1);
    const float y = ReadFloat(state, 2);
    worldgen::PositionSeededRandom generator(x, y, ScriptWorldSeed());
    SpawnActionItemAt(x, y, ReadInteger(state, 3), generator);
    return 0;
}

int lua_SpawnStash(lua_State* state)
{
    if (!CheckArgumentCount(state, 4, "SpawnStash( x, y, level, action_count )")) {
        return 0;
    }
    const float x = ReadFloat(state, 1);
    const float y = ReadFloat(state, 2);
    const int32_t level = ReadInteger(state, 3);
    const int32_t count = ReadInteger(state, 4);
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* stash = entities ? LoadEntity("data/entities/items/stash.xml", entities, {x, y}) : nullptr;
    if (!stash) {
        PushInteger(state, 0);
        return 1;
    }
    for (int32_t i = 0; i < count; ++i) {
        worldgen::PositionSeededRandom generator(x, y, ScriptWorldSeed() + static_cast<uint32_t>(i));
        ActionSpawnEntry entry;
        if (!SpawnActionItem(level, generator, entry)) {
            continue;
        }
        if (ZEF::Entity* card = LoadItemActionEntity(*entities, entry.action_id, {x, y})) {
            stash->AddChild(card);
        }
    }
    PushInteger(state, stash->mId);
    return 1;
}

int lua_SpawPersistentTeleport(lua_State* state)
{
    CheckArgumentCount(state, 3, "SpawnPersistentTeleport( x, y, level )");
    return 0;
}
