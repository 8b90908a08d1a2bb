/*
 * Declares the data behind two ways of running Lua: a main script driven by frame counts, and a
 * set of script files tied to messages. The schedule settings are paired with run-time counters
 * that record the last run, the next run and the number of runs. The message scripts are file
 * names that start empty, and an empty one means that message calls nothing. The virtual machine
 * pointer and the persistent values are the state kept between runs, and the pointer has its own
 * copy rule so that two components never hold the same one through copying.
 */
#pragma once
// LuaComponent: gives an entity a main script run on a schedule and script files called on
// messages, with the component's own persistent script values.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/common/lua_value_union.h"
#include "reflection/enum_tables.h"
#include "reflection/xml_member.h"

#include <map>
#include <string>

// A virtual machine belongs to one component only: a copy starts without one and makes its own.
inline void LeaveLuaManagerOut(const VoidPtr* destination, const VoidPtr* /*source*/)
{
    *static_cast<LuaManager**>(destination->mPtr) = nullptr;
}

// The schedule combines two limits: execute_every_n_frame 3 with execute_times 5 means five runs,
// one on every third frame, while the defaults of 1 and 0 mean a run on every frame without end.
// Both frame members start at -1, which is not a real frame number, so a component that has not
// run yet can be told from one that ran on frame 0. The map type in the last row stands in
// parentheses because the comma between its template arguments would otherwise split it into two
// macro arguments.
#define LUA_COMPONENT_MEMBERS(X)                                                                             \
    X(std::string, script_source_file, "", kuvo::meta::FilePath("data/"), "")                                \
    X(LUA_VM_TYPE::Enum, vm_type, LUA_VM_TYPE::SHARED_BY_MANY_COMPONENTS,                                    \
      kuvo::meta::Custom(XmlCustomEnum<LUA_VM_TYPE::FromString>),                                            \
      "Do we share a single Lua virtual machine for everyone who runs 'script_source_file', create a new "   \
      "VM every time it is executed, or create one VM per one LuaComponent and reuse the VM in case the "    \
      "component runs the script multiple times?")                                                           \
    X(bool, execute_on_added, false, kuvo::meta::Plain(), "")                                                \
    X(bool, execute_on_removed, false, kuvo::meta::Plain(), "")                                              \
    X(int, execute_every_n_frame, 1, kuvo::meta::Range(1, 150),                                              \
      "1 = execute every frame. 2 = execute every second frame. 3 = execute every third frame etc. -1 or > " \
      "10000 is forever")                                                                                    \
    X(int, execute_times, 0, kuvo::meta::Plain(),                                                            \
      "How many times should the script be executed? < 1 means infinite")                                    \
    X(bool, remove_after_executed, false, kuvo::meta::Plain(), "")                                           \
    X(bool, enable_coroutines, false, kuvo::meta::Plain(), "")                                               \
    X(std::string, script_damage_received, "", kuvo::meta::Plain(),                                          \
      "if set, calls function 'damage_received( float damage, string message, int "                          \
      "entity_thats_responsible, bool is_fatal  )' when we receive a message about damage "                  \
      "(Message_DamageReceived)")                                                                            \
    X(std::string, script_item_picked_up, "", kuvo::meta::Plain(),                                           \
      "if set, calls function 'item_pickup( int entity_item, int entity_pickupper, string item_name )' "     \
      "when message 'Message_ItemPickUp' is called")                                                         \
    X(std::string, script_shot, "", kuvo::meta::Plain(),                                                     \
      "if set, calls function 'shot( projectile_entity_id )' when we receive Message_Shot")                  \
    X(std::string, script_collision_trigger_hit, "", kuvo::meta::Plain(),                                    \
      "if set, calls function 'collision_trigger_hit( colliding_entity_id )' when we receive "               \
      "Message_CollisionTriggerHit")                                                                         \
    X(std::string, script_collision_trigger_timer_finished, "", kuvo::meta::Plain(),                         \
      "if set, calls function 'collision_trigger_timer_finished()' when we receive "                         \
      "Message_CollisionTriggerTimerFinished")                                                               \
    X(std::string, script_physics_body_modified, "", kuvo::meta::Plain(),                                    \
      "if set, calls function 'physics_body_modified( is_destroyed )' when physics body has been modified")  \
    X(std::string, script_pressure_plate_change, "", kuvo::meta::Plain(),                                    \
      "if set, calls function 'pressure_plate_change( new_state )' when PressurePlateComponent decides "     \
      "that things have change")                                                                             \
    X(std::string, script_inhaled_material, "", kuvo::meta::Plain(),                                         \
      "if set, calls function 'inhaled_material( material_name, count )' once per second for each inhaled "  \
      "material")                                                                                            \
    X(std::string, script_ingested_material, "", kuvo::meta::Plain(),                                        \
      "if set, calls function 'ingested_material( material_name, count )' once per second for each "         \
      "ingested material")                                                                                   \
    X(std::string, script_death, "", kuvo::meta::Plain(),                                                    \
      "if set, calls function 'death( int damage_type_bit_field, string damage_message, int "                \
      "entity_thats_responsible, bool drop_items )' when we receive message Message_Death")                  \
    X(std::string, script_throw_item, "", kuvo::meta::Plain(),                                               \
      "if set, calls function 'throw_item( from_x, from_y, to_x, to_y )' when we receive message "           \
      "Message_ThrowItem")                                                                                   \
    X(std::string, script_material_area_checker_failed, "", kuvo::meta::Plain(),                             \
      "if set, calls function 'material_area_checker_failed( pos_x, pos_y, )' when we receive message "      \
      "Message_MaterialAreaCheckerFailed")                                                                   \
    X(std::string, script_material_area_checker_success, "", kuvo::meta::Plain(),                            \
      "if set, calls function 'material_area_checker_success( pos_x, pos_y, )' when we receive message "     \
      "Message_MaterialAreaCheckerSuccess")                                                                  \
    X(std::string, script_electricity_receiver_switched, "", kuvo::meta::Plain(),                            \
      "if set, calls function 'electricity_receiver_switched( bool is_electrified )' when we receive "       \
      "message Message_ElectricityReceiverSwitched")                                                         \
    X(int, mLastExecutionFrame, -1, kuvo::meta::Plain(), "")                                                 \
    X(int, mNextExecutionTime, -1, kuvo::meta::NoSerialize(), "")                                            \
    X(int, mTimesExecuted, 0, kuvo::meta::NoSerialize(), "")                                                 \
    X(LuaManager*, mLuaManager, nullptr, kuvo::meta::Custom(nullptr, LeaveLuaManagerOut), "")                \
    X((std::map<std::string, lua::ValueUnion>), mPersistentValues, {}, kuvo::meta::NoSerialize(), "")

// The function names and argument lists in the member descriptions are the contract with the
// script files: a script set in script_shot has to define shot, one set in script_death has to
// define death, and so on. Changing a name or an argument order on the calling side breaks
// existing scripts, so the description and the call have to change together. Each message has its
// own file member, so one file may be named in several of them if it defines all the functions
// concerned.
class LuaComponent : public ZEF::Component
{
    // The member list is passed by name without arguments, which lets the macro expand it with a
    // row macro of its own choosing. A new member therefore belongs in the list as a row, not here
    // as a plain field, or whatever is built from the list will not know about it. For a pointer,
    // the row also has to say how a copy is made: mLuaManager uses LeaveLuaManagerOut, which
    // writes null to the destination and ignores the source.
    ZEF_COMPONENT(LuaComponent, LUA_COMPONENT_MEMBERS)
};
// Comes after the class, so the type is complete here. mLastExecutionFrame is marked Plain while
// mNextExecutionTime and mTimesExecuted are NoSerialize, so the three counters are not treated
// alike when a component is saved.
ZEF_REGISTER_COMPONENT(LuaComponent);
