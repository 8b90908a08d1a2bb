// The entity functions: scripts create, name, tag, move, parent, enable and kill entities and add,
// find and remove their components. Entities cross into scripts as entity ids, components as their
// script ids; an id that names nothing gives nothing (or 0) without a message, except where a message
// is part of the function's contract.

#include "component_framework/component.h"
#include "component_framework/component_registry.h"
#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/tag_manager.h"
#include "lua/lua_binding.h"
#include "lua/lua_builtin_functions.h"
#include "lua/lua_script_loading.h"
#include "lua/script_services.h"
#include "lua/script_update_context.h"
#include "utils/logger/logger.h"
#include "utils/math/world_reach.h"
#include "utils/string/string_utils.h"

#include <algorithm>
#include <cmath>
#include <lua.hpp>
#include <map>
#include <vector>

namespace {

// Gives Lua scripts control of entities: a call's arguments are read from the Lua stack, ids are
// turned into pointers by EntityAt or FindComponentById, the entity or the global entity manager
// does the work, and results go back as ids, numbers, text or tables of ids. A null from EntityAt
// covers both an unknown id and a missing manager, so code that holds an entity calls
// GetGlobalEntityManager() without a second test. Queries for components by type share
// CollectNamedComponents, and lists of ids leave through PushIdTable. No pointer is handed to a
// script.
ZEF::Entity* EntityAt(lua_State* state, int position)
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    return entities ? entities->GetEntity(ReadInteger(state, position)) : nullptr;
}

// Leaves one new table on top of the stack, with the ids in vector order; an empty vector gives an
// empty table.
void PushIdTable(lua_State* state, const std::vector<int64_t>& ids)
{
    // Two slots are enough for any length: the table, and above it the one id that lua_rawseti
    // pops again on each pass.
    LuaCheckStackFailed(state, 2);
    lua_createtable(state, static_cast<int>(ids.size()), 0);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        lua_pushinteger(state, static_cast<lua_Integer>(ids[i]));
        // The table sits at -2 because the id was just pushed above it. Lua lists start at 1, so
        // ids {7, 9} become t[1] = 7 and t[2] = 9.
        lua_rawseti(state, -2, static_cast<int>(i + 1));
    }
}

// Turns the pointers into script ids in the same order, so a script can pass an entry on to the
// functions that take a component_id.
void PushComponentTable(lua_State* state, const std::vector<ZEF::Component*>& components)
{
    std::vector<int64_t> ids;
    ids.reserve(components.size());
    for (ZEF::Component* component : components) {
        ids.push_back(GetComponentId(component));
    }
    PushIdTable(state, ids);
}

// The "_tags" value: comma-separated, each piece trimmed, empty pieces left out.
void AddComponentTags(ZEF::Component* component, const std::string& text)
{
    ForEachTagName(text, [component](const std::string& piece) {
        const std::string name = TrimString(piece);
        // Tested after the trim, since a piece made of blanks becomes empty only then: "a, ,b"
        // adds "a" and "b".
        if (!name.empty()) {
            component->AddTag(name);
        }
    });
}

// "_tags" first, then the other keys in byte order, each member converting the text to its own type.
void ApplyComponentValues(ZEF::Component* component, const std::map<std::string, std::string>& values)
{
    if (const auto tags = values.find("_tags"); tags != values.end()) {
        AddComponentTags(component, tags->second);
    }
    const std::vector<std::string>& members = component->GetMemberNames();
    for (const auto& [key, value] : values) {
        // Already handled above; without this skip the key would be looked up as a member like the
        // rest.
        if (key == "_tags") {
            continue;
        }
        // A key that names no member is logged and passed over, and the remaining keys are still
        // applied. SetValue therefore sees known member names only.
        if (std::find(members.begin(), members.end(), key) == members.end()) {
            logger << "EntityAddComponent() - couldn't find member: " << key << "\n";
            continue;
        }
        component->SetValue(key, kuvo::CAnyValue(value));
    }
}

