#pragma once
// XML for the display list's file records (sprite files, sheets, legacy animations, fonts). Each
// record has one operation, `void Serialize(as::XmlRecordArchive& archive)`, that either writes its
// fields to the archive's node (write mode) or takes those present from it (read mode); the helpers
// below make nodes from records, read nodes into records, load files, and carry lists as repeated
// child elements of one name.
//
//     struct Hotspot {
//         std::uint32_t color = 0;
//         std::string name;
//         void Serialize(as::XmlRecordArchive& ar) { as::XmlColorAttribute(ar, color, "color");
//         ar.Field("name", name); }
//     };
//     as::XmlLoadFile(record, "data/x.xml");
//
// Attribute texts: integers in decimal, floats with at most 6 significant digits, booleans "1" and
// "0", strings as they stand, colours in hexadecimal with red in the lowest byte. A text that does
// not read as the field's type leaves the field as it was, like an absent attribute.
//
// The archive is a small one of the display list's own: it only walks kuvo::CXmlNode trees, so the
// display list needs nothing from the reflection layer above it.

#include "utils/string/string_cast.h"
#include "utils/xml/xml_node.h"
#include "utils/xml/xml_parser.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace as {

class XmlRecordArchive
{
public:
    static constexpr int kRead = 0;
    static constexpr int kWrite = 1;

    XmlRecordArchive(kuvo::CXmlNode* node, int mode) : mNode(node), mMode(mode) {}

    bool IsReading() const { return mMode == kRead; }
    bool IsWriting() const { return mMode == kWrite; }
    kuvo::CXmlNode* GetNode() const { return mNode; }

    // Writes the field as an attribute, or reads it when the node has the attribute.
    template <typename T> void Field(const char* name, T& value)
    {
        if (IsWriting()) {
            mNode->AddAttribute(name, kuvo::CAnyValue(value));
        } else if (IsReading() && mNode->HasAttribute(name)) {
            mNode->GetAttribute(name).ParseAs(value);
        }
    }

private:
    kuvo::CXmlNode* mNode;
    int mMode;
};

namespace impl {

template <typename T>
concept XmlRecord = requires(T& record, XmlRecordArchive& archive)
{
    record.Serialize(archive);
};

template <typename T> std::string ValueToText(const T& value)
{
    if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "1" : "0";
    } else if constexpr (std::is_pointer_v<T>) {
        std::ostringstream out;
        out << static_cast<const void*>(value);
        return out.str();
    } else {
        return kuvo::CastToString(value);
    }
}

template <typename T> void TextToValue(const std::string& text, T& value)
{
    if constexpr (std::is_same_v<T, std::string>) {
        value = text;
    } else if constexpr (std::is_pointer_v<T>) {
        std::istringstream in(text);
        void* pointer = nullptr;
        if (in >> pointer) {
            value = static_cast<T>(pointer);
        }
    } else {
        std::istringstream in(text);
        T parsed{};
        if (in >> parsed) {
            value = parsed;
        }
    }
}

} // namespace impl

// A new node named `name` (pool memory, owned by the caller): a record's fields, or a value as text.
template <typename T> kuvo::CXmlNode* XmlCreateNode(const T& value, const std::string& name)
{
    kuvo::CXmlNode* node = kuvo::CXmlNode::CreateNewNode();
    if (node == nullptr) {
        return nullptr;
    }
    node->SetName(name);
    if constexpr (impl::XmlRecord<T>) {
        XmlRecordArchive archive(node, XmlRecordArchive::kWrite);
        const_cast<T&>(value).Serialize(archive);
    } else {
        node->SetContent(impl::ValueToText(value));
    }
    return node;
}

// Reads the node into a record (its fields present) or a value (its text); nothing for null.
template <typename T> void ReadXmlNodeInto(const kuvo::CXmlNode* node, T& value)
{
    if (node == nullptr) {
        return;
    }
    if constexpr (impl::XmlRecord<T>) {
        XmlRecordArchive archive(const_cast<kuvo::CXmlNode*>(node), XmlRecordArchive::kRead);
        value.Serialize(archive);
    } else {
        impl::TextToValue(node->GetContent(), value);
    }
}

// Parses the file and reads its root element (whatever its name) into the record. False when the
// file could not be read or parsed; the record then keeps its values.
template <typename T> bool XmlLoadFile(T& record, const std::string& file_name)
{
    kuvo::CXmlParser parser;
    parser.Parse(file_name.c_str());
    if (parser.root == nullptr) {
        return false;
    }
    ReadXmlNodeInto(parser.root, record);
    kuvo::CXmlNode::FreeNode(parser.root);
    return true;
}

// A list of records held by value, as child elements named `name`. Reading appends one record per
// child of exactly that name, in document order, each from T's defaults (after emptying the list
// when `clear` is set).
template <typename T>
void XmlVectorSerializer(XmlRecordArchive& archive, std::vector<T>& list, const char* name, bool clear = true)
{
    kuvo::CXmlNode* node = archive.GetNode();
    if (archive.IsWriting()) {
        for (const T& record : list) {
            node->AddChild(XmlCreateNode(record, name));
        }
        return;
    }
    if (!archive.IsReading()) {
        return;
    }
    if (clear) {
        list.clear();
    }
    for (int i = 0; i < node->GetChildCount(); ++i) {
        const kuvo::CXmlNode* child = node->GetChild(i);
        if (child->GetName() == name) {
            T record{};
            ReadXmlNodeInto(child, record);
            list.push_back(std::move(record));
        }
    }
}

// A list of owned record pointers. Writing skips empty slots; reading deletes the records held
// first, then appends one new record per child named `name`.
template <typename T>
void XmlPointerVectorSerializer(XmlRecordArchive& archive, std::vector<T*>& list, const char* name)
{
    kuvo::CXmlNode* node = archive.GetNode();
    if (archive.IsWriting()) {
        for (const T* record : list) {
            if (record != nullptr) {
                node->AddChild(XmlCreateNode(*record, name));
            }
        }
        return;
    }
    if (!archive.IsReading()) {
        return;
    }
    for (T* record : list) {
        delete record;
    }
    list.clear();
    for (int i = 0; i < node->GetChildCount(); ++i) {
        const kuvo::CXmlNode* child = node->GetChild(i);
        if (child->GetName() == name) {
            T* record = new T();
            ReadXmlNodeInto(child, *record);
            list.push_back(record);
        }
    }
}

// A colour (alpha, red, green, blue from the top byte down) as hexadecimal text with red in the
// lowest byte ("ff" is red). A text that is not hexadecimal reads as 0.
void XmlColorAttribute(XmlRecordArchive& archive, std::uint32_t& color, const char* name);

// The first child element of that name, or null.
const kuvo::CXmlNode* FindChildElement(const kuvo::CXmlNode* node, const std::string& name);

} // namespace as
