#pragma once
// XML forms of component members that are not attributes of their own: a float colour as four suffixed
// attributes, a packed colour as hexadecimal text, a sorted list of materials by name, and a member that
// has a binary form only.

#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "reflection/xml_member.h"
#include "utils/logger/logger.h"
#include "utils/math/color.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace colour_forms_impl {

// The attribute's text when the element has it.
inline bool ReadAttributeText(kuvo::CXmlArchive* archive, const std::string& name, std::string& text)
{
    if (!archive->GetNode()->HasAttribute(name)) {
        return false;
    }
    XmlMember(archive, text, name, IMetaData());
    return true;
}

// Exchanges the lowest and third-lowest bytes (red and blue).
inline std::uint32_t SwapRedAndBlue(std::uint32_t value)
{
    return (value & 0xff00ff00u) | ((value & 0xffu) << 16) | ((value >> 16) & 0xffu);
}

inline std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return "";
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

} // namespace colour_forms_impl

// kuvo::CColorFloat: the attributes m.r, m.g, m.b and m.a, each written always and read when present.
inline void XmlCustomColorFloat(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    auto* color = kuvo::impl::MemberOf<kuvo::CColorFloat>(member);
    if (color == nullptr) {
        return;
    }
    kuvo::impl::XmlSuffixField(archive, color->r, name, ".r");
    kuvo::impl::XmlSuffixField(archive, color->g, name, ".g");
    kuvo::impl::XmlSuffixField(archive, color->b, name, ".b");
    kuvo::impl::XmlSuffixField(archive, color->a, name, ".a");
}

// A packed uint32 colour: the attribute m as lower-case hexadecimal without prefix, red and blue bytes
// exchanged. Text that is no hexadecimal number is logged and leaves the member as it is.
inline void XmlCustomHexColor(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    auto* color = kuvo::impl::MemberOf<unsigned int>(member);
    if (color == nullptr) {
        return;
    }
    if (archive->IsWriting()) {
        std::ostringstream out;
        out << std::hex << colour_forms_impl::SwapRedAndBlue(*color);
        archive->WriteAttribute(name, kuvo::CAnyValue(out.str()));
        return;
    }
    std::string text;
    if (!colour_forms_impl::ReadAttributeText(archive, name, text)) {
        return;
    }
    std::istringstream in(text);
    std::uint32_t parsed = 0;
    if (!(in >> std::hex >> parsed)) {
        logger_error << "XML error in " << archive->GetFileName() << " - '" << text
                     << "' is not a hexadecimal colour for " << name << "\n";
        return;
    }
    *color = colour_forms_impl::SwapRedAndBlue(parsed);
}

// std::vector<int> of material ids: the attribute m holding the material names joined by ",". Reading
// trims each name, leaves out unknown ones (the material registry logs them) and keeps the ids sorted
// without repeats, so that users may search the list.
inline void XmlCustomMaterialList(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    auto* materials = kuvo::impl::MemberOf<std::vector<int>>(member);
    CellFactory* registry = grid::GetMaterialRegistry();
    if (materials == nullptr || registry == nullptr) {
        return;
    }
    if (archive->IsWriting()) {
        std::string text;
        for (std::size_t i = 0; i < materials->size(); ++i) {
            if (i > 0) {
                text.push_back(',');
            }
            text.append(registry->GetName((*materials)[i]));
        }
        archive->WriteAttribute(name, kuvo::CAnyValue(text));
        return;
    }
    std::string text;
    if (!colour_forms_impl::ReadAttributeText(archive, name, text)) {
        return;
    }
    std::vector<int> ids;
    std::istringstream pieces(text);
    for (std::string piece; std::getline(pieces, piece, ',');) {
        const int id = registry->GetType(colour_forms_impl::Trimmed(piece));
        if (id != -1) {
            ids.push_back(id);
        }
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    *materials = std::move(ids);
}

// A member kept only in the binary stream: its XML form reads and writes nothing.
inline void XmlCustomNoXmlForm(kuvo::CXmlArchive* /*archive*/, const VoidPtr& /*member*/,
                               const std::string& /*name*/)
{
}
