#pragma once
// XML forms of component members that are neither attributes of their own nor nested records: a
// transform as a child element, and the per-point colour and material arrays of a verlet body.

#include "component_framework/entityserializer/entity_template.h"
#include "components/common/physics_value_types.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "reflection/xml_member.h"
#include "utils/math/xform.h"

#include <cstddef>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace gameplay_impl {

// The transform's element visit ("position.x", "position.y", "scale.x", "scale.y", "rotation").
struct XmlTransformElement
{
    kuvo::math::CXForm<float>* transform = nullptr;

    void XmlSerialize(kuvo::CXmlArchive* archive) { XmlSerializeTransform(*transform, archive); }
};

inline std::string ReadAttributeOr(kuvo::CXmlArchive* archive, const std::string& name, bool& found)
{
    std::string text;
    found = archive->GetNode()->HasAttribute(name);
    if (found) {
        XmlMember(archive, text, name, IMetaData());
    }
    return text;
}

} // namespace gameplay_impl

// kuvo::math::CXForm<float>: a child element named like the member; written always, read when present.
inline void XmlCustomTransform(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    auto* transform = kuvo::impl::MemberOf<kuvo::math::CXForm<float>>(member);
    if (transform == nullptr) {
        return;
    }
    gameplay_impl::XmlTransformElement element{transform};
    kuvo::impl::XmlChildWrapper(archive, element, name);
}

// UintArrayInline of colours: one attribute of 8 letters per value, its bytes from the lowest up, each
// byte high nibble first, "A" standing for 0. Text of another length leaves the array as it is.
inline void XmlCustomColorArray(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    auto* colors = kuvo::impl::MemberOf<UintArrayInline>(member);
    if (colors == nullptr) {
        return;
    }
    constexpr std::size_t kLettersPerValue = 8;
    if (archive->IsWriting()) {
        std::string text;
        text.reserve(colors->size() * kLettersPerValue);
        for (unsigned int value : *colors) {
            for (int byte = 0; byte < 4; ++byte) {
                const unsigned int bits = (value >> (8 * byte)) & 0xffu;
                text.push_back(static_cast<char>('A' + (bits >> 4)));
                text.push_back(static_cast<char>('A' + (bits & 0xfu)));
            }
        }
        archive->WriteAttribute(name, kuvo::CAnyValue(text));
        return;
    }
    bool found = false;
    const std::string text = gameplay_impl::ReadAttributeOr(archive, name, found);
    if (!found || text.size() != colors->size() * kLettersPerValue) {
        return;
    }
    for (std::size_t i = 0; i < colors->size(); ++i) {
        unsigned int value = 0;
        for (std::size_t letter = 0; letter < kLettersPerValue; ++letter) {
            const auto nibble = static_cast<unsigned int>(text[i * kLettersPerValue + letter] - 'A') & 0xfu;
            const std::size_t byte = letter / 2;
            const unsigned int shift = 8 * byte + (letter % 2 == 0 ? 4 : 0);
            value |= nibble << shift;
        }
        (*colors)[i] = value;
    }
}

// UintArrayInline of material ids: the material names, each followed by ",". Reading sets entry i from
// the i-th name (0 for an empty name); entries past the last name keep their values.
inline void XmlCustomMaterialArray(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    auto* materials = kuvo::impl::MemberOf<UintArrayInline>(member);
    CellFactory* registry = grid::GetMaterialRegistry();
    if (materials == nullptr || registry == nullptr) {
        return;
    }
    if (archive->IsWriting()) {
        std::string text;
        for (unsigned int id : *materials) {
            const bool known = id < static_cast<unsigned int>(registry->GetTypeCount());
            text += (known ? registry->GetName(static_cast<int32_t>(id)) : std::string()) + ",";
        }
        archive->WriteAttribute(name, kuvo::CAnyValue(text));
        return;
    }
    bool found = false;
    const std::string text = gameplay_impl::ReadAttributeOr(archive, name, found);
    if (!found) {
        return;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < materials->size() && start <= text.size(); ++i) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string material = text.substr(start, end - start);
        (*materials)[i] = material.empty() ? 0u : static_cast<unsigned int>(registry->GetType(material));
        start = end + 1;
    }
}

// std::vector<double> or std::vector<unsigned char>: a child named like the member with one child
// "primitive" per entry holding the number as text; read when the child exists, replacing the list.
template <typename T>
void XmlCustomNumberVector(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    auto* items = kuvo::impl::MemberOf<std::vector<T>>(member);
    if (items == nullptr) {
        return;
    }
    using Text = std::conditional_t<std::is_same_v<T, double>, double, int>;
    if (archive->IsWriting()) {
        kuvo::CXmlNode* list = kuvo::CXmlNode::CreateNewNode();
        if (list == nullptr) {
            return;
        }
        list->SetName(name);
        for (T item : *items) {
            if (kuvo::CXmlNode* entry = kuvo::CXmlNode::CreateNewNode()) {
                entry->SetName("primitive");
                std::ostringstream text;
                text.precision(17);
                text << static_cast<Text>(item);
                entry->SetContent(text.str());
                list->AddChild(entry);
            }
        }
        archive->GetNode()->AddChild(list);
        return;
    }
    if (!archive->HasChild(name)) {
        return;
    }
    kuvo::CXmlNode* list = archive->GetChild(name);
    items->clear();
    for (int i = 0; i < list->GetChildCount(); ++i) {
        kuvo::CXmlNode* entry = list->GetChild(i);
        if (entry->GetName() != "primitive") {
            continue;
        }
        Text value{};
        kuvo::impl::ReadNumberText(entry->GetContent(), value);
        items->push_back(static_cast<T>(value));
    }
}
