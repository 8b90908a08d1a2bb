// The component value functions: scripts read and write any reflected member of any component by
// name, as text or as a typed value, read list members, and reach into nested object members. All go
// through the reflection interface, so they work for every component type alike.

#include "component_framework/area_changes.h"
#include "component_framework/component.h"
#include "lua/lua_binding.h"
#include "lua/lua_builtin_functions.h"
#include "lua/script_update_context.h"
#include "reflection/config_base.h"
#include "reflection/xml_archive.h"
#include "utils/any/math_value_types.h"
#include "utils/logger/logger.h"
#include "utils/math/value_range.h"
#include "utils/math/vector2.h"
#include "utils/xml/xml_node.h"

#include <lua.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The script's number is cast to unsigned before the lookup, so -1 asks for id 4294967295. The
// result is null when no component has the id, and every caller here tests for that before using
// it.
ZEF::Component* ComponentAt(lua_State* state, int position)
{
    return FindComponentById(static_cast<uint32_t>(ReadInteger(state, position)));
}

// "LUA Error in (<host>): <function>(<arguments>) - couldn't find component with id: <id>".
void ReportMissingComponent(lua_State* state, const char* function, const std::string& arguments, int32_t id)
{
    // The missing-component log is written only by the setters on a direct member. The readers,
    // and the functions that reach into an object, return without a word when the component is
    // gone.
    logger_error << "LUA Error in (" << GetLuaContextLabel(state) << "): " << function << "(" << arguments
                 << ") - couldn't find component with id: " << id << "\n";
}

// Builds the argument part of an error line from values of mixed types; each one only needs a
// stream output operator. JoinArguments(7, "hp", "10") gives "7, hp, 10".
template <typename... T> std::string JoinArguments(const T&... values)
{
    std::ostringstream out;
    // Starts empty and becomes a comma after the first value, as the fold below runs left to
    // right; so no comma leads the text, and an empty argument list gives an empty string.
    const char* separator = "";
    ((out << separator << values, separator = ", "), ...);
    return out.str();
}

// Leaves one new table on top of the stack, keyed by member name with every value as text, so its
// callers return 1. The table is a snapshot: a script that changes it changes nothing in the
// record.
void PushMemberTable(lua_State* state, kuvo::IConfigBase& record)
{
    // Room is asked for before the first push, because pushing from C does not grow the Lua stack.
    // The loop holds two values at its highest, the table and one text.
    LuaCheckStackFailed(state, 3);
    lua_newtable(state);
    for (const std::string& name : record.GetMemberNames()) {
        const std::string text = record.GetValue(name).ToString();
        lua_pushstring(state, text.c_str());
        // The text is on top and the table just below it, hence -2. The call pops the text, so
        // each round starts with the table on top again.
        lua_setfield(state, -2, name.c_str());
    }
}

template <typename T> void PushElement(lua_State* state, const T& value)
{
    // The branches have to be chosen at compile time: with a plain if, the string case would also
    // have to compile as an integer and a number push. Whatever is neither string nor int, here
    // float, goes out as a Lua number.
    if constexpr (std::is_same_v<T, std::string>) {
        PushString(state, value);
    } else if constexpr (std::is_same_v<T, int>) {
        PushInteger(state, value);
    } else {
        PushNumber(state, value);
    }
}

// Leaves one table on top of the stack. The element count is passed on creation, so Lua can
// reserve the array part once instead of growing it as the loop fills it.
template <typename T> void PushList(lua_State* state, const std::vector<T>& list)
{
    LuaCheckStackFailed(state, 2);
    lua_createtable(state, static_cast<int>(list.size()), 0);
    for (std::size_t i = 0; i < list.size(); ++i) {
        PushElement(state, list[i]);
        // Lua lists start at 1, so the element at 0 in C++ is stored at 1. The store also pops the
        // element, which brings the table back to the top for the next round.
        lua_rawseti(state, -2, static_cast<int>(i + 1));
    }
}

// The element types a script may name for a list member. Unknown stands for any other word, and
// each list function decides for itself what to answer then.
enum class ListType { Int, Float, String, Unknown };

ListType ParseListType(const std::string& word)
{
    // The words must match exactly, with case: "int" gives Int, while "Int" or "integer" gives
    // Unknown.
    if (word == "int") {
        return ListType::Int;
    }
    if (word == "float") {
        return ListType::Float;
    }
    return word == "string" ? ListType::String : ListType::Unknown;
}