// The enabled components of the named type, kept between calls so that a call allocates only to grow.
bool CollectNamedComponents(lua_State* state, ZEF::Entity* entity, const std::string& name,
                            std::vector<ZEF::Component*>& kept)
{
    // Cleared before either failure return, so a caller cannot pick up components left from an
    // earlier call.
    kept.clear();
    const int32_t type = ComponentTypeIdTable::Get().FindTypeId(name);
    // Type id 0 means that no component type has this name, which is reported. A known type of
    // which the entity has no enabled component returns false without a message.
    if (type == 0) {
        logger_error << "LUA Error in (" << GetLuaContextLabel(state) << "): EntityGetComponent(): " << name
                     << " -component doesn't exist\n";
        return false;
    }
    GetGlobalEntityManager()->GetEnabledComponentsOfType(entity, type, kept);
    // True promises at least one component; lua_EntityGetFirstComponent relies on this when it
    // calls kept.front().
    return !kept.empty();
}

void ReportEntityError(lua_State* state, const char* text)
{
    logger_error << "LUA Error in (" << GetLuaContextLabel(state) << "): " << text << "\n";
}

} // namespace

// [SECTION] Creating, naming and killing

int lua_EntityCreateNew(lua_State* state)
{
    // No entity id comes in here, so EntityAt does not cover the missing manager and it needs its
    // own test.
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    if (!entities) {
        return 0;
    }
    ZEF::Entity* entity = entities->CreateEntity();
    // The name is optional: without an argument the entity keeps the name CreateEntity gave it.
    if (lua_gettop(state) >= 1) {
        entity->mName = ReadString(state, 1, "EntityCreateNew( name )");
    }
    PushInteger(state, entity->mId);
    return 1;
}

// Alive means that the manager finds an entity for the id. An unknown id gives false here, not an
// empty result as in the getters.
int lua_EntityGetIsAlive(lua_State* state)
{
    if (!CheckArgumentCount(state, 1, "EntityIsAlive( entity_id )")) {
        return 0;
    }
    PushBool(state, EntityAt(state, 1) != nullptr);
    return 1;
}

// Reports one result without pushing one: the script receives the call's last argument.
int lua_EntityKill(lua_State* state)
{
    if (!CheckArgumentCount(state, 1, "EntityKill( entity_id )")) {
        return 0;
    }
    ZEF::Entity* entity = EntityAt(state, 1);
    if (!entity) {
        return 0;
    }
    entity->Kill();
    return 1;
}

// An entity with an empty name gives "", while an unknown id gives no value at all, so a script
// can tell the two apart.
int lua_EntityGetName(lua_State* state)
{
    if (!CheckArgumentCount(state, 1, "EntityGetName( entity_id )")) {
        return 0;
    }
    ZEF::Entity* entity = EntityAt(state, 1);
    if (!entity) {
        return 0;
    }
    PushString(state, entity->mName);
    return 1;
}

int lua_EntitySetName(lua_State* state)
{
    constexpr const char* kSignature = "EntitySetName( entity_id, name )";
    if (!CheckArgumentCount(state, 2, kSignature)) {
        return 0;
    }
    if (ZEF::Entity* entity = EntityAt(state, 1)) {
        entity->mName = ReadString(state, 2, kSignature);
    }
    return 0;
}

