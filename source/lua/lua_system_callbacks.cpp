// The callbacks of LuaSystem: fifteen kinds of message call a fixed global function of the script a
// LuaComponent member names, in the shared state of that file, with values taken from the message.

#include "component_framework/entity.h"
#include "lua/lua_binding.h"
#include "lua/lua_manager.h"
#include "lua/lua_system.h"
#include "lua/script_sandbox.h"
#include "lua/script_services.h"
#include "lua/script_update_context.h"

#include <lua.hpp>

namespace {

// Scripts receive 0 when the message carries no entity, so a null pointer is never followed.
int32_t EntityIdOf(const ZEF::Entity* entity)
{
    return entity ? entity->mId : 0;
}

// The arguments of the two material messages: the material's name, then the count.
template <typename M> auto PushMaterialAndCount(const M* message)
{
    // The lambda keeps only the message pointer. That is enough because RunCallback calls it
    // before it returns, while the message is still alive.
    return [message](lua_State* lua) {
        // lua_pushstring makes its own copy, so the temporary name may end with this statement.
        lua_pushstring(lua, ScriptMaterialName(message->material).c_str());
        lua_pushinteger(lua, message->count);
    };
}

// The arguments of the two area-checker messages: the position.
template <typename M> auto PushPosition(const M* message)
{
    // One template serves both message types because it relies only on their having pos_x and
    // pos_y.
    return [message](lua_State* lua) {
        lua_pushinteger(lua, message->pos_x);
        lua_pushinteger(lua, message->pos_y);
    };
}

} // namespace

// The body stands in this source file and not in the header, so only the handlers below can
// instantiate it. `count` must equal the number of values `push` leaves on the stack, or the
// protected call takes the wrong slot for the function.
template <typename Push>
void LuaSystem::RunCallback(ZEF::Entity* entity, LuaComponent* component, const std::string& file,
                            const char* function, int count, Push push)
{
    // A component that names no script for this message is left alone: nothing is called and no
    // run is counted.
    if (file.empty()) {
        return;
    }
    const UpdatedEntityScope scope(entity->mId);
    // Callbacks load with cache mode off, so the file's top level runs once on first use and
    // defines the functions. If the file is already shared, its existing state is used as it is.
    LuaManager* host = MayRun(file) ? GetCachedScript(file, false) : nullptr;
    if (host && host->GetState() && host->GetLastLoadOk()) {
        lua_State* state = host->GetState();
        const int top = lua_gettop(state);
        // One slot more than the arguments, for the function itself: damage_received with 4
        // arguments needs 5.
        LuaCheckStackFailed(state, count + 1);
        // The function goes below its arguments, as Lua's call convention wants, so it is fetched
        // before `push` runs. If the script does not define it, nil is called and the error is
        // logged.
        lua_getfield(state, LUA_GLOBALSINDEX, function);
        push(state);
        // Set just around the call, so that value functions used by the callback work on this
        // component's store.
        SetUpdatedComponent(component);
        CallScriptFunction(state, top, count, "Lua (LuaComponent callback) error at '", file, function);
        SetUpdatedComponent(nullptr);
        // Overruns in callbacks and in main scripts add to the same count for the file.
        NoteRun(file, ScriptCallRanPastItsLimits(state));
    }
    // Reached even when the file was refused, disabled or failed to load, so such a message still
    // counts towards execute_times and can remove the component.
    AfterExecute(entity, component, mEntityManager);
}

void LuaSystem::OnMessage(ZEF::Entity* entity, LuaComponent* component, Message_DamageReceived* message)
{
    // Returning here skips the bookkeeping too, so damage that arrives in this state uses up no
    // run.
    if (entity->mKillState > 0) {
        return;
    }
    RunCallback(entity, component, component->script_damage_received, "damage_received", 4,
                [message](lua_State* lua) {
                    lua_pushnumber(lua, message->damage);
                    lua_pushstring(lua, message->damage_message.c_str());
                    lua_pushinteger(lua, static_cast<int32_t>(message->entity_thats_responsible));
                    lua_pushboolean(lua, message->is_fatal ? 1 : 0);
                });
}

void LuaSystem::OnMessage(ZEF::Entity* entity, LuaComponent* component, Message_ItemPickUp* message)
{
    // Only the item's own script hears of the pickup; for another entity the message is dropped
    // without counting a run. The id is cast because the message holds it unsigned.
    if (static_cast<uint32_t>(entity->mId) != message->entity_item) {
        return;
    }
    RunCallback(entity, component, component->script_item_picked_up, "item_pickup", 3,
                [message](lua_State* lua) {
                    lua_pushinteger(lua, static_cast<int32_t>(message->entity_item));
                    lua_pushinteger(lua, static_cast<int32_t>(message->entity_pickupper));
                    lua_pushstring(lua, message->item_name.c_str());
                });
}

