#pragma once
// The XML form of reflected members. A record's generated XmlSerialize calls, per saved member in
// declaration order, XmlMember (plain metadata: an attribute named like the member; object metadata:
// a child element named like the member) or XmlMemberCustom (the member's custom handler). The same
// code reads (archive mode 0) or writes (mode 1); a reader changes only what the element holds.
//
// The custom handlers below are what member lists put in kuvo::meta::Custom(...) for the member
// kinds that are not plain attributes:
//
//     X(ValueRange, power, (ValueRange{0.0f, 0.2f}), kuvo::meta::Custom(XmlCustomValueRange), "")
//     X(std::vector<int>, counts, {}, kuvo::meta::Custom(XmlCustomPrimitiveVector<int>), "")

#include "reflection/config_base.h"
#include "reflection/lens_value.h"
#include "reflection/meta_data.h"
#include "reflection/read_number_check.h"
#include "reflection/xml_archive.h"
#include "utils/any/value_type_info.h"
#include "utils/math/aabb.h"
#include "utils/math/value_range.h"
#include "utils/math/vector2.h"
#include "utils/xml/xml_entities.h"
#include "utils/xml/xml_node.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

// [SECTION] Element functions

// Calls the value's XML visit (IConfigBase::XmlSerialize or a wrapper's own) when archive is set.
template <typename T> void XmlSerializeDispatch(kuvo::CXmlArchive* archive, T& value)
{
    if (archive != nullptr) {
        value.XmlSerialize(archive);
    }
}