// Only logs; the caller still has to choose its result. The word is printed as the script gave it,
// so a misspelt type shows up in the log.
void ReportListType(lua_State* state, const char* function, const std::string& word)
{
    logger_error << "LUA Error in (" << GetLuaContextLabel(state) << "): " << function
                 << "(...) couldn't recognize type: " << word << "\n";
}

// Calls visit with the member converted to the list type (through its text when it is held otherwise).
template <typename F> void WithList(const kuvo::CAnyValue& value, ListType type, F&& visit)
{
    // Calls visit once for a known type and not at all for Unknown, so callers set their result to
    // "nothing pushed" beforehand. All three calls are compiled whatever the type is, which is why
    // visit has to be a generic lambda that accepts each kind of vector.
    switch (type) {
    case ListType::Int:
        visit(kuvo::AnyCast<std::vector<int>>(value));
        break;
    case ListType::Float:
        visit(kuvo::AnyCast<std::vector<float>>(value));
        break;
    case ListType::String:
        visit(kuvo::AnyCast<std::vector<std::string>>(value));
        break;
    case ListType::Unknown:
        break;
    }
}

// The size only of a member held as exactly that list type.
int32_t HeldListSize(const kuvo::CAnyValue& value, ListType type)
{
    // Nothing is converted here, unlike in WithList: a member held as a list of floats counts 0
    // when asked for as "int". A member that is no list also gives 0, since TryGet then yields
    // null.
    switch (type) {
    case ListType::Int:
        return value.TryGet<std::vector<int>>()
                   ? static_cast<int32_t>(value.TryGet<std::vector<int>>()->size())
                   : 0;
    case ListType::Float:
        return value.TryGet<std::vector<float>>()
                   ? static_cast<int32_t>(value.TryGet<std::vector<float>>()->size())
                   : 0;
    case ListType::String:
        return value.TryGet<std::vector<std::string>>()
                   ? static_cast<int32_t>(value.TryGet<std::vector<std::string>>()->size())
                   : 0;
    case ListType::Unknown:
        break;
    }
    return 0;
}

// The nested object member; logged when it is none.
kuvo::IConfigBase* ObjectOrReport(lua_State* state, ZEF::Component* component, const char* function,
                                  const std::string& object_name)
{
    // Callers need no message of their own: null means the failure is already in the log, and they
    // just return no result.
    kuvo::IConfigBase* object = component->GetMetaObject(object_name);
    if (!object) {
        logger_error << "LUA Error in (" << GetLuaContextLabel(state) << "): " << function << "(...) - "
                     << object_name << " isn't a MetaObject or doesn't exist\n";
    }
    return object;
}

// The member as T; nothing for a missing component.
template <typename T> bool ReadMember(lua_State* state, const char* signature, T& out)
{
    // On failure the out value is left as it was and false is returned; the typed getters then
    // push nothing, so their starting values never reach the script.
    if (!CheckArgumentCount(state, 2, signature)) {
        return false;
    }
    ZEF::Component* component = ComponentAt(state, 1);
    if (!component) {
        return false;
    }
    // T is deduced from the variable the caller passes, so the type of that variable alone decides
    // which conversion is asked for.
    out = kuvo::AnyCast<T>(component->GetValue(ReadString(state, 2, signature)));
    return true;
}

} // namespace

// [SECTION] One member

int lua_ComponentGetValue(lua_State* state)
{
    constexpr const char* kSignature = "ComponentGetValue( component_id, variable_name )";
    if (!CheckArgumentCount(state, 2, kSignature)) {
        return 0;
    }
    ZEF::Component* component = ComponentAt(state, 1);
    if (!component) {
        return 0;
    }
    // Any member type can be read this way because its text form is pushed: a script that wants a
    // number from it gets a string, and uses the typed getters below otherwise.
    PushString(state, component->GetValue(ReadString(state, 2, kSignature)).ToString());
    return 1;
}

int lua_ComponentGetValueBool(lua_State* state)
{
    // This variable's type makes ReadMember read a bool. The Int, Float and Vector2 getters differ
    // only in this type and in what they push.
    bool value = false;
    if (!ReadMember(state, "ComponentGetValueBool( component_id, variable_name )", value)) {
        return 0;
    }
    PushBool(state, value);
    return 1;
}

