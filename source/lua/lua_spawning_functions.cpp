// The spawning functions: free standing places for the director's event scripts, the player's
// respawn place, and wand-action cards, stashes and apparitions that repeat for a place and a world.

#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_updators/items/action_cards.h"
#include "component_updators/items/action_spawn_table.h"
#include "component_updators/items/item_pick_upper_system.h"
#include "component_updators/items/item_placement.h"
#include "components/items/item_component.h"
#include "components/world_props/world_state_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/entity_files/whole_entity_files.h"
#include "grid/world/grid_world.h"
#include "lua/director_spawn_context.h"
#include "lua/lua_binding.h"
#include "lua/lua_builtin_functions.h"
#include "lua/script_services.h"
#include "lua/script_update_context.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "procedural_utils/position_random.h"
#include "utils/logger/logger.h"

#include <algorithm>
#include <cstdlib>
#include <lua.hpp>

namespace {

const std::vector<kuvo::math::CVector2<float>>* gLocations = nullptr;
std::size_t gCursor = 0;
DirectorAreaSearch gAreaSearch;

// The search seed and tries every script search uses, so the same world gives the same places.
constexpr double kSpawnSearchSeed = 12345678.90123;
constexpr int32_t kSpawnSearchTries = 3;
constexpr int32_t kSpawnSearchHalfSize = 256;
// Apparition levels are indices into the world state's counters, which saves keep.
constexpr int32_t kMaxApparitionLevel = 1000;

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

void SetDirectorAreaSearch(DirectorAreaSearch search)
{
    gAreaSearch = std::move(search);
}

int lua_GetSpawnLocation(lua_State* state)
{
    kuvo::math::CVector2<float> place;
    const bool found = gAreaSearch ? gAreaSearch(place) : TakeDirectorSpawnLocation(place);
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
            SetItemComponentsEnabled(*entities, card, true);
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

// [SECTION] Apparitions

namespace {

int32_t TunableInt(const char* name, int32_t fallback)
{
    const auto& text = GetScriptServices().magic_number_text;
    const std::string value = text ? text(name) : std::string();
    return value.empty() ? fallback : std::atoi(value.c_str());
}

std::vector<std::string> BonesFiles()
{
    const auto& list = GetScriptServices().bones_files;
    return list ? list() : std::vector<std::string>();
}

bool EnoughBones(const std::vector<std::string>& bones)
{
    return static_cast<int32_t>(bones.size()) >= TunableInt("APPARITION_MIN_BONES_REQUIRED", 7);
}

// Whether this level's first apparition shows: enough bones, then one chance in the biome's odds
// (better in fog).
bool ApparitionPasses(const WorldStateComponent& world_state)
{
    if (!EnoughBones(BonesFiles())) {
        return false;
    }
    int32_t odds = TunableInt("BIOME_APPARITION_CHANCE", 20);
    if (world_state.fog > 0.1f) {
        odds /= RandomInRange(2, 3);
    }
    return RandomInRange(1, std::max(odds, 1)) == 1;
}

// The apparition at the place, carrying one of the bones items (enough of them listed); its id, 0 when
// nothing was made.
int32_t LoadApparition(const std::vector<std::string>& bones, float x, float y)
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    if (!entities) {
        return 0;
    }
    const std::size_t pick =
        bones.size() == 1 ? 0
                          : static_cast<std::size_t>(RandomInRange(0, static_cast<int>(bones.size()) - 1));
    ZEF::Entity* apparition = LoadEntity("data/entities/base_apparition.xml", entities, {x, y});
    if (!apparition) {
        return 0;
    }
    // A damaged bones file goes aside: the apparition comes without an item.
    if (!IsWholeEntityFileElseSetAside(bones[pick], "The bones file")) {
        return apparition->mId;
    }
    if (ZEF::Entity* item = LoadEntity(bones[pick], entities, {x, y})) {
        // Saved while carried, the item comes with its world parts off: set for the world it is in,
        // it lies as a dropped item wherever the apparition cannot take it.
        SetItemComponentsEnabled(*entities, item, true);
        if (auto* component = entities->GetFirstComponentIncludingDisabled<ItemComponent>(item)) {
            component->next_frame_pickable = -1;
        }
        int32_t flags = 0;
        PickUpItem(*entities, apparition, item, flags, true);
    }
    return apparition->mId;
}

} // namespace

// A level's counter walks 0 (a chance), 2, 3 (the apparition), 4 (done); a negative level is no level.
int lua_SpawnApparition(lua_State* state)
{
    constexpr const char* kSignature = "SpawnApparition( x, y, level )";
    if (!CheckArgumentCount(state, 3, kSignature)) {
        return 0;
    }
    const float x = ReadFloat(state, 1);
    const float y = ReadFloat(state, 2);
    const int32_t level = ReadInteger(state, 3);
    WorldStateComponent* world_state = GetWorldStateComponent();
    int32_t first = 0;
    int32_t second = 0;
    if (level < 0 || level > kMaxApparitionLevel) {
        logger_error << "LUA - " << kSignature << " - refused level: " << level << "\n";
    } else if (world_state) {
        std::vector<int>& counters = world_state->apparitions_per_level;
        if (counters.size() <= static_cast<std::size_t>(level)) {
            counters.resize(static_cast<std::size_t>(level) + 1, 0);
        }
        int& k = counters[static_cast<std::size_t>(level)];
        if (k == 0 && ApparitionPasses(*world_state)) {
            k = 2;
            first = 1;
        } else if (k == 1 || k == 2) {
            first = k;
            ++k;
        } else if (k == 3) {
            // Too few bones keep the level's apparition waiting at 3.
            const std::vector<std::string> bones = BonesFiles();
            if (EnoughBones(bones)) {
                second = LoadApparition(bones, x, y);
                first = 3;
                k = 4;
            }
        }
    }
    PushInteger(state, first);
    PushInteger(state, second);
    return 2;
}