namespace kuvo::impl {

template <typename T>
inline constexpr bool kIsTextNumber =
    std::is_same_v<T, int> || std::is_same_v<T, unsigned int> || std::is_same_v<T, float>;

// The number as a default stream writes it.
template <typename T> std::string NumberText(T value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// One formatted extraction; text that holds no number leaves value as it was.
template <typename T> void ReadNumberText(const std::string& text, T& value)
{
    std::istringstream in(text);
    T parsed{};
    if (in >> parsed) {
        value = parsed;
    }
}

// The member behind a handler's VoidPtr, or null when the handler got no storage.
template <typename T> T* MemberOf(const VoidPtr& member)
{
    return static_cast<T*>(member.mPtr);
}

} // namespace kuvo::impl

// A new element named name holding value (numbers and strings as the text content, records and
// wrappers as their own XML); the caller owns it until it is appended to a father. Null when the
// node pool has no memory.
template <typename T> kuvo::CXmlNode* XmlCreateNode(const T& value, const std::string& name)
{
    kuvo::CXmlNode* node = kuvo::CXmlNode::CreateNewNode();
    if (node == nullptr) {
        return nullptr;
    }
    node->SetName(name);
    if constexpr (kuvo::impl::kIsTextNumber<T>) {
        node->SetContent(kuvo::impl::NumberText(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        node->SetContent(value);
    } else {
        kuvo::CXmlArchive archive(node, kuvo::CXmlArchive::kWrite);
        // A write visit only reads the value.
        XmlSerializeDispatch(&archive, const_cast<T&>(value));
    }
    return node;
}

// Reads the element into value; a null element reads nothing.
template <typename T> void ReadXmlNodeInto(kuvo::CXmlNode* node, T& value)
{
    if (node == nullptr) {
        return;
    }
    if constexpr (kuvo::impl::kIsTextNumber<T>) {
        kuvo::impl::ReadNumberText(node->GetContent(), value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        value = node->GetContent();
    } else {
        kuvo::CXmlArchive archive(node, kuvo::CXmlArchive::kRead);
        XmlSerializeDispatch(&archive, value);
    }
}

// [SECTION] Member visitors

namespace kuvo::impl {

template <typename T>
inline constexpr bool kIsAttributeType =
    std::is_same_v<T, int> || std::is_same_v<T, unsigned int> || std::is_same_v<T, float> ||
    std::is_same_v<T, double> || std::is_same_v<T, bool> || std::is_same_v<T, std::string>;

template <typename T>
inline constexpr bool kIsCheckedNumber = std::is_same_v<T, int> || std::is_same_v<T, unsigned int> ||
                                         std::is_same_v<T, float> || std::is_same_v<T, double>;

// Takes the attribute into the member when kuvo::reflect::CheckedReadNumber accepts it.
template <typename T> void ReadCheckedNumber(const kuvo::CAnyValue& value, T& member, const std::string& name)
{
    constexpr bool kIntegral = std::is_integral_v<T>;
    const double lowest = kIntegral ? static_cast<double>(std::numeric_limits<T>::lowest())
                                    : -static_cast<double>(std::numeric_limits<T>::max());
    const double highest = static_cast<double>(std::numeric_limits<T>::max());
    const std::string text = value.TryGet<T>() ? NumberText(*value.TryGet<T>()) : value.ToString();
    if (const std::optional<double> number =
            kuvo::reflect::CheckedReadNumber(text, name, lowest, highest, kIntegral)) {
        member = static_cast<T>(*number);
    }
}

// The value as a 2D vector: the held vector, else two numbers "x,y" read from its text.
kuvo::math::CVector2<float> Vector2FromAny(const kuvo::CAnyValue& value);

} // namespace kuvo::impl

// A plain member: an attribute named like the member, read only when present; a value that does not
// convert leaves the member. A 2D float vector is one attribute "x,y". Other types have no plain XML form.
template <typename T>
void XmlMember(kuvo::CXmlArchive* archive, T& member, const std::string& name, const IMetaData& /*metadata*/)
{
    constexpr bool kIsVector2 = std::is_same_v<T, kuvo::math::CVector2<float>>;
    if constexpr (kuvo::impl::kIsAttributeType<T> || kIsVector2) {
        if (archive->IsWriting()) {
            if constexpr (kIsVector2) {
                archive->WriteAttribute(name, kuvo::impl::NumberText(member.x) + "," +
                                                  kuvo::impl::NumberText(member.y));
            } else {
                archive->WriteAttribute(name, kuvo::CAnyValue(member));
            }
        } else if (archive->IsReading() && archive->GetNode()->HasAttribute(name)) {
            if constexpr (kIsVector2) {
                member = kuvo::impl::Vector2FromAny(archive->GetNode()->GetAttribute(name));
            } else if constexpr (kuvo::impl::kIsCheckedNumber<T>) {
                kuvo::impl::ReadCheckedNumber(archive->GetNode()->GetAttribute(name), member, name);
            } else {
                // A text that does not read as a T leaves the member as it was.
                const kuvo::CAnyValue& value = archive->GetNode()->GetAttribute(name);
                if (const T* held = value.TryGet<T>()) {
                    member = *held;
                } else {
                    value.ParseAs(member);
                }
            }
        }
    }
}

// A nested record: a child element named like the member, read only when present.
template <typename T>
void XmlMember(kuvo::CXmlArchive* archive, T& member, const std::string& name,
               const IMetaObject& /*metadata*/)
{
    if constexpr (std::is_base_of_v<kuvo::IConfigBase, T>) {
        archive->SetFileName(__FILE__);
        archive->SetLine(__LINE__);
        if (archive->IsWriting()) {
            archive->WriteChild(member, name);
        } else if (archive->IsReading() && archive->HasChild(name)) {
            archive->ReadChild(member, name);
        }
    }
}

// A member with custom metadata: its handler, in either mode; nothing without one.
template <typename T>
void XmlMemberCustom(kuvo::CXmlArchive* archive, T& member, const std::string& name,
                     const IMetaCustom& metadata)
{
    if (metadata.mCustomHandler != nullptr) {
        metadata.mCustomHandler(archive, VoidPtr(&member), name);
    }
}

// [SECTION] Wrapper records

// A vector read and written as the elements named entry_name of the archive's current node, in document
// order; elements of other names are skipped. Reading replaces the vector's content only when
// clear_before_reading is set, and otherwise appends, so lists gathered over several documents grow.
template <typename T> struct XmlVectorList
{
    bool clear_before_reading = true;
    std::vector<T>* items = nullptr;
    std::string entry_name;

    void XmlSerialize(kuvo::CXmlArchive* archive)
    {
        kuvo::CXmlNode* node = archive->GetNode();
        if (archive->IsWriting()) {
            for (const T& item : *items) {
                if (kuvo::CXmlNode* child = ::XmlCreateNode(item, entry_name)) {
                    node->AddChild(child);
                }
            }
        } else if (archive->IsReading()) {
            if (clear_before_reading) {
                items->clear();
            }
            for (int i = 0; i < node->GetChildCount(); ++i) {
                if (node->GetChild(i)->GetName() == entry_name) {
                    T item{};
                    ::ReadXmlNodeInto(node->GetChild(i), item);
                    items->push_back(item);
                }
            }
        }
    }
};

// A vector seen as a list of elements that all carry entry_name; reading replaces the content.
template <typename T> struct XmlVectorWrapper
{
    std::vector<T>* items = nullptr;
    std::string entry_name;

    void XmlSerialize(kuvo::CXmlArchive* archive)
    {
        XmlVectorList<T>{true, items, entry_name}.XmlSerialize(archive);
    }
};

// One map entry as the attributes "key" and "value", each read only when present.
template <typename V> struct XmlKeyValue
{
    std::string key;
    V value{};

    void XmlSerialize(kuvo::CXmlArchive* archive)
    {
        XmlMember(archive, key, "key", IMetaData());
        XmlMember(archive, value, "value", IMetaData());
    }
};

template <typename V> struct XmlMapWrapper
{
    std::map<std::string, V>* items = nullptr;
    std::string entry_name;

    void XmlSerialize(kuvo::CXmlArchive* archive)
    {
        kuvo::CXmlNode* node = archive->GetNode();
        if (archive->IsWriting()) {
            // Under the keys, and in the order, that reading the file back gives: a key holding a zero
            // byte is stored changed, and two keys that store alike are written once (the later).
            std::map<std::string, const V*> stored;
            for (const auto& [key, value] : *items) {
                stored[kuvo::XmlStorableText(key)] = &value;
            }
            for (const auto& [key, value] : stored) {
                if (kuvo::CXmlNode* child = ::XmlCreateNode(XmlKeyValue<V>{key, *value}, entry_name)) {
                    node->AddChild(child);
                }
            }
        } else if (archive->IsReading()) {
            items->clear();
            for (int i = 0; i < node->GetChildCount(); ++i) {
                if (node->GetChild(i)->GetName() == entry_name) {
                    XmlKeyValue<V> entry;
                    ::ReadXmlNodeInto(node->GetChild(i), entry);
                    (*items)[entry.key] = entry.value;
                }
            }
        }
    }
};

// A 2D float vector as a list element: the attributes "x" and "y".
struct XmlVec2Entry
{
    kuvo::math::CVector2<float> value;

    void XmlSerialize(kuvo::CXmlArchive* archive)
    {
        XmlMember(archive, value.x, "x", IMetaData());
        XmlMember(archive, value.y, "y", IMetaData());
    }
};

namespace kuvo::impl {

// Runs the wrapper on the child named like the member: written always, read when the child exists.
template <typename W> void XmlChildWrapper(kuvo::CXmlArchive* archive, W& wrapper, const std::string& name)
{
    archive->SetFileName(__FILE__);
    archive->SetLine(__LINE__);
    if (archive->IsWriting()) {
        archive->WriteChild(wrapper, name);
    } else if (archive->IsReading() && archive->HasChild(name)) {
        archive->ReadChild(wrapper, name);
    }
}

// The element name of a vector of T: the type's name without a leading "class "; blanks (as in
// "unsigned int") become "_" so that the name reads back as one element name.
template <typename T> std::string TypedEntryName()
{
    std::string name = kuvo::ReadableTypeName<T>();
    if (name.size() >= 7 && name.compare(0, 5, "class") == 0) {
        name.erase(0, 6);
    }
    for (char& c : name) {
        if (c == ' ') {
            c = '_';
        }
    }
    return name;
}

// One attribute per field, named like the member followed by the suffix; each written always and
// read when present.
template <typename F>
void XmlSuffixField(kuvo::CXmlArchive* archive, F& field, const std::string& name, const char* suffix)
{
    XmlMember(archive, field, name + suffix, IMetaData());
}

} // namespace kuvo::impl

// [SECTION] Custom handlers

// ValueRange and ValueRangeInt: the attributes m.min and m.max.
void XmlCustomValueRange(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name);
void XmlCustomValueRangeInt(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name);
// types::aabb: the attributes m.min_x, m.min_y, m.max_x and m.max_y.
void XmlCustomAabb(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name);
// std::vector<std::string>: a child m with one child "string" per entry holding its text.
void XmlCustomStringVector(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name);

// kuvo::math::CVector2<int> or <float>: the attributes m.x and m.y.
template <typename T>
void XmlCustomVector2(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    if (auto* vector = kuvo::impl::MemberOf<kuvo::math::CVector2<T>>(member)) {
        kuvo::impl::XmlSuffixField(archive, vector->x, name, ".x");
        kuvo::impl::XmlSuffixField(archive, vector->y, name, ".y");
    }
}

// LensValue<int> or <float>: the attribute m holding the current value only.
template <typename T>
void XmlCustomLensValue(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    if (auto* lens = kuvo::impl::MemberOf<LensValue<T>>(member)) {
        XmlMember(archive, lens->value, name, IMetaData());
    }
}

// An enumeration of a KUVO_ENUM_TABLE, named by its FromString: XmlCustomEnum<RAGDOLL_FX::FromString>.
// The attribute m holds the enumerator's name. Every pass sets the member from the name: the one read
// when present, else the current value's. A value without a name is written as an empty attribute and
// becomes 0 with the conversion message, so a save never holds a value that cannot be read back.
template <auto FromText>
void XmlCustomEnum(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    using E = decltype(FromText(std::string()));
    auto* value = kuvo::impl::MemberOf<E>(member);
    if (value == nullptr) {
        return;
    }
    std::string text = ToString(*value);
    if (archive->IsWriting()) {
        archive->WriteAttribute(name, kuvo::CAnyValue(text));
    } else if (archive->IsReading()) {
        XmlMember(archive, text, name, IMetaData());
    } else {
        return;
    }
    *value = FromText(text);
}

// std::vector<int> or <float>: a child m with one child "primitive" per entry, the number as text.
template <typename T>
void XmlCustomPrimitiveVector(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    if (auto* items = kuvo::impl::MemberOf<std::vector<T>>(member)) {
        XmlVectorWrapper<T> wrapper{items, "primitive"};
        kuvo::impl::XmlChildWrapper(archive, wrapper, name);
    }
}

// std::vector<T> of records, unsigned ints or 2D float vectors: a child m with one child per entry,
// named after the entry type (the class name; "unsigned_int"; "Vec2" with attributes "x" and "y").
template <typename T>
void XmlCustomTypedVector(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    auto* items = kuvo::impl::MemberOf<std::vector<T>>(member);
    if (items == nullptr) {
        return;
    }
    if constexpr (std::is_same_v<T, kuvo::math::CVector2<float>>) {
        std::vector<XmlVec2Entry> entries;
        for (const auto& item : *items) {
            entries.push_back({item});
        }
        XmlVectorWrapper<XmlVec2Entry> wrapper{&entries, "Vec2"};
        kuvo::impl::XmlChildWrapper(archive, wrapper, name);
        if (archive->IsReading() && archive->HasChild(name)) {
            items->clear();
            for (const auto& entry : entries) {
                items->push_back(entry.value);
            }
        }
    } else {
        XmlVectorWrapper<T> wrapper{items, kuvo::impl::TypedEntryName<T>()};
        kuvo::impl::XmlChildWrapper(archive, wrapper, name);
    }
}

// std::map<std::string, V> (V = int or std::string): a child m with one child "E" per entry holding
// the attributes "key" and "value"; a later entry with the same key wins.
template <typename V>
void XmlCustomMap(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    if (auto* items = kuvo::impl::MemberOf<std::map<std::string, V>>(member)) {
        XmlMapWrapper<V> wrapper{items, "E"};
        kuvo::impl::XmlChildWrapper(archive, wrapper, name);
    }
}

// A pointer to a record: a child m when the pointer is set. Reading creates the record when the
// child exists and the pointer is null, and deletes it (setting null) when the child is missing.
template <typename T>
void XmlCustomRecordPointer(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    auto* pointer = kuvo::impl::MemberOf<T*>(member);
    if (pointer == nullptr) {
        return;
    }
    archive->SetFileName(__FILE__);
    archive->SetLine(__LINE__);
    if (archive->IsWriting() && *pointer != nullptr) {
        archive->WriteChild(**pointer, name);
    } else if (archive->IsReading()) {
        if (!archive->HasChild(name)) {
            delete *pointer;
            *pointer = nullptr;
            return;
        }
        if (*pointer == nullptr) {
            *pointer = new T();
        }
        archive->ReadChild(**pointer, name);
    }
}

// Hands the first 32-bit word of the member to a typed handler through a local, then copies it back
// (the herd id of a LensValue<int> goes to the herd handler this way).
void XmlCustomIntAdapter(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name,
                         MetaCustomHandler typed_handler);

// The member name an attribute belongs to: "" for the component base part ("_enabled", "_tags"), the
// text before the first "." for suffixed attributes, else the name itself.
std::string MemberNameOfAttribute(const std::string& attribute_name);

// [SECTION] Component base part

class IComponentTagRegistry;

// The base part of every component's XML: "_enabled" (written always, read when present) and "_tags"
// (written when the mask is not 0; read when present and not empty, ORing each trimmed name's mask
// into tags without clearing it).
void XmlSerializeComponentBase(kuvo::CXmlArchive* archive, bool& enabled, std::uint64_t& tags,
                               IComponentTagRegistry& registry);