int lua_ComponentGetValueInt(lua_State* state)
{
    int value = 0;
    if (!ReadMember(state, "ComponentGetValueInt( component_id, variable_name )", value)) {
        return 0;
    }
    PushInteger(state, value);
    return 1;
}

int lua_ComponentGetValueFloat(lua_State* state)
{
    float value = 0.0f;
    if (!ReadMember(state, "ComponentGetValueFloat( component_id, variable_name )", value)) {
        return 0;
    }
    PushNumber(state, value);
    return 1;
}

// Gives the script two results, x first and then y, rather than a table. When the read fails it
// gives none, so both variables on the script's side become nil.
int lua_ComponentGetValueVector2(lua_State* state)
{
    kuvo::math::CVector2<float> value;
    if (!ReadMember(state, "ComponentGetValueVector2( component_id, variable_name )", value)) {
        return 0;
    }
    PushNumber(state, value.x);
    PushNumber(state, value.y);
    return 2;
}

int lua_ComponentSetValue(lua_State* state)
{
    constexpr const char* kSignature = "ComponentSetValue( component_id, variable_name, value )";
    if (!CheckArgumentCount(state, 3, kSignature)) {
        return 0;
    }
    // The id is kept apart from the lookup because the error line needs it when there is no
    // component.
    const int32_t id = ReadInteger(state, 1);
    ZEF::Component* component = ComponentAt(state, 1);
    const std::string name = ReadString(state, 2, kSignature);
    const std::string text = ReadString(state, 3, kSignature);
    // Tested only after all arguments are read, so that the log line can show the whole call as
    // the script made it.
    if (!component) {
        ReportMissingComponent(state, "ComponentSetValue", JoinArguments(id, name, text), id);
        return 0;
    }
    // The value is handed over as text whatever the member's type. The area change is noted after
    // the write, when the component already holds the new value; the other setters keep the same
    // order.
    component->SetValue(name, kuvo::CAnyValue(text));
    ZEF::NoteAreaChangeOf(component);
    return 0;
}

// The member reads itself from a small tree that holds the text both as an attribute and as an
// element, exactly as it would from an entity file.
void ReadCustomMember(ZEF::Component* component, const IMetaData& meta, const std::string& name,
                      const std::string& text)
{
    // The tree lives only for this call. It has to stay whole until the handler has run, because
    // the archive reads from it, so it is freed last.
    kuvo::CXmlNode* root = kuvo::CXmlNode::CreateNewNode();
    root->AddAttribute(name, kuvo::CAnyValue(text));
    if (kuvo::CXmlNode* child = XmlCreateNode<std::string>(text, name)) {
        root->AddChild(child);
    }
    kuvo::CXmlArchive archive(root, 0);
    // The handler gets the address of the member and fills it from the archive directly, without
    // passing through SetValue. The area change therefore has to be noted here as well.
    meta.mCustomHandler(&archive, component->GetVoidPtr(name), name);
    ZEF::NoteAreaChangeOf(component);
    kuvo::CXmlNode::FreeNode(root);
}

int lua_ComponentSetMetaCustom(lua_State* state)
{
    constexpr const char* kSignature = "ComponentSetMetaCustom( component_id, variable_name, value )";
    if (!CheckArgumentCount(state, 3, kSignature)) {
        return 0;
    }
    const int32_t id = ReadInteger(state, 1);
    ZEF::Component* component = ComponentAt(state, 1);
    const std::string name = ReadString(state, 2, kSignature);
    const std::string text = ReadString(state, 3, kSignature);
    if (!component) {
        ReportMissingComponent(state, "ComponentSetMetaCustom", JoinArguments(id, name, text), id);
        return 0;
    }
    const IMetaData meta = component->GetMetaData(name);
    // Both conditions are needed before ReadCustomMember may run: it calls the handler without a
    // test of its own. Ordinary members are refused with a log line and stay unchanged.
    if (meta.mMetaType != IMetaData::kCustom || !meta.mCustomHandler) {
        logger_error << "LUA Error in (" << GetLuaContextLabel(state) << "): ComponentSetMetaCustom("
                     << JoinArguments(id, name, text) << ") - " << name << " doesn't have MetaCustom()\n";
        return 0;
    }
    ReadCustomMember(component, meta, name, text);
    return 0;
}

