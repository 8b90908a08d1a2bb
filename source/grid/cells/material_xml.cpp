/*
 * Moves the members of material records between memory and XML attributes or child elements. A
 * handler receives an untyped member pointer, casts it to the type it expects and follows the
 * archive's mode. Plain values go through XmlPlainMember, named ones through XmlByName, and nested
 * records through a child archive on which their own XmlSerialize runs. A missing attribute
 * generally leaves the member as it was, while a missing element can empty a list or delete an
 * owned record. Audio groups are translated through a shared relations table, which is loaded
 * before the lookup.
 */
#include "grid/cells/material_xml.h"

#include "grid/cells/cell_data.h"
#include "grid/cells/collision_event_table.h"
#include "utils/logger/logger.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace grid {

namespace {

constexpr float kDegreesPerRadian = 57.295776f;
constexpr float kRadiansPerDegree = 0.017453292f;

// The cast is unchecked: a handler must only be attached to a member of exactly the type it names
// here, or it reads and writes foreign memory.
template <typename T> T& MemberAs(const VoidPtr& member)
{
    return *static_cast<T*>(member.mPtr);
}

// Value to text, the attribute's text when present, text back to value; both modes.
template <typename E, typename ToText, typename FromText>
void XmlByName(kuvo::CXmlArchive* archive, E& value, const std::string& name, ToText to_text,
               FromText from_text)
{
    // Starting from the current value's text means that a missing attribute converts the value to
    // text and back. A value without a name does not survive this, even when writing: a cell type
    // of 99 becomes "unknown" and then -1.
    std::string text = to_text(value);
    if (archive->IsWriting()) {
        archive->WriteAttribute(name, kuvo::CAnyValue(text));
    } else {
        ReadAttributeText(archive, name, text);
    }
    value = from_text(text);
}

// Strips blanks at both ends but keeps those inside: " hot metal " gives "hot metal", and text of
// blanks alone gives "".
std::string TrimTag(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return "";
    }
    const std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// Reads the records of every child element named element_name of the current node into list.
template <typename R>
void ReadRecordList(kuvo::CXmlArchive* archive, std::vector<R>& list, const std::string& element_name)
{
    kuvo::CXmlNode* node = archive->GetNode();
    // Walks all children, because a lookup by name yields a single child and the records are
    // siblings sharing one name. Records are appended, so callers empty the list first.
    for (int i = 0; i < node->GetChildCount(); ++i) {
        kuvo::CXmlNode* child = node->GetChild(i);
        if (child->GetName() != element_name) {
            continue;
        }
        // The record is created in the list and filled there, so whatever its element leaves out
        // keeps the default.
        list.emplace_back();
        kuvo::CXmlArchive child_archive(child, kuvo::CXmlArchive::kRead);
        // The file name travels with the child archive so that messages logged further down, such
        // as XmlColor's, can name the document.
        child_archive.SetFileName(archive->GetFileName());
        list.back().XmlSerialize(&child_archive);
    }
}

template <typename R>
void WriteRecordList(kuvo::CXmlArchive* archive, std::vector<R>& list, const std::string& element_name)
{
    // In writing mode XmlWithChild appends a new element on every call, so the records become
    // siblings in list order.
    for (R& record : list) {
        XmlWithChild(archive, element_name, [&](kuvo::CXmlArchive* child) { record.XmlSerialize(child); });
    }
}

// An owned child record behind a pointer: written when present; read creates it when the element is
// there and deletes it when the element is absent.
template <typename R>
void XmlOwnedChild(kuvo::CXmlArchive* archive, R*& owned, const std::string& element_name)
{
    // The pointer must be null or own an object made with new, since reading may delete it. An
    // existing record is reused rather than replaced, so values its element does not mention carry
    // over.
    if (archive->IsWriting()) {
        if (owned) {
            XmlWithChild(archive, element_name,
                         [&](kuvo::CXmlArchive* child) { owned->XmlSerialize(child); });
        }
        return;
    }
    if (!archive->HasChild(element_name)) {
        delete owned;
        owned = nullptr;
        return;
    }
    if (!owned) {
        owned = new R();
    }
    XmlWithChild(archive, element_name, [&](kuvo::CXmlArchive* child) { owned->XmlSerialize(child); });
}

} // namespace

// Alpha and green stay in place: 0x80112233 becomes 0x80332211. Applying it twice restores the
// value, which is why one function serves both reading and writing.
uint32_t SwapRedBlue(uint32_t value)
{
    return (value & 0xFF00FF00u) | ((value & 0xFFu) << 16) | ((value >> 16) & 0xFFu);
}

