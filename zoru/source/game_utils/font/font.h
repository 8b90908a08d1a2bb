#pragma once
// CFont: a bitmap font: per-character rectangles in one texture, the offset each glyph is drawn at
// and the pen's advance, plus line height, spacing and a colour. Read from a font file in XML (root
// "FontData") or in the big-endian binary form; loaded once per file and shared by text sprites
// (sprite_loader.h).
//
// Text bytes are looked up as signed 8-bit codes: bytes 128-255 are the codes -128 to -1.

#include "game_utils/actionscript/binary_stream.h"
#include "game_utils/actionscript/record_xml.h"
#include "game_utils/actionscript/render_state.h"

#include <map>
#include <string>
#include <vector>

struct CharQuad
{
    float rect_x = 0.0f;
    float rect_y = 0.0f;
    float rect_w = 0.0f;
    float rect_h = 0.0f;
    float offset_x = 0.0f;
    float offset_y = 0.0f;
    float width = 0.0f;
    int id = 0;

    // The attributes of a "QuadChar" element ("id" is read here, written by the font).
    void Serialize(as::XmlRecordArchive& archive);
};

// The older character element "Char": a rectangle only.
struct LegacyChar
{
    int id = 0;
    float rect_x = 0.0f;
    float rect_y = 0.0f;
    float rect_w = 0.0f;
    float rect_h = 0.0f;

    void Serialize(as::XmlRecordArchive& archive);
};

class CFont
{
public:
    CFont() = default;
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;
    virtual ~CFont();

    // The sum of width + CharSpace over the bytes that have a glyph.
    virtual float GetWidth(const std::string& text);

    // The code's glyph; without one: null for 10 and 13, else the glyph of '?' (or null).
    CharQuad* GetCharQuad(int code);
    // The glyph's texture rectangle, or (0, 0, 0, 0).
    RectF GetCharRect(int code);
    std::vector<RectF> GetCharRects(const std::string& text);

    // Deletes every glyph and empties the texture name and the metrics; colour and top offset stay.
    void Clear();
    // Stores the quad (owned) as the code's glyph, replacing an earlier one; raises the top offset to
    // -offset_y when that is larger.
    void SetChar(int code, CharQuad* quad);
    // Copies the rectangle into the code's glyph, or makes a glyph of it (offsets 0, width rect_w).
    void SetLegacyChar(int code, const LegacyChar& legacy);

    // The XML form (element "FontData").
    void Serialize(as::XmlRecordArchive& archive);
    // The binary form; the colour is not part of it.
    void SerializeBinary(as::BinaryStream& stream);

    const std::map<int, CharQuad*>& GetChars() const { return mChars; }
    float GetTopOffset() const { return mTopOffset; }

    float LineHeight = 0.0f;
    float CharSpace = 0.0f;
    float WordSpace = 0.0f;
    float color_r = 0.0f;
    float color_g = 0.0f;
    float color_b = 0.0f;
    float color_a = 1.0f;
    // The texture's file name.
    std::string texture;
    std::string unused;

private:
    std::map<int, CharQuad*> mChars; // owned
    float mTopOffset = 0.0f;
};

// A byte of text as the font's character code.
inline int CharCode(char byte)
{
    return static_cast<signed char>(byte);
}