int lua_ComponentSetValueVector2(lua_State* state)
{
    if (!CheckArgumentCount(state, 4, "ComponentSetValueVector2( component_id, variable_name, x, y )")) {
        return 0;
    }
    const int32_t id = ReadInteger(state, 1);
    ZEF::Component* component = ComponentAt(state, 1);
    const std::string name =
        ReadString(state, 2, "ComponentSetValueVector2( component_id, variable_name, x, y )");
    // The two numbers are joined into one typed vector, so the member is set in a single write and
    // no text conversion is involved on this side.
    const kuvo::math::CVector2<float> value(ReadFloat(state, 3), ReadFloat(state, 4));
    if (!component) {
        ReportMissingComponent(state, "ComponentSetValueVector2", JoinArguments(id, name, value.x, value.y),
                               id);
        return 0;
    }
    component->SetValue(name, kuvo::CAnyValue(value));
    ZEF::NoteAreaChangeOf(component);
    return 0;
}

namespace {

// Sets a range member from the arguments min and max, read by `read` (float or integer).
template <typename Range, typename Read>
int SetRangeValue(lua_State* state, const char* function, const char* signature, Read read)
{
    // Shared body of the two range setters: Range fixes the type stored and read fixes how the two
    // arguments are taken from the stack. The pair must match, so that an integer range gets
    // integers.
    if (!CheckArgumentCount(state, 4, signature)) {
        return 0;
    }
    const int32_t id = ReadInteger(state, 1);
    ZEF::Component* component = ComponentAt(state, 1);
    const std::string name = ReadString(state, 2, signature);
    Range value;
    // Both ends are stored as the script gave them, with no reordering here; they go to the member
    // together in one typed value.
    value.min = read(state, 3);
    value.max = read(state, 4);
    if (!component) {
        ReportMissingComponent(state, function, JoinArguments(id, name, value.min, value.max), id);
        return 0;
    }
    component->SetValue(name, kuvo::CAnyValue(value));
    ZEF::NoteAreaChangeOf(component);
    return 0;
}

} // namespace

int lua_ComponentSetValueValueRange(lua_State* state)
{
    // Neither lambda captures anything; it only gives the reader function a form that can be
    // passed on as an argument.
    return SetRangeValue<ValueRange>(state, "ComponentSetValueValueRange",
                                     "ComponentSetValueValueRange( component_id, variable_name, min, max )",
                                     [](lua_State* s, int index) { return ReadFloat(s, index); });
}

int lua_ComponentSetValueValueRangeInt(lua_State* state)
{
    return SetRangeValue<ValueRangeInt>(
        state, "ComponentSetValueValueRangeInt",
        "ComponentSetValueValueRangeInt( component_id, variable_name, min, max )",
        [](lua_State* s, int index) { return ReadInteger(s, index); });
}

// [SECTION] Lists

int lua_ComponentGetVectorSize(lua_State* state)
{
    constexpr const char* kSignature = "ComponentGetVectorSize( component_id, array_name, type )";
    if (!CheckArgumentCount(state, 3, kSignature)) {
        return 0;
    }
    ZEF::Component* component = ComponentAt(state, 1);
    if (!component) {
        return 0;
    }
    const std::string name = ReadString(state, 2, kSignature);
    const std::string word = ReadString(state, 3, kSignature);
    const ListType type = ParseListType(word);
    // An unknown word is logged but does not end the call: HeldListSize answers 0 for it, so the
    // script still gets a number. The two functions below return nothing in that case.
    if (type == ListType::Unknown) {
        ReportListType(state, "ComponentGetVectorSize", word);
    }
    PushInteger(state, HeldListSize(component->GetValue(name), type));
    return 1;
}

// The index counts from 0, while the table from ComponentGetVector counts from 1. For a list 5, 8
// the index 1 gives 8; 2 and -1 give no result.
int lua_ComponentGetVectorValue(lua_State* state)
{
    constexpr const char* kSignature = "ComponentGetVectorValue( component_id, array_name, type, i )";
    if (!CheckArgumentCount(state, 4, kSignature)) {
        return 0;
    }
    ZEF::Component* component = ComponentAt(state, 1);
    if (!component) {
        return 0;
    }
    const std::string name = ReadString(state, 2, kSignature);
    const std::string word = ReadString(state, 3, kSignature);
    const int32_t index = ReadInteger(state, 4);
    const ListType type = ParseListType(word);
    if (type == ListType::Unknown) {
        ReportListType(state, "ComponentGetVectorValue", word);
        return 0;
    }
    // Becomes 1 only when an element was pushed, so the count returned to Lua matches the stack on
    // every path.
    int pushed = 0;
    WithList(component->GetValue(name), type, [&](const auto& list) {
        // The sign is tested before the cast, since a negative index would turn into a huge
        // unsigned number. An empty list fails the second test for every index.
        if (index >= 0 && static_cast<std::size_t>(index) < list.size()) {
            PushElement(state, list[static_cast<std::size_t>(index)]);
            pushed = 1;
        }
    });
    return pushed;
}

