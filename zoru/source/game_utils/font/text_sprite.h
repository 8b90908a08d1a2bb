#pragma once
// as::TextSprite: a sprite that draws one text with a bitmap font, either on one line or broken into
// lines inside a box with one of four alignments. The text is laid out again whenever it, the
// alignment or the box changes; drawing only reads the laid-out rectangles, one quad per glyph
// through the sprite's DrawRect (so rotation, scale, colour, blend mode and shader apply).
//
//     as::TextSprite* label = as::LoadTextSprite("data/fonts/font_small.xml");
//     label->SetAlign(0);
//     label->SetTextBox(0, 0, 200, 100);
//     label->SetText("Hello");

#include "game_utils/actionscript/sprite.h"

#include <string>
#include <vector>

class CFont;
class IFontAlign;

namespace as {

class TextSprite : public Sprite
{
public:
    Vec2 GetSize() override;
    Vec2 GetTextureSize() override { return Vec2(text_width, text_height); }
    // Draws every glyph (no zero-scale test: a negative or zero scale simply places no glyph), then the
    // children.
    void Draw(zoru::IGraphics* graphics, int pass_through, RenderState& state) override;

    // Ignored without a font or when the text is unchanged; bytes are character codes.
    virtual void SetText(const std::string& new_text);
    // As SetText, but the text is decoded as UTF-8 into code points.
    virtual void SetTextUTF8(const std::string& new_text);
    virtual std::string GetText() { return text; }

    // 0 left, 1 right, 2 centre, 3 justify; any other value removes the alignment (one line).
    void SetAlign(int type);
    // Only w and h take part in the layout; a negative w means no box.
    void SetTextBox(float x, float y, float w, float h);
    // Not owned; takes the font's texture from the texture cache. No relayout.
    void SetFont(CFont* new_font);
    CFont* GetFont() const { return font; }
    void Relayout();
    // The glyphs' box (min x, min y, max x, max y) with the origin included, scaled.
    RectF GetTextBounds();

    const std::vector<RectF>& GetSourceRects() const { return source_rects; }
    const std::vector<RectF>& GetDestRects() const { return dest_rects; }

    CFont* font = nullptr; // not owned (font cache)
    IFontAlign* align = nullptr;
    bool unused_flag = false;
    int unused_int = -1;
    float text_width = 0.0f;
    float text_height = 0.0f;
    std::string text;
    bool utf8 = false;
    std::vector<int> code_points;
    std::vector<RectF> source_rects;
    std::vector<RectF> dest_rects;
    RectF text_box{0.0f, 0.0f, -1.0f, -1.0f};
};

} // namespace as
