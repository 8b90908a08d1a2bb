#pragma once
// Document forms of the material records that are not plain text, as custom member handlers
// (reflection/meta_data.h), and the member visit that drives them.
//
// Colours: the document writes AARRGGBB hexadecimal (optional "0x" when read); memory holds alpha,
// blue, green, red from the top byte down, so reading and writing exchange the red and blue bytes.
// Enumerations and the cell kind are written by name: value to text, the attribute's text when
// present, text back to value, in both modes.

#include "reflection/meta_data.h"
#include "reflection/xml_archive.h"
#include "utils/any/any_value.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace grid {

// Parses document colour text into the in-memory form; false (value untouched) for text that is
// empty or not hexadecimal.
bool ParseDocumentColor(const std::string& text, uint32_t& value);
// The document text of an in-memory colour: lower case, no prefix, no leading zeros.
std::string DocumentColorText(uint32_t value);
// Exchanges the lowest and third-lowest bytes.
uint32_t SwapRedBlue(uint32_t value);

std::string CellTypeToName(int cell_type);
int CellTypeFromName(const std::string& name);

// An unsigned 8-bit member as a number.
void XmlByte(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name);
// The material's graphics as the child element "Graphics": written always, read when present.
void XmlGraphics(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name);
void XmlColor(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name);
void XmlCellType(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name);
void XmlEdgeStyle(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name);
void XmlStatusEffect(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name);
void XmlMaterialAudio(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name);
void XmlBreakAudio(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name);
void XmlAudioGroup(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name);
void XmlTags(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name);
void XmlAngleDegrees(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name);
void XmlEdgePixelColors(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name);
void XmlEdges(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name);
void XmlEdgeImages(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name);
void XmlExplosion(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name);
void XmlParticleEffect(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name);

// The name of physics audio material group n (the header cell of column n of
// "data/audio/material_relations.csv"); "" for a number without one.
std::string GetAudioMaterialName(int group);
// The group of a name: 0 for ""; a name that is no group logs and gives 0.
int LoadMaterialAudioRelations(const std::string& name);

// [SECTION] Attribute access

// The attribute's text when the current node has it.
bool ReadAttributeText(kuvo::CXmlArchive* archive, const std::string& name, std::string& text);

template <typename T> void XmlPlainMember(kuvo::CXmlArchive* archive, T& member, const std::string& name)
{
    if (archive->IsWriting()) {
        if constexpr (std::is_same_v<T, unsigned char>) {
            archive->WriteAttribute(name, kuvo::CAnyValue(static_cast<int>(member)));
        } else {
            archive->WriteAttribute(name, kuvo::CAnyValue(member));
        }
        return;
    }
    kuvo::CXmlNode* node = archive->GetNode();
    if (!node || !node->HasAttribute(name)) {
        return;
    }
    if constexpr (std::is_same_v<T, unsigned char>) {
        member = static_cast<unsigned char>(kuvo::AnyCast<int>(node->GetAttribute(name)));
    } else {
        member = kuvo::AnyCast<T>(node->GetAttribute(name));
    }
}

// Runs handler(archive, record) on an archive over the named child: in writing mode a new child
// element appended to the current node, in reading mode the child when present (false when not).
template <typename F> bool XmlWithChild(kuvo::CXmlArchive* archive, const std::string& name, F&& handler)
{
    kuvo::CXmlNode* node = archive->GetNode();
    if (archive->IsWriting()) {
        kuvo::CXmlNode* child = kuvo::CXmlNode::CreateNewNode();
        child->SetName(name);
        node->AddChild(child);
        kuvo::CXmlArchive child_archive(child, kuvo::CXmlArchive::kWrite);
        child_archive.SetFileName(archive->GetFileName());
        handler(&child_archive);
        return true;
    }
    kuvo::CXmlNode* child = archive->GetChild(name);
    if (!child) {
        return false;
    }
    kuvo::CXmlArchive child_archive(child, kuvo::CXmlArchive::kRead);
    child_archive.SetFileName(archive->GetFileName());
    handler(&child_archive);
    return true;
}

} // namespace grid