// Saves go into the save folder only ("??SAV/..."): a script must not change the game's data, which
// later starts would load.
int lua_EntitySave(lua_State* state)
{
    constexpr const char* kSignature = "EntitySave( entity_id, filename )";
    if (!CheckArgumentCount(state, 2, kSignature)) {
        return 0;
    }
    ZEF::Entity* entity = EntityAt(state, 1);
    if (!entity) {
        return 0;
    }
    const std::string file = ReadString(state, 2, kSignature);
    // Must stay ahead of the save service, which receives the name as the script wrote it. As the
    // entity is looked up first, a bad file name together with an unknown id gives no message.
    if (!NamesFileUnderSaveRoot(file)) {
        logger_error << "Error - Lua - EntitySave refused '" << file
                     << "': scripts write into the save folder (??SAV/) only\n";
        return 0;
    }
    // The service is optional; when it is not set, the call ends without saving and without a
    // message.
    if (const auto& save = GetScriptServices().save_entity) {
        save(entity, file);
    }
    return 0;
}

// [SECTION] Components

int lua_EntityAddComponent(lua_State* state)
{
    constexpr const char* kSignature =
        "EntityAddComponent( entity_id, component_name, table_of_component_values )";
    if (!CheckArgumentCount(state, 2, kSignature)) {
        return 0;
    }
    ZEF::Entity* entity = EntityAt(state, 1);
    if (!entity) {
        return 0;
    }
    const std::string name = ReadString(state, 2, kSignature);
    // An unknown type name ends the call here with a message, before the value table is read or
    // the entity is changed.
    ZEF::Component* component = CreateComponentByName(name);
    if (!component) {
        logger_error << "LUA Error in (" << GetLuaContextLabel(state)
                     << "): EntityAddComponent() - no component "
                     << "type named: " << name << "\n";
        return 0;
    }
    // The count check asks for two arguments because the table may be left out. A third argument
    // that is not a table is ignored without a message.
    if (lua_gettop(state) >= 3 && lua_istable(state, 3)) {
        std::map<std::string, std::string> values;
        lua_readtable(state, 3, values);
        ApplyComponentValues(component, values);
    }
    // Comes after the values, so that the manager receives a component whose tags and members are
    // already set. Swapping the two steps would add it with its initial values.
    GetGlobalEntityManager()->AddComponent(entity, component, true);
    PushInteger(state, GetComponentId(component));
    return 1;
}

// The component is found by its id alone, not by searching the entity, and both lookups must
// succeed before the manager is called. If either fails, nothing happens.
int lua_EntityRemoveComponent(lua_State* state)
{
    if (!CheckArgumentCount(state, 2, "EntityRemoveComponent( entity_id, component_id )")) {
        return 0;
    }
    ZEF::Entity* entity = EntityAt(state, 1);
    ZEF::Component* component = FindComponentById(static_cast<uint32_t>(ReadInteger(state, 2)));
    if (entity && component) {
        GetGlobalEntityManager()->RemoveComponent(entity, component);
    }
    return 0;
}

// Unlike lua_EntityGetComponent, this takes no type name and gives an empty table, not an absent
// result, when the entity has no components.
int lua_EntityGetAllComponents(lua_State* state)
{
    if (!CheckArgumentCount(state, 1, "EntityGetAllComponents( entity_id )")) {
        return 0;
    }
    ZEF::Entity* entity = EntityAt(state, 1);
    if (!entity) {
        return 0;
    }
    std::vector<ZEF::Component*> components;
    GetGlobalEntityManager()->CollectComponents(entity, components);
    PushComponentTable(state, components);
    return 1;
}

int lua_EntityGetComponent(lua_State* state)
{
    constexpr const char* kSignature = "EntityGetComponent( entity_id, component_name )";
    if (!CheckArgumentCount(state, 2, kSignature)) {
        return 0;
    }
    ZEF::Entity* entity = EntityAt(state, 1);
    if (!entity) {
        return 0;
    }
    // Kept between calls for its capacity, not its contents: the pointers may be out of date by
    // the next call, so nothing may read it before CollectNamedComponents has refilled it. The ids
    // are copied out before the function returns.
    static std::vector<ZEF::Component*> kept;
    if (!CollectNamedComponents(state, entity, ReadString(state, 2, kSignature), kept)) {
        // Covers both an unknown type and no enabled component of it. The script gets no value,
        // not an empty table, so it must test the result before looping over it.
        return 0;
    }
    PushComponentTable(state, kept);
    return 1;
}

