// The item functions: unlocking a wand action for good, an entity loaded into a stash, an amount set in
// a material inventory, a potion's colour, and the free place for a body (which the script form cannot search
// without a body).

#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_updators/items/item_placement.h"
#include "component_updators/items/item_registry.h"
#include "component_updators/items/potion_system.h"
#include "components/items/material_inventory_component.h"
#include "lua/lua_binding.h"
#include "lua/lua_builtin_functions.h"
#include "lua/lua_script_loading.h"
#include "lua/script_services.h"
#include "utils/logger/logger.h"

#include <algorithm>
#include <cstdlib>
#include <lua.hpp>

namespace {

// The entity of argument `position`; a missing one is reported.
ZEF::Entity* EntityOrReport(lua_State* state, int position, const char* signature)
{
    const int32_t id = ReadInteger(state, position);
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* entity = entities ? entities->GetEntity(id) : nullptr;
    if (!entity) {
        logger_error << "LUA - " << signature << " - couldn't find entity with id: " << id << "\n";
    }
    return entity;
}

} // namespace

// An action already unlocked is left alone by the unlock, so that its holders hear of it once.
int lua_UnlockItem(lua_State* state)
{
    constexpr const char* kSignature = "Lua_UnlockItem( action_id )";
    if (!CheckArgumentCount(state, 1, kSignature)) {
        return 0;
    }
    const std::string action_id = ReadString(state, 1, kSignature);
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    if (entities) {
        UnlockActionItem(*entities, action_id);
    }
    return 0;
}

int lua_LoadEntityToStash(lua_State* state)
{
    constexpr const char* kSignature = "LoadEntityToStash( entity_file, stash_id )";
    if (!CheckArgumentCount(state, 2, kSignature)) {
        return 0;
    }
    const std::string file = ReadString(state, 1, kSignature);
    ZEF::Entity* stash = EntityOrReport(state, 2, kSignature);
    if (!stash || !IsScriptPathUnderDataRoot(file)) {
        return 0;
    }
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* loaded = LoadEntity(file, entities, stash->GetPosition());
    if (!loaded) {
        return 0;
    }
    // A player carried as an item would fill its carrier's inventory with players of its own, and stop
    // the one who walks: a stash holds items only.
    if (loaded->HasTag("player_unit")) {
        logger_error << "LUA Error in (" << GetLuaContextLabel(state) << "): LoadEntityToStash() - " << file
                     << " is a player, not an item: it is not put into the stash\n";
        loaded->Kill();
        return 0;
    }
    // Set for where it was loaded before it joins the stash; an inventory places its items anew as it starts.
    SetItemComponentsEnabled(*entities, loaded, true);
    stash->AddChild(loaded);
    return 0;
}

// The amount replaces what the inventory held of the material.
int lua_AddMaterialInventoryMaterial(lua_State* state)
{
    constexpr const char* kSignature = "AddMaterialInventoryMaterial( entity_id, material_name, count )";
    if (!CheckArgumentCount(state, 3, kSignature)) {
        return 0;
    }
    ZEF::Entity* entity = EntityOrReport(state, 1, kSignature);
    if (!entity) {
        return 0;
    }
    const std::string material_name = ReadString(state, 2, kSignature);
    const int32_t count = ReadInteger(state, 3);
    auto* inventory =
        GetGlobalEntityManager()->GetFirstComponentIncludingDisabled<MaterialInventoryComponent>(entity);
    const ScriptServices& services = GetScriptServices();
    const int32_t material = services.material_type ? services.material_type(material_name) : -1;
    if (!inventory || material <= 0) {
        return 0;
    }
    std::vector<double>& counts = inventory->count_per_material_type;
    const int32_t materials = services.material_count ? services.material_count() : 0;
    if (static_cast<int32_t>(counts.size()) < std::max(materials, material + 1)) {
        counts.resize(static_cast<std::size_t>(std::max(materials, material + 1)), 0.0);
    }
    counts[static_cast<std::size_t>(material)] = count;
    return 0;
}

int lua_FindFreePositionForBody(lua_State* state)
{
    if (!CheckArgumentCount(
            state, 5,
            "FindFreePositionForBody( ideal_pos_x, idea_pos_y, velocity_x, velocity_y, body_radius )")) {
        return 0;
    }
    PushNumber(state, ReadFloat(state, 1));
    PushNumber(state, ReadFloat(state, 2));
    return 2;
}

// The contents' colour with no channel brighter than the tunable allows (alpha scaled alike), as the
// potion's particles draw it; a colour with a high top byte reaches the script negative.
int lua_GameGetPotionColorUint(lua_State* state)
{
    constexpr const char* kSignature = "Lua_GameGetPotionColor( entity_id )";
    if (!CheckArgumentCount(state, 1, kSignature)) {
        return 0;
    }
    ZEF::Entity* entity = EntityOrReport(state, 1, kSignature);
    if (!entity) {
        return 0;
    }
    const uint32_t colour = GetEntityPotionColor(*GetGlobalEntityManager(), entity);
    float f[4];
    for (int i = 0; i < 4; ++i) {
        f[i] = static_cast<float>((colour >> (8 * i)) & 0xFFu) / 255.0f;
    }
    const auto& text = GetScriptServices().magic_number_text;
    const std::string limit_text = text ? text("RENDER_POTION_PARTICLE_MAX_COLOR_COMPONENT") : std::string();
    const float limit = limit_text.empty() ? 0.7f : static_cast<float>(std::atof(limit_text.c_str()));
    const float brightest = std::max({f[0], f[1], f[2]});
    if (brightest > limit && limit > 0.0f) {
        for (float& channel : f) {
            channel /= brightest / limit;
        }
    }
    uint32_t packed = 0;
    for (int i = 0; i < 4; ++i) {
        packed |= (static_cast<uint32_t>(static_cast<int32_t>(f[i] * 255.0f)) & 0xFFu) << (8 * i);
    }
    PushInteger(state, static_cast<int32_t>(packed));
    return 1;
}