bool ParseDocumentColor(const std::string& text, uint32_t& value)
{
    std::string digits = text;
    if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits = digits.substr(2);
    }
    // With at most eight hexadecimal digits the value fits 32 bits and stoul cannot throw. A bare
    // "0x" is empty by now and is refused.
    if (digits.empty() || digits.size() > 8 || !std::all_of(digits.begin(), digits.end(), ::isxdigit)) {
        return false;
    }
    // Short text leaves the upper bytes zero: "ff0000" is read as 0x00ff0000, so alpha is 0, and
    // is stored as 0x000000ff.
    value = SwapRedBlue(static_cast<uint32_t>(std::stoul(digits, nullptr, 16)));
    return true;
}

std::string DocumentColorText(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%x", SwapRedBlue(value));
    return text;
}

bool ReadAttributeText(kuvo::CXmlArchive* archive, const std::string& name, std::string& text)
{
    // On false the text keeps what the caller put there; XmlByName relies on this for its
    // fallback.
    kuvo::CXmlNode* node = archive->GetNode();
    if (!node || !node->HasAttribute(name)) {
        return false;
    }
    text = node->GetAttribute(name).ToString();
    return true;
}

std::string CellTypeToName(int cell_type)
{
    switch (cell_type) {
    case kCellTypeLiquid:
        return "liquid";
    case kCellTypeGas:
        return "gas";
    case kCellTypeSolid:
        return "solid";
    case kCellTypeFire:
        return "fire";
    default:
        return "unknown";
    }
}

int CellTypeFromName(const std::string& name)
{
    // Searches by way of CellTypeToName, so both directions share one list of names. A new kind
    // needs a case there and a value within this range, or its name gives -1.
    for (int kind = kCellTypeLiquid; kind <= kCellTypeFire; ++kind) {
        if (CellTypeToName(kind) == name) {
            return kind;
        }
    }
    return -1;
}

void XmlByte(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    XmlPlainMember(archive, MemberAs<unsigned char>(member), name);
}

void XmlGraphics(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& /*name*/)
{
    auto& graphics = MemberAs<CellGraphics>(member);
    XmlWithChild(archive, "Graphics", [&](kuvo::CXmlArchive* child) { graphics.XmlSerialize(child); });
}

void XmlColor(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    auto& color = MemberAs<uint32_t>(member);
    if (archive->IsWriting()) {
        archive->WriteAttribute(name, kuvo::CAnyValue(DocumentColorText(color)));
        return;
    }
    std::string text;
    // A missing attribute is silent and text that does not parse is logged; the colour keeps its
    // earlier value in both cases.
    if (ReadAttributeText(archive, name, text) && !ParseDocumentColor(text, color)) {
        logger_error << "materials.xml error - '" << text << "' is not a hexadecimal colour in " << name
                     << " of " << archive->GetFileName() << "\n";
    }
}

void XmlCellType(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    XmlByName(archive, MemberAs<int>(member), name, CellTypeToName, CellTypeFromName);
}

void XmlEdgeStyle(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    XmlByName(archive, MemberAs<EDGE_STYLE::Enum>(member), name, EDGE_STYLE::ToString,
              EDGE_STYLE::FromString);
}

void XmlStatusEffect(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    XmlByName(archive, MemberAs<STATUSEFFECT_TYPE::Enum>(member), name, STATUSEFFECT_TYPE::ToString,
              STATUSEFFECT_TYPE::FromString);
}

void XmlMaterialAudio(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    XmlByName(archive, MemberAs<MATERIALAUDIO_TYPE::Enum>(member), name, MATERIALAUDIO_TYPE::ToString,
              MATERIALAUDIO_TYPE::FromString);
}

void XmlBreakAudio(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    XmlByName(archive, MemberAs<MATERIALBREAKAUDIO_TYPE::Enum>(member), name,
              MATERIALBREAKAUDIO_TYPE::ToString, MATERIALBREAKAUDIO_TYPE::FromString);
}

void XmlAudioGroup(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    // A group number without a name turns into "" and from there into group 0.
    XmlByName(archive, MemberAs<int>(member), name, GetAudioMaterialName, LoadMaterialAudioRelations);
}

void XmlTags(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    auto& tags = MemberAs<std::vector<std::string>>(member);
    if (archive->IsWriting()) {
        std::string joined;
        for (std::size_t i = 0; i < tags.size(); ++i) {
            joined += (i == 0 ? "" : ", ") + tags[i];
        }
        archive->WriteAttribute(name, kuvo::CAnyValue(joined));
        return;
    }
    std::string text;
    // Returns before the list is cleared, so a missing or empty attribute keeps the present tags.
    // Text holding only commas and blanks does get past this and leaves the list empty.
    if (!ReadAttributeText(archive, name, text) || text.empty()) {
        return;
    }
    tags.clear();
    std::stringstream pieces(text);
    std::string piece;
    while (std::getline(pieces, piece, ',')) {
        const std::string tag = TrimTag(piece);
        // Empty pieces and repeats are dropped: "b, a,,b" ends as a, b after the sort.
        if (!tag.empty() && std::find(tags.begin(), tags.end(), tag) == tags.end()) {
            tags.push_back(tag);
        }
    }
    std::sort(tags.begin(), tags.end());
}

