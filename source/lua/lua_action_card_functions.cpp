// The action-card functions: a card entity of a wand action at a place, a random action of a type that
// repeats for a place and a world, the uses of cards regenerated (one card, the cards in a container,
// everything a holder carries), whether an orb was found in this run, and the autosave switch.

#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_updators/items/action_cards.h"
#include "component_updators/items/action_spawn_table.h"
#include "components/common/config_gun_action_info.h"
#include "components/items/item_action_component.h"
#include "components/items/item_component.h"
#include "components/world_props/world_state_component.h"
#include "gameplay_utils/tables/gun_action_table.h"
#include "lua/lua_binding.h"
#include "lua/lua_builtin_functions.h"
#include "lua/script_services.h"
#include "lua/script_update_context.h"
#include "procedural_utils/position_random.h"
#include "utils/logger/logger.h"

#include <algorithm>
#include <lua.hpp>

namespace {

ZEF::Entity* EntityAt(lua_State* state, int position)
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    return entities ? entities->GetEntity(ReadInteger(state, position)) : nullptr;
}

// A card with limited uses gets its action's full uses back; unlimited cards stay unlimited.
void RegenItemActionUses(ZEF::EntityManager& entities, ZEF::Entity* entity)
{
    auto* item = entities.GetFirstComponentIncludingDisabled<ItemComponent>(entity);
    auto* action = entities.GetFirstComponentIncludingDisabled<ItemActionComponent>(entity);
    if (item && action && item->uses_remaining >= 0) {
        item->uses_remaining = GetGunActionInfo(action->action_id).action_max_uses;
    }
}

void RegenItemActionsInChildren(ZEF::EntityManager& entities, ZEF::Entity* entity)
{
    if (!entity->mChildren) {
        return;
    }
    for (ZEF::Entity* child : *entity->mChildren) {
        RegenItemActionUses(entities, child);
    }
}

// The items of both inventories, each last to first: the item itself, then the cards inside it.
void RegenItemActionsInInventories(ZEF::EntityManager& entities, ZEF::Entity* holder)
{
    for (const char* name : {"inventory_quick", "inventory_full"}) {
        ZEF::Entity* inventory = ZEF::FindChildEntityByName(holder, name);
        if (!inventory || !inventory->mChildren) {
            continue;
        }
        const std::vector<ZEF::Entity*> items = *inventory->mChildren;
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            RegenItemActionUses(entities, *it);
            RegenItemActionsInChildren(entities, *it);
        }
    }
}

template <typename F> int WithEntity(lua_State* state, const char* signature, F&& regen)
{
    if (!CheckArgumentCount(state, 1, signature)) {
        return 0;
    }
    if (ZEF::Entity* entity = EntityAt(state, 1)) {
        regen(*GetGlobalEntityManager(), entity);
    } else {
        logger_error << "LUA - " << signature << " - couldn't find entity with id: " << ReadInteger(state, 1)
                     << "\n";
    }
    return 0;
}

} // namespace

int lua_AutosaveDisable(lua_State* /*state*/)
{
    if (const auto& disable = GetScriptServices().disable_autosave) {
        disable();
    }
    return 0;
}

int lua_CreateItemActionEntity(lua_State* state)
{
    constexpr const char* kSignature = "CreateItemActionEntity( action_id, x, y ) [x,y are optional]";
    if (!CheckArgumentCount(state, 1, kSignature)) {
        return 0;
    }
    const std::string action_id = ReadString(state, 1, kSignature);
    kuvo::math::CVector2<float> position(0.0f, 0.0f);
    if (lua_gettop(state) >= 3) {
        position = {ReadFloat(state, 2), ReadFloat(state, 3)};
    }
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* card = entities ? LoadItemActionEntity(*entities, action_id, position) : nullptr;
    PushInteger(state, card ? card->mId : 0);
    return 1;
}

// The same place, level, type and index in the same world always give the same action.
int lua_GetRandomActionWithType(lua_State* state)
{
    if (!CheckArgumentCount(state, 4, "GetRandomActionWithType( x, y, max_level, type, i = 0)")) {
        return 0;
    }
    const double x = ReadNumber(state, 1);
    const double y = ReadNumber(state, 2);
    // A level below the table's first asks for its first level, as one beyond it asks for its last.
    const int32_t level = std::max(ReadInteger(state, 3), 0);
    const int32_t type = ReadInteger(state, 4);
    const int32_t index = lua_gettop(state) >= 5 ? ReadInteger(state, 5) : 0;
    worldgen::PositionSeededRandom generator(x, y, ScriptWorldSeed() + static_cast<uint32_t>(index));
    ActionSpawnEntry entry;
    SpawnActionItemOfType(level, generator, type, entry);
    PushString(state, entry.action_id);
    return 1;
}

int lua_GameRegenItemAction(lua_State* state)
{
    return WithEntity(state, "Lua_GameRegenItemAction( entity_id )", RegenItemActionUses);
}

int lua_GameRegenItemActionsInContainer(lua_State* state)
{
    return WithEntity(state, "Lua_GameRegenItemActionsInContainer( entity_id )", RegenItemActionsInChildren);
}

int lua_GameRegenItemActionsInPlayer(lua_State* state)
{
    return WithEntity(state, "Lua_GameRegenItemActionsInPlayer( entity_id )", RegenItemActionsInInventories);
}

int lua_GameGetOrbCollectedThisRun(lua_State* state)
{
    if (!CheckArgumentCount(state, 1, "Lua_GameGetOrbCollectedThisRun( int orb_id_zero_based )")) {
        return 0;
    }
    const int32_t orb = ReadInteger(state, 1);
    const WorldStateComponent* world_state = GetWorldStateComponent();
    const bool found = world_state && std::find(world_state->orbs_found_thisrun.begin(),
                                                world_state->orbs_found_thisrun.end(),
                                                orb) != world_state->orbs_found_thisrun.end();
    PushBool(state, found);
    return 1;
}
