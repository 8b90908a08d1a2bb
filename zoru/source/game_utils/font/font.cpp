/*
 * Holds a font's glyphs in a map from character code to CharQuad, measures text with them and
 * reads or writes the font as XML or as a binary stream. Both readers clear the font first and
 * then store glyphs through SetChar, the one place that replaces a quad and updates mTopOffset.
 * The font owns the quads, so pointers handed out by GetCharQuad end with Clear or with the
 * replacement of that glyph.
 */
#include "game_utils/font/font.h"

#include "utils/logger/logger.h"

namespace {

// id + seven floats.
constexpr int kBinaryCharBytes = 4 + 7 * 4;

} // namespace

void CharQuad::Serialize(as::XmlRecordArchive& archive)
{
    archive.Field("id", id);
    archive.Field("rect_x", rect_x);
    archive.Field("rect_y", rect_y);
    archive.Field("rect_w", rect_w);
    archive.Field("rect_h", rect_h);
    archive.Field("offset_x", offset_x);
    archive.Field("offset_y", offset_y);
    archive.Field("width", width);
}

// Carries only a code and a rectangle; SetLegacyChar fills in the rest of the glyph.
void LegacyChar::Serialize(as::XmlRecordArchive& archive)
{
    archive.Field("id", id);
    archive.Field("rect_x", rect_x);
    archive.Field("rect_y", rect_y);
    archive.Field("rect_w", rect_w);
    archive.Field("rect_h", rect_h);
}

CFont::~CFont()
{
    Clear();
}

// Counts bytes, not lines or words, and adds CharSpace after the last glyph too: widths 10 and 12
// with CharSpace 1 give 24. A byte without a glyph counts as '?' if the font has one.
float CFont::GetWidth(const std::string& text)
{
    float total = 0.0f;
    for (char byte : text) {
        if (const CharQuad* quad = GetCharQuad(CharCode(byte))) {
            total += quad->width + CharSpace;
        }
    }
    return total;
}

CharQuad* CFont::GetCharQuad(int code)
{
    const auto found = mChars.find(code);
    if (found != mChars.end()) {
        return found->second;
    }
    // Line feed and carriage return are not replaced by '?', so they add no width. The test
    // follows the lookup, so a font that defines glyphs for them still uses those.
    if (code == 10 || code == 13) {
        return nullptr;
    }
    const auto question = mChars.find('?');
    return question != mChars.end() ? question->second : nullptr;
}

RectF CFont::GetCharRect(int code)
{
    const CharQuad* quad = GetCharQuad(code);
    if (quad == nullptr) {
        return RectF{};
    }
    return RectF{quad->rect_x, quad->rect_y, quad->rect_w, quad->rect_h};
}

std::vector<RectF> CFont::GetCharRects(const std::string& text)
{
    std::vector<RectF> rects;
    rects.reserve(text.size());
    for (char byte : text) {
        // A byte without a glyph still adds a default rectangle, so rects[i] always belongs to
        // text[i].
        rects.push_back(GetCharRect(CharCode(byte)));
    }
    return rects;
}

void CFont::Clear()
{
    for (auto& entry : mChars) {
        delete entry.second;
    }
    mChars.clear();
    texture.clear();
    LineHeight = 0.0f;
    CharSpace = 0.0f;
    WordSpace = 0.0f;
}

// Takes ownership of the quad and deletes the one stored before, so when a file repeats a code the
// last glyph wins.
void CFont::SetChar(int code, CharQuad* quad)
{
    CharQuad*& slot = mChars[code];
    // SetLegacyChar passes back the quad that is already stored; without this test it would be
    // deleted and then kept.
    if (slot != quad) {
        delete slot;
    }
    slot = quad;
    // Keeps the largest upward offset: at 8, a quad with offset_y -12 raises it to 12 and one with
    // -5 changes nothing.
    if (quad != nullptr && -quad->offset_y > mTopOffset) {
        mTopOffset = -quad->offset_y;
    }
}

void CFont::SetLegacyChar(int code, const LegacyChar& legacy)
{
    const auto found = mChars.find(code);
    CharQuad* quad = found != mChars.end() ? found->second : nullptr;
    // A new glyph advances by the width of its rectangle. One that is already there, say from a
    // "QuadChar" element earlier in the file, keeps its width and offsets and only gets the new
    // rectangle.
    if (quad == nullptr) {
        quad = new CharQuad();
        quad->width = legacy.rect_w;
        quad->id = code;
    }
    quad->rect_x = legacy.rect_x;
    quad->rect_y = legacy.rect_y;
    quad->rect_w = legacy.rect_w;
    quad->rect_h = legacy.rect_h;
    SetChar(code, quad);
}