int lua_EntityGetFirstComponent(lua_State* state)
{
    constexpr const char* kSignature = "EntityGetFirstComponent( entity_id, component_name, [tag] )";
    if (!CheckArgumentCount(state, 2, kSignature)) {
        return 0;
    }
    ZEF::Entity* entity = EntityAt(state, 1);
    if (!entity) {
        return 0;
    }
    // A separate buffer from the one in lua_EntityGetComponent, under the same rule: refill first,
    // then read.
    static std::vector<ZEF::Component*> kept;
    if (!CollectNamedComponents(state, entity, ReadString(state, 2, kSignature), kept)) {
        return 0;
    }
    // Without a tag the first enabled component in the manager's order wins; front() is valid
    // because the collection returned true.
    if (lua_gettop(state) < 3) {
        PushInteger(state, GetComponentId(kept.front()));
        return 1;
    }
    const std::string tag = ReadString(state, 3, kSignature);
    for (ZEF::Component* component : kept) {
        // An empty tag matches nothing, so passing "" as the third argument gives no result; it
        // does not fall back to the first component.
        if (!tag.empty() && component->HasTag(tag)) {
            PushInteger(state, GetComponentId(component));
            return 1;
        }
    }
    return 0;
}

int lua_EntitySetComponentsWithTagEnabled(lua_State* state)
{
    constexpr const char* kSignature = "EntitySetComponentsWithTagEnabled( entity_id, tag, enabled )";
    if (!CheckArgumentCount(state, 3, kSignature)) {
        return 0;
    }
    // Here an unknown entity is reported, where the getters above stay silent.
    ZEF::Entity* entity = EntityAt(state, 1);
    if (!entity) {
        ReportEntityError(state, "Error, lua EntitySetComponentsWithTagEnabled(): entity not found!");
        return 0;
    }
    const std::string tag = ReadString(state, 2, kSignature);
    GetGlobalEntityManager()->SetComponentsWithTagEnabled(entity, tag, ReadBool(state, 3));
    return 0;
}

int lua_EntitySetComponentIsEnabled(lua_State* state)
{
    if (!CheckArgumentCount(state, 3, "EntitySetComponentIsEnabled( entity_id, component_id, is_enabled )")) {
        return 0;
    }
    // All three arguments are read before the lookups because the message below quotes them.
    const int32_t entity_id = ReadInteger(state, 1);
    const int32_t component_id = ReadInteger(state, 2);
    const bool enabled = ReadBool(state, 3);
    ZEF::Component* component = FindComponentById(static_cast<uint32_t>(component_id));
    // The component is tested before the entity, so when both ids are unknown only the missing
    // component is reported.
    if (!component) {
        logger_error << "LUA Error in (" << GetLuaContextLabel(state) << "): EntitySetComponentIsEnabled("
                     << entity_id << ", " << component_id << ", " << (enabled ? 1 : 0)
                     << ") - couldn't find component with id: " << component_id << "\n";
        return 0;
    }
    ZEF::Entity* entity = EntityAt(state, 1);
    if (!entity) {
        ReportEntityError(state, "Error, lua EntitySetComponentIsEnabled(): entity not found!");
        return 0;
    }
    // The component changes its own state but is also given the entity that the script named. That
    // this entity owns the component is not checked here.
    component->SetEnabled(entity, enabled);
    return 0;
}

// [SECTION] Children

