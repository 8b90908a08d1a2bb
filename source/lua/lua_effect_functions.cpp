// The game effect, velocity, herd, surface and material-conversion functions: a script asks for an
// entity's effects (in its direct live children), loads one, reads its velocity, moves it to another
// herd, asks for the ground's normal near a point, and turns an entity's bodies into a material.

#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_updators/explosions/game_effect_loading.h"
#include "component_updators/material_interaction/gold_conversion_queue.h"
#include "components/creatures/genome_data_component.h"
#include "components/creatures/herd_list.h"
#include "components/explosions/game_effect_component.h"
#include "components/physics/velocity_component.h"
#include "components/world_props/world_state_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/queries/game_effect_queries.h"
#include "gameplay_utils/services/entity_material_conversion.h"
#include "grid/cells/cell_factory.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/world/grid_world.h"
#include "lua/lua_binding.h"
#include "lua/lua_builtin_functions.h"
#include "lua/script_services.h"
#include "lua/script_update_context.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "utils/logger/logger.h"

#include <lua.hpp>
#include <vector>

namespace {

// The entity id is always taken from the first argument. A result that is not null also proves
// that the entity manager exists, which is why callers dereference the global manager without a
// test once they have an entity.
ZEF::Entity* EntityOrReport(lua_State* state, const char* signature)
{
    const int32_t id = ReadInteger(state, 1);
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* entity = entities ? entities->GetEntity(id) : nullptr;
    if (!entity) {
        logger_error << "LUA - " << signature << " - couldn't find entity with id: " << id << "\n";
    }
    return entity;
}

// The enabled effects of that kind in the entity's live direct children, in child order.
int32_t CountGameEffects(ZEF::EntityManager& entities, ZEF::Entity* entity, GAME_EFFECT::Enum effect)
{
    // Effects on the entity itself are not counted, nor those of grandchildren. A child with two
    // enabled components of the kind adds 2.
    int32_t count = 0;
    if (!entity->mChildren) {
        return 0;
    }
    for (ZEF::Entity* child : *entity->mChildren) {
        // A killed child can still be in the list, so it is skipped here; otherwise an effect that
        // is on its way out would be counted.
        if (child->IsKilled()) {
            continue;
        }
        for (auto it = entities.GetComponentIterator<GameEffectComponent>(child);
             auto* c = it.NextEnabled();) {
            count += c->effect == effect ? 1 : 0;
        }
    }
    return count;
}

// Rounds down, where plain C++ division rounds toward zero. With divisor 512, -1 gives -((1 + 511)
// / 512) = -1, -512 gives -1 and -513 gives -2; 600 gives 1. The divisor must be positive.
int32_t FloorDiv(int32_t value, int32_t divisor)
{
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

} // namespace

int lua_GameSetActiveItem(lua_State* state)
{
    constexpr const char* kSignature = "Lua_GameSetActiveItem()";
    if (!CheckArgumentCount(state, 2, kSignature)) {
        return 0;
    }
    EntityOrReport(state, kSignature);
    ReadInteger(state, 2);
    return 0;
}

int lua_GameGetGameEffect(lua_State* state)
{
    constexpr const char* kSignature = "GameGetGameEffect( entity_id, string GAME_EFFECT )";
    if (!CheckArgumentCount(state, 2, kSignature)) {
        return 0;
    }
    ZEF::Entity* entity = EntityOrReport(state, kSignature);
    const GAME_EFFECT::Enum effect = GAME_EFFECT::FromString(ReadString(state, 2, kSignature));
    GameEffectComponent* found =
        entity ? GetGameEffectComponent(GetGlobalEntityManager(), entity, effect) : nullptr;
    // Id 0 stands for "none", both for a missing entity and for an entity without the effect. One
    // number is pushed either way, so scripts compare with 0 and not with nil.
    PushInteger(state, found ? GetComponentId(found) : 0);
    return 1;
}

int lua_GameGetGameEffectCount(lua_State* state)
{
    constexpr const char* kSignature = "GameGetGameEffectCount( entity_id, string GAME_EFFECT )";
    if (!CheckArgumentCount(state, 2, kSignature)) {
        return 0;
    }
    ZEF::Entity* entity = EntityOrReport(state, kSignature);
    const GAME_EFFECT::Enum effect = GAME_EFFECT::FromString(ReadString(state, 2, kSignature));
    // A missing entity counts as 0 effects after its log line, so the script can do arithmetic
    // with the result without a nil test.
    PushInteger(state, entity ? CountGameEffects(*GetGlobalEntityManager(), entity, effect) : 0);
    return 1;
}

int lua_GetGameEffectLoadTo(lua_State* state)
{
    constexpr const char* kSignature =
        "GetGameEffectLoadTo( entity_id, string game_effect_entity_file, always_load_new )";
    if (!CheckArgumentCount(state, 3, kSignature)) {
        return 0;
    }
    ZEF::Entity* entity = EntityOrReport(state, kSignature);
    const GAME_EFFECT::Enum effect = GAME_EFFECT::FromString(ReadString(state, 2, kSignature));
    const bool always_load_new = ReadBool(state, 3);
    // Without an entity nothing is loaded and the result is 0. Otherwise the script receives the
    // id of the effect component, not that of the entity holding it.
    GameEffectComponent* loaded =
        entity ? GetGameEffectLoadTo(*GetGlobalEntityManager(), entity, effect, always_load_new) : nullptr;
    PushInteger(state, loaded ? GetComponentId(loaded) : 0);
    return 1;
}

// The effect file goes under data/ only, as every file a script names.
int lua_LoadGameEffectEntityTo(lua_State* state)
{
    constexpr const char* kSignature = "GetGameEffectLoadTo( entity_id, string game_effect_entity_file )";
    if (!CheckArgumentCount(state, 2, kSignature)) {
        return 0;
    }
    ZEF::Entity* entity = EntityOrReport(state, kSignature);
    const std::string file = ReadString(state, 2, kSignature);
    ZEF::Entity* attached = nullptr;
    // A killed entity or an empty file name loads nothing. In those cases attached stays null and
    // the script gets 0; on success it gets an entity id, unlike GetGameEffectLoadTo, which
    // returns a component id.
    if (entity && !entity->IsKilled() && !file.empty()) {
        AttachGameEffectEntity(*GetGlobalEntityManager(), entity, file, 0, -1, &attached, false);
    }
    PushInteger(state, attached ? attached->mId : 0);
    return 1;
}

int lua_GameGetVelocityCompVelocity(lua_State* state)
{
    constexpr const char* kSignature = "GameGetVelocityCompVelocity( entity_id )";
    if (!CheckArgumentCount(state, 1, kSignature)) {
        return 0;
    }
    ZEF::Entity* entity = EntityOrReport(state, kSignature);
    auto* velocity =
        entity ? GetGlobalEntityManager()->GetFirstComponent<VelocityComponent>(entity) : nullptr;
    // Two numbers are pushed in every case. An entity with no velocity component reads as 0, 0,
    // the same as one at rest.
    PushNumber(state, velocity ? velocity->mVelocity.x : 0.0f);
    PushNumber(state, velocity ? velocity->mVelocity.y : 0.0f);
    return 2;
}

int lua_GenomeSetHerdId(lua_State* state)
{
    constexpr const char* kSignature = "GenomeSetHerdId( entity_id, string new_herd_id )";
    if (!CheckArgumentCount(state, 2, kSignature)) {
        return 0;
    }
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* entity = entities ? entities->GetEntity(ReadInteger(state, 1)) : nullptr;
    const int32_t herd = Genome_GetHerdId(ReadString(state, 2, kSignature));
    // A missing entity or one without a genome is passed over silently, with no log line. Only the
    // first genome component is changed. The manager is used only when an entity was found, which
    // implies that it exists.
    if (auto* genome = entity ? entities->GetFirstComponent<GenomeDataComponent>(entity) : nullptr) {
        genome->herd_id.value = herd;
    }
    return 0;
}

int lua_GetSurfaceNormal(lua_State* state)
{
    if (!CheckArgumentCount(state, 4,
                            "GetSurfaceNormal( pos_x, pos_y, ray_length, ray_count ) -> "
                            "found_normal,normal_x,normal_y,approximate_distance_from_surface")) {
        return 0;
    }
    const CellRaytracer::Vec2f point(ReadFloat(state, 1), ReadFloat(state, 2));
    const float ray_length = ReadFloat(state, 3);
    const int32_t ray_count = ReadInteger(state, 4);
    // These starting values are what the script receives when there is no grid world: found is
    // false and the rest are 0. Four results are pushed on every path past the count check.
    CellRaytracer::Vec2f normal(0.0f, 0.0f);
    float distance = 0.0f;
    bool found = false;
    if (grid::GridWorld* world = GetPhysicsContext().grid_world) {
        CellRaytracer tracer(world->GetChunkMap());
        found = tracer.GetSurfaceNormal(point, normal, ray_length, ray_count, false, &distance);
    }
    PushBool(state, found);
    PushNumber(state, normal.x);
    PushNumber(state, normal.y);
    PushNumber(state, distance);
    return 4;
}

// Air (0) and unknown names (-1) are no material to turn into.
int lua_EntityConvertToMaterial(lua_State* state)
{
    constexpr const char* kSignature = "EntityConvertToMaterial( entity_id, string material )";
    if (!CheckArgumentCount(state, 2, kSignature)) {
        return 0;
    }
    ZEF::Entity* entity = EntityOrReport(state, kSignature);
    const std::string name = ReadString(state, 2, kSignature);
    if (!entity) {
        return 0;
    }
    const auto& type = GetScriptServices().material_type;
    // Without a lookup service the material is -1, which the test below treats like an unknown
    // name: it is logged and the entity keeps its material.
    const int32_t material = type ? type(name) : -1;
    if (material <= 0) {
        logger_error << "LUA - " << kSignature << " - couldn't find material: " << name << "\n";
        return 0;
    }
    ConvertEntityToMaterial(GetGlobalEntityManager(), entity, material);
    return 0;
}

// The whole loaded world turns to gold, block by block from the top row down (the material conversion
// system drains the queue a block a frame), and the materials themselves turn, so that a cell made after
// the call is gold as well; a world already turned is left alone.
int lua_ConvertEverythingToGold(lua_State* /*state*/)
{
    WorldStateComponent* world_state = GetWorldStateComponent();
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    // The flag makes the call work once per world: a second call would append every block to the
    // queue again. Without a world state there is nowhere to keep the flag, so nothing is started.
    if (!world_state || world_state->EVERYTHING_TO_GOLD || !world) {
        return 0;
    }
    constexpr int32_t kChunk = 512;
    const GridChunkMap* chunks = world->GetChunkMap();
    const ChunkBounds bounds = chunks->GetLoadedBounds();
    std::vector<kuvo::math::CVector2<int>>& queue = GetGoldConversionQueue();
    // The bounds are in cells and the loops in chunks, with the upper bound exclusive. For min_y
    // -100 and max_y 600, cy runs -1, 0, 1, since 2 * 512 = 1024 is past the end. Truncating
    // division would start at 0 and miss the cells above it.
    for (int32_t cy = FloorDiv(bounds.min_y, kChunk); cy * kChunk < bounds.max_y; ++cy) {
        for (int32_t cx = FloorDiv(bounds.min_x, kChunk); cx * kChunk < bounds.max_x; ++cx) {
            // The bounds form a rectangle that may have gaps, so each chunk is checked. The lookup
            // takes cell coordinates, hence the multiplication.
            if (!chunks->HasChunk(cx * kChunk, cy * kChunk)) {
                continue;
            }
            for (int32_t dy = 0; dy < kChunk; dy += kGoldBlockSize) {
                for (int32_t dx = 0; dx < kChunk; dx += kGoldBlockSize) {
                    // Each entry is the corner of a block with the smallest x and y, in cells. One
                    // chunk is queued completely, row after row, before the next chunk in its row
                    // begins. Entries are added behind whatever the queue already holds.
                    queue.emplace_back(cx * kChunk + dx, cy * kChunk + dy);
                }
            }
        }
    }
    // Set once all blocks are queued, even if no chunk was loaded; from here on the test at the
    // top turns further calls away.
    world_state->EVERYTHING_TO_GOLD = true;
    // From now on every new cell is gold too: the queue turns only the cells already there.
    if (CellFactory* factory = world->GetCellFactory()) {
        factory->SetAllMaterialsToGold(true);
    }
    return 0;
}