void XmlAngleDegrees(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    auto& angle = MemberAs<float>(member);
    float degrees = angle * kDegreesPerRadian;
    XmlPlainMember(archive, degrees, name);
    // The angle is set only when the attribute exists; otherwise converting to degrees and back
    // could shift an untouched value by rounding. An attribute of 90 is stored as about 1.5708.
    if (archive->IsReading()) {
        kuvo::CXmlNode* node = archive->GetNode();
        if (node && node->HasAttribute(name)) {
            angle = degrees * kRadiansPerDegree;
        }
    }
}

void XmlEdgePixelColors(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& /*name*/)
{
    // The position of a name is the index of its colour, so reordering this list would assign
    // colours to other edge pixels. An entry is needed for every index, since a missing one would
    // be null and cannot become a string.
    static const char* const kNames[CellGraphics::kEdgePixelCount] = {
        "pixel_lonely",       "pixel_top_left", "pixel_top",         "pixel_top_right", "pixel_right",
        "pixel_bottom_right", "pixel_bottom",   "pixel_bottom_left", "pixel_left",      "pixel_all_around"};
    auto& colors = MemberAs<std::vector<unsigned int>>(member);
    // Colours already present are kept and new places start at 0, so each index below can be
    // addressed even when its attribute is absent.
    colors.resize(CellGraphics::kEdgePixelCount, 0u);
    for (int i = 0; i < CellGraphics::kEdgePixelCount; ++i) {
        XmlColor(archive, VoidPtr(&colors[i]), kNames[i]);
    }
}

void XmlEdges(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& /*name*/)
{
    auto& edges = MemberAs<std::vector<EdgeGraphics>>(member);
    if (archive->IsWriting()) {
        // An empty list writes no element, and reading a node without one empties the list, so the
        // two modes agree.
        if (!edges.empty()) {
            XmlWithChild(archive, "Edge",
                         [&](kuvo::CXmlArchive* child) { WriteRecordList(child, edges, "EdgeGraphics"); });
        }
        return;
    }
    edges.clear();
    kuvo::CXmlNode* node = archive->GetNode();
    for (int i = 0; i < node->GetChildCount(); ++i) {
        kuvo::CXmlNode* child = node->GetChild(i);
        if (child->GetName() != "Edge") {
            continue;
        }
        // Only the last Edge element counts.
        edges.clear();
        kuvo::CXmlArchive child_archive(child, kuvo::CXmlArchive::kRead);
        child_archive.SetFileName(archive->GetFileName());
        ReadRecordList(&child_archive, edges, "EdgeGraphics");
    }
}

void XmlEdgeImages(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& /*name*/)
{
    auto& images = MemberAs<std::vector<EdgeGraphicsImage>>(member);
    if (archive->IsWriting()) {
        XmlWithChild(archive, "Images",
                     [&](kuvo::CXmlArchive* child) { WriteRecordList(child, images, "Image"); });
        return;
    }
    // The list is cleared inside the handler, which runs only when "Images" exists: without the
    // element the present images stay, unlike the edges above. Writing produces the element even
    // for an empty list.
    XmlWithChild(archive, "Images", [&](kuvo::CXmlArchive* child) {
        images.clear();
        ReadRecordList(child, images, "Image");
    });
}

void XmlExplosion(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& /*name*/)
{
    // The member is taken as a reference to the pointer itself, so that reading can create, keep
    // or delete the record it owns.
    XmlOwnedChild(archive, MemberAs<ConfigExplosion*>(member), "ExplosionConfig");
}

void XmlParticleEffect(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& /*name*/)
{
    XmlOwnedChild(archive, MemberAs<CosmeticParticleConfig*>(member), "ParticleEffect");
}

std::string GetAudioMaterialName(int group)
{
    CollisionEventTable& table = GetMaterialRelations();
    // Requested here as well as in the reverse lookup, so neither direction depends on the other
    // having run first.
    table.LoadFile(kMaterialRelationsFile);
    return table.GetGroupName(group);
}

int LoadMaterialAudioRelations(const std::string& name)
{
    if (name.empty()) {
        return 0;
    }
    CollisionEventTable& table = GetMaterialRelations();
    table.LoadFile(kMaterialRelationsFile);
    // Starts at 1 because 0 is the result for no group. The comparison is exact, and the first
    // group with the name wins.
    for (int group = 1; group < table.GetGroupCount(); ++group) {
        if (table.GetGroupName(group) == name) {
            return group;
        }
    }
    logger_error << "Invalid physics audio material group '" << name << "'\n";
    return 0;
}

} // namespace grid