int lua_EntityAddChild(lua_State* state)
{
    if (!CheckArgumentCount(state, 2, "EntityAddChild( parent_id, child_id )")) {
        return 0;
    }
    ZEF::Entity* parent = EntityAt(state, 1);
    ZEF::Entity* child = EntityAt(state, 2);
    // The checks form one chain, so a call reports at most one of these three problems, in the
    // order parent, child, existing parent. A child that already has a parent is refused, not
    // moved: its present parent keeps it.
    if (!parent) {
        ReportEntityError(state, "Error, lua EntityAddChild(): parent not found!");
    } else if (!child) {
        ReportEntityError(state, "Error, lua EntityAddChild(): child not found!");
    } else if (child->mParent) {
        ReportEntityError(state, "Error, lua EntityAddChild(): child already has a parent!");
    } else {
        // The entity refuses (and reports) a child that is itself or one of its ancestors.
        parent->AddChild(child);
    }
    return 0;
}

// Lists direct children only; for deeper levels a script calls this again with the ids it got.
int lua_EntityGetAllChildren(lua_State* state)
{
    if (!CheckArgumentCount(state, 1, "EntityGetAllChildren( entity_id )")) {
        return 0;
    }
    ZEF::Entity* entity = EntityAt(state, 1);
    // mChildren may be null, so it is tested before empty(). An entity without children gives no
    // value, not an empty table.
    if (!entity || !entity->mChildren || entity->mChildren->empty()) {
        return 0;
    }
    std::vector<int64_t> ids;
    for (ZEF::Entity* child : *entity->mChildren) {
        ids.push_back(child->mId);
    }
    PushIdTable(state, ids);
    return 1;
}

// Once the argument count is right, one number comes back: 0 stands for both an unknown entity and
// an entity without a parent.
int lua_EntityGetParent(lua_State* state)
{
    if (!CheckArgumentCount(state, 1, "EntityGetParent( entity_id )")) {
        return 0;
    }
    ZEF::Entity* entity = EntityAt(state, 1);
    PushInteger(state, entity && entity->mParent ? entity->mParent->mId : 0);
    return 1;
}

// [SECTION] Transform

int lua_EntityGetTransform(lua_State* state)
{
    if (!CheckArgumentCount(state, 1, "EntityGetTransform( entity_id )")) {
        return 0;
    }
    ZEF::Entity* entity = EntityAt(state, 1);
    if (!entity) {
        return 0;
    }
    const kuvo::math::CXForm<float>& transform = entity->GetTransform();
    PushNumber(state, transform.position.x);
    PushNumber(state, transform.position.y);
    // The rotation is stored as axes, so the angle is recovered from the first one, in radians
    // from -pi to pi: ex = (1, 0) gives 0 and ex = (0, 1) gives about 1.571.
    PushNumber(state, std::atan2(transform.rotation.ex.y, transform.rotation.ex.x));
    PushNumber(state, transform.scale.x);
    PushNumber(state, transform.scale.y);
    // The five values come in the order in which lua_EntitySetTransform takes them after the
    // entity id, so a script can pass them straight back.
    return 5;
}

// Only as many fields as the call gives: x, then y, rotation, scale x, scale y.
int lua_EntitySetTransform(lua_State* state)
{
    if (!CheckArgumentCount(state, 2, "EntitySetTransform( entity_id, x, y, rotation, scale_x, scale_y )")) {
        return 0;
    }
    ZEF::Entity* entity = EntityAt(state, 1);
    if (!entity) {
        return 0;
    }
    const int count = lua_gettop(state);
    // Works on a copy: fields the call leaves out keep their present values, and an early return
    // leaves the entity untouched.
    kuvo::math::CXForm<float> transform = entity->GetTransform();
    transform.position.x = ReadFloat(state, 2);
    if (count >= 3) {
        transform.position.y = ReadFloat(state, 3);
    }
    // Tests the combined position, including a y kept from before when only x was given. It must
    // run before SetTransform, so that a refused position changes neither place, rotation nor
    // scale.
    if (!kuvo::math::IsWithinWorldReach(transform.position.x, transform.position.y)) {
        logger_error << "LUA Error in (" << GetLuaContextLabel(state) << "): EntitySetTransform() - position ("
                     << transform.position.x << ", " << transform.position.y
                     << ") is not a number or lies outside the world ("
                     << -static_cast<long long>(kuvo::math::kWorldReach) << " to "
                     << static_cast<long long>(kuvo::math::kWorldReach)
                     << " each way); the entity stays where it is\n";
        return 0;
    }
    // The count includes the entity id, so rotation is argument 4. A call with (id, 10, 20, 0) has
    // count 4: it sets x, y and rotation and keeps both scales.
    if (count >= 4) {
        transform.rotation.SetAngle(ReadFloat(state, 4));
    }
    if (count >= 5) {
        transform.scale.x = ReadFloat(state, 5);
    }
    if (count >= 6) {
        transform.scale.y = ReadFloat(state, 6);
    }
    // A single write at the end hands over all changed fields together.
    entity->SetTransform(transform);
    return 0;
}