void LuaSystem::OnMessage(ZEF::Entity* entity, LuaComponent* component, Message_Shot* message)
{
    // The script gets the projectile's id, or 0 if there is none.
    RunCallback(entity, component, component->script_shot, "shot", 1,
                [message](lua_State* lua) { lua_pushinteger(lua, EntityIdOf(message->projectile_entity)); });
}

void LuaSystem::OnMessage(ZEF::Entity* entity, LuaComponent* component, Message_CollisionTriggerHit* message)
{
    RunCallback(entity, component, component->script_collision_trigger_hit, "collision_trigger", 1,
                [message](lua_State* lua) { lua_pushinteger(lua, EntityIdOf(message->colliding_entity)); });
}

void LuaSystem::OnMessage(ZEF::Entity* entity, LuaComponent* component,
                          Message_CollisionTriggerTimerFinished* /*message*/)
{
    // The function takes no arguments, so the pusher is empty and the count is 0.
    RunCallback(entity, component, component->script_collision_trigger_timer_finished,
                "collision_trigger_timer_finished", 0, [](lua_State*) {});
}

void LuaSystem::OnMessage(ZEF::Entity* entity, LuaComponent* component,
                          Message_PhysicsBodyModified* /*message*/)
{
    // Shares its script member and its function with the destroyed message below; the boolean
    // tells them apart, false here and true there.
    RunCallback(entity, component, component->script_physics_body_modified, "physics_body_modified", 1,
                [](lua_State* lua) { lua_pushboolean(lua, 0); });
}

void LuaSystem::OnMessage(ZEF::Entity* entity, LuaComponent* component,
                          Message_PhysicsBodyDestroyed* /*message*/)
{
    RunCallback(entity, component, component->script_physics_body_modified, "physics_body_modified", 1,
                [](lua_State* lua) { lua_pushboolean(lua, 1); });
}

void LuaSystem::OnMessage(ZEF::Entity* entity, LuaComponent* component, Message_PressurePlateChange* message)
{
    RunCallback(entity, component, component->script_pressure_plate_change, "pressure_plate_change", 1,
                [message](lua_State* lua) { lua_pushinteger(lua, message->new_state); });
}

void LuaSystem::OnMessage(ZEF::Entity* entity, LuaComponent* component, Message_InhaledMaterial* message)
{
    // The count of 2 matches the name and amount that PushMaterialAndCount pushes.
    RunCallback(entity, component, component->script_inhaled_material, "inhaled_material", 2,
                PushMaterialAndCount(message));
}

void LuaSystem::OnMessage(ZEF::Entity* entity, LuaComponent* component, Message_IngestedMaterial* message)
{
    RunCallback(entity, component, component->script_ingested_material, "ingested_material", 2,
                PushMaterialAndCount(message));
}

void LuaSystem::OnMessage(ZEF::Entity* entity, LuaComponent* component, Message_Death* message)
{
    // Unlike damage_received, this has no check of mKillState, so the callback also runs for an
    // entity whose kill state is already above 0.
    RunCallback(entity, component, component->script_death, "death", 4, [message](lua_State* lua) {
        lua_pushinteger(lua, message->damage_type_bit_field);
        lua_pushstring(lua, message->damage_message.c_str());
        lua_pushinteger(lua, static_cast<int32_t>(message->entity_thats_responsible));
        lua_pushboolean(lua, message->drop_items ? 1 : 0);
    });
}

void LuaSystem::OnMessage(ZEF::Entity* entity, LuaComponent* component, Message_ThrowItem* message)
{
    // Two points flattened to four numbers: x and y of mPos, then x and y of mTarget.
    RunCallback(entity, component, component->script_throw_item, "throw_item", 4, [message](lua_State* lua) {
        lua_pushnumber(lua, message->mPos.x);
        lua_pushnumber(lua, message->mPos.y);
        lua_pushnumber(lua, message->mTarget.x);
        lua_pushnumber(lua, message->mTarget.y);
    });
}

void LuaSystem::OnMessage(ZEF::Entity* entity, LuaComponent* component,
                          Message_MaterialAreaCheckerFailed* message)
{
    // Failure and success differ only in script member and function name; both pass the position
    // as x, then y.
    RunCallback(entity, component, component->script_material_area_checker_failed,
                "material_area_checker_failed", 2, PushPosition(message));
}

void LuaSystem::OnMessage(ZEF::Entity* entity, LuaComponent* component,
                          Message_MaterialAreaCheckerSuccess* message)
{
    RunCallback(entity, component, component->script_material_area_checker_success,
                "material_area_checker_success", 2, PushPosition(message));
}

void LuaSystem::OnMessage(ZEF::Entity* entity, LuaComponent* component,
                          Message_ElectricityReceiverSwitched* message)
{
    RunCallback(entity, component, component->script_electricity_receiver_switched,
                "electricity_receiver_switched", 1,
                [message](lua_State* lua) { lua_pushboolean(lua, message->is_electrified ? 1 : 0); });
}