int lua_ComponentGetVector(lua_State* state)
{
    constexpr const char* kSignature = "ComponentGetVector( component_id, array_name, type )";
    if (!CheckArgumentCount(state, 3, kSignature)) {
        return 0;
    }
    ZEF::Component* component = ComponentAt(state, 1);
    const std::string name = ReadString(state, 2, kSignature);
    const std::string word = ReadString(state, 3, kSignature);
    if (!component) {
        return 0;
    }
    const ListType type = ParseListType(word);
    if (type == ListType::Unknown) {
        ReportListType(state, "ComponentGetVector", word);
        return 0;
    }
    int pushed = 0;
    WithList(component->GetValue(name), type, [&](const auto& list) {
        // An empty list gives no result, not an empty table, so a script sees nil and has to test
        // for it before looping.
        if (!list.empty()) {
            PushList(state, list);
            pushed = 1;
        }
    });
    return pushed;
}

// [SECTION] All members and nested objects

int lua_ComponentGetMembers(lua_State* state)
{
    if (!CheckArgumentCount(state, 1, "ComponentGetMembers( component_id )")) {
        return 0;
    }
    ZEF::Component* component = ComponentAt(state, 1);
    if (!component) {
        return 0;
    }
    // A component is itself a reflected record, so the same helper serves here and for nested
    // objects in ComponentObjectGetMembers.
    PushMemberTable(state, *component);
    return 1;
}

int lua_ComponentObjectGetValue(lua_State* state)
{
    constexpr const char* kSignature = "ComponentObjectGetValue( component_id, object_name, variable_name )";
    if (!CheckArgumentCount(state, 3, kSignature)) {
        return 0;
    }
    ZEF::Component* component = ComponentAt(state, 1);
    if (!component) {
        return 0;
    }
    // The object is looked up before the member name is read, so a wrong object name is reported
    // and ends the call first.
    const std::string object_name = ReadString(state, 2, kSignature);
    kuvo::IConfigBase* object = ObjectOrReport(state, component, "ComponentObjectGetValue", object_name);
    if (!object) {
        return 0;
    }
    PushString(state, object->GetValue(ReadString(state, 3, kSignature)).ToString());
    return 1;
}

int lua_ComponentObjectSetValue(lua_State* state)
{
    constexpr const char* kSignature =
        "ComponentObjectSetValue( component_id, object_name, variable_name, value )";
    if (!CheckArgumentCount(state, 4, kSignature)) {
        return 0;
    }
    ZEF::Component* component = ComponentAt(state, 1);
    if (!component) {
        return 0;
    }
    const std::string object_name = ReadString(state, 2, kSignature);
    const std::string name = ReadString(state, 3, kSignature);
    const std::string text = ReadString(state, 4, kSignature);
    if (kuvo::IConfigBase* object =
            ObjectOrReport(state, component, "ComponentObjectSetValue", object_name)) {
        // The write goes to the nested object, but the change is noted on the component, which is
        // what the area bookkeeping takes. When the object was not found, neither happens.
        object->SetValue(name, kuvo::CAnyValue(text));
        ZEF::NoteAreaChangeOf(component);
    }
    return 0;
}

int lua_ComponentObjectGetMembers(lua_State* state)
{
    constexpr const char* kSignature = "ComponentObjectGetMembers( component_id, object_name )";
    if (!CheckArgumentCount(state, 2, kSignature)) {
        return 0;
    }
    ZEF::Component* component = ComponentAt(state, 1);
    if (!component) {
        return 0;
    }
    const std::string object_name = ReadString(state, 2, kSignature);
    kuvo::IConfigBase* object = ObjectOrReport(state, component, "ComponentObjectGetMembers", object_name);
    if (!object) {
        return 0;
    }
    // Lists the members of the nested object only, with their values as text; those of the
    // component around it are left out.
    PushMemberTable(state, *object);
    return 1;
}