// [SECTION] Tags

int lua_EntityAddTag(lua_State* state)
{
    constexpr const char* kSignature = "EntityAddTag( entity_id, tag )";
    if (!CheckArgumentCount(state, 2, kSignature)) {
        return 0;
    }
    if (ZEF::Entity* entity = EntityAt(state, 1)) {
        // The tag is added through the manager, which also answers the tag searches below, and not
        // directly on the entity.
        GetGlobalEntityManager()->AddTag(entity, ReadString(state, 2, kSignature));
    }
    return 0;
}

// A query: the entity keeps its tags as they were.
int lua_EntityHasTag(lua_State* state)
{
    constexpr const char* kSignature = "EntityHasTag( entity_id, tag )";
    if (!CheckArgumentCount(state, 2, kSignature)) {
        return 0;
    }
    ZEF::Entity* entity = EntityAt(state, 1);
    // An unknown entity gives false, and the tag argument is then not read.
    PushBool(state, entity && entity->HasTag(ReadString(state, 2, kSignature)));
    return 1;
}

int lua_EntityGetTags(lua_State* state)
{
    if (!CheckArgumentCount(state, 1, "EntityGetTags( entity_id )")) {
        return 0;
    }
    ZEF::Entity* entity = EntityAt(state, 1);
    if (!entity) {
        return 0;
    }
    PushString(state, entity->GetTagsString());
    return 1;
}

int lua_EntityGetWithTag(lua_State* state)
{
    constexpr const char* kSignature = "EntityGetWithTag( entity_tag )";
    if (!CheckArgumentCount(state, 1, kSignature)) {
        return 0;
    }
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    const std::string tag = ReadString(state, 1, kSignature);
    // FindTag gives 0 for a tag it does not know; the call then ends before the manager is asked
    // for a list.
    if (!entities || GetEntityTagManager()->FindTag(tag) == 0) {
        return 0;
    }
    const std::vector<ZEF::Entity*>* list = entities->GetEntitiesWithTag(tag);
    // A null list and an empty one mean the same to the script: no value, not an empty table.
    if (!list || list->empty()) {
        return 0;
    }
    std::vector<int64_t> ids;
    ids.reserve(list->size());
    for (const ZEF::Entity* entity : *list) {
        ids.push_back(entity->mId);
    }
    PushIdTable(state, ids);
    return 1;
}

// Gives 0 when there is no manager or no entity was found, unlike lua_EntityGetWithTag, which then
// gives no value.
int lua_EntityGetClosestWithTag(lua_State* state)
{
    constexpr const char* kSignature = "EntityGetClosestWithTag( pos_x, pos_y, string tag )";
    if (!CheckArgumentCount(state, 3, kSignature)) {
        return 0;
    }
    const kuvo::math::CVector2<float> point(ReadFloat(state, 1), ReadFloat(state, 2));
    const std::string tag = ReadString(state, 3, kSignature);
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* found = entities ? entities->GetClosestWithTag(point, tag, nullptr) : nullptr;
    PushInteger(state, found ? found->mId : 0);
    return 1;
}