void CFont::Serialize(as::XmlRecordArchive& archive)
{
    kuvo::CXmlNode* node = archive.GetNode();
    if (archive.IsWriting()) {
        node->AddChild(as::XmlCreateNode(texture, "Texture"));
        node->AddChild(as::XmlCreateNode(LineHeight, "LineHeight"));
        node->AddChild(as::XmlCreateNode(CharSpace, "CharSpace"));
        node->AddChild(as::XmlCreateNode(WordSpace, "WordSpace"));
        // The colours are attributes of the font element itself, while the four values above are
        // child elements.
        archive.Field("color_r", color_r);
        archive.Field("color_g", color_g);
        archive.Field("color_b", color_b);
        archive.Field("color_a", color_a);
        for (auto& entry : mChars) {
            if (entry.second == nullptr) {
                continue;
            }
            kuvo::CXmlNode* child = kuvo::CXmlNode::CreateNewNode();
            child->SetName("QuadChar");
            child->AddAttribute("id", kuvo::CAnyValue(entry.first));
            as::XmlRecordArchive quad_archive(child, as::XmlRecordArchive::kWrite);
            entry.second->Serialize(quad_archive);
            node->AddChild(child);
        }
        return;
    }
    if (!archive.IsReading()) {
        return;
    }
    Clear();
    as::ReadXmlNodeInto(as::FindChildElement(node, "Texture"), texture);
    as::ReadXmlNodeInto(as::FindChildElement(node, "LineHeight"), LineHeight);
    as::ReadXmlNodeInto(as::FindChildElement(node, "CharSpace"), CharSpace);
    as::ReadXmlNodeInto(as::FindChildElement(node, "WordSpace"), WordSpace);
    archive.Field("color_r", color_r);
    archive.Field("color_g", color_g);
    archive.Field("color_b", color_b);
    archive.Field("color_a", color_a);
    // Goes through all children, so glyph elements may stand in any order among the others, and
    // elements of other names are skipped.
    for (int i = 0; i < node->GetChildCount(); ++i) {
        const kuvo::CXmlNode* child = node->GetChild(i);
        const std::string name = child->GetName();
        if (name == "Char") {
            LegacyChar legacy;
            as::ReadXmlNodeInto(child, legacy);
            SetLegacyChar(legacy.id, legacy);
        } else if (name == "QuadChar") {
            auto* quad = new CharQuad();
            as::ReadXmlNodeInto(child, *quad);
            SetChar(quad->id, quad);
        }
    }
}

// The order of the IO calls is the file format. Saving and loading list the glyph fields
// separately, so a change to one list has to be made in the other.
void CFont::SerializeBinary(as::BinaryStream& stream)
{
    if (stream.IsLoading()) {
        Clear();
    }
    int version = 1;
    stream.IO(version);
    stream.IO(texture);
    stream.IO(LineHeight);
    stream.IO(CharSpace);
    stream.IO(WordSpace);
    // When loading, the next call overwrites this with the count from the stream.
    int count = static_cast<int>(mChars.size());
    stream.IO(count);
    if (stream.IsSaving()) {
        for (auto& entry : mChars) {
            int id = entry.first;
            // The count already written includes empty slots, so each is saved as a default quad;
            // skipping it would leave fewer glyphs than the count promises.
            CharQuad quad = entry.second != nullptr ? *entry.second : CharQuad{};
            stream.IO(id);
            stream.IO(quad.rect_x);
            stream.IO(quad.rect_y);
            stream.IO(quad.rect_w);
            stream.IO(quad.rect_h);
            stream.IO(quad.offset_x);
            stream.IO(quad.offset_y);
            stream.IO(quad.width);
        }
        return;
    }
    // Each glyph takes 32 bytes, so a count of 100 needs 3200. A count the stream cannot hold ends
    // the load here, with the header values read and no glyphs.
    if (!stream.CanHold(count, kBinaryCharBytes)) {
        return;
    }
    for (int i = 0; i < count && !stream.HasFailed(); ++i) {
        auto* quad = new CharQuad();
        stream.IO(quad->id);
        stream.IO(quad->rect_x);
        stream.IO(quad->rect_y);
        stream.IO(quad->rect_w);
        stream.IO(quad->rect_h);
        stream.IO(quad->offset_x);
        stream.IO(quad->offset_y);
        stream.IO(quad->width);
        SetChar(quad->id, quad);
    }
}
