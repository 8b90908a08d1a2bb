/*
 * Turns a text into character codes, lays them out as glyph rectangles and draws these as quads.
 * The setters store their value and call Relayout, which fills source_rects, dest_rects and the
 * unscaled text size; Draw and GetTextBounds then work from these cached results. A font has to be
 * set before the text, because the text setters do nothing without one.
 */
#include "game_utils/font/text_sprite.h"

#include "game_utils/font/font.h"
#include "game_utils/font/font_align.h"
#include "game_utils/font/utf8.h"
#include "zoru/texture_cache.h"

#include <algorithm>

namespace as {

Vec2 TextSprite::GetSize()
{
    return Vec2(text_width * xform.scale.x, text_height * xform.scale.y);
}

void TextSprite::SetText(const std::string& new_text)
{
    if (font == nullptr || new_text == text) {
        return;
    }
    text = new_text;
    utf8 = false;
    code_points.clear();
    // Codes are signed to match the font's keys: byte 0xE9 becomes -23, not 233.
    for (char byte : text) {
        code_points.push_back(CharCode(byte));
    }
    Relayout();
}

void TextSprite::SetTextUTF8(const std::string& new_text)
{
    if (font == nullptr || new_text == text) {
        return;
    }
    text = new_text;
    utf8 = true;
    code_points.clear();
    // next is at least one past position, so the loop ends on malformed input too; a sequence cut
    // off by the end of the text may put it beyond size(), which the < test covers.
    for (std::size_t position = 0; position < text.size();) {
        const Utf8Decoded decoded = DecodeUTF8(text, position);
        code_points.push_back(decoded.code_point);
        position = decoded.next;
    }
    Relayout();
}

void TextSprite::SetAlign(int type)
{
    if (align != nullptr && align->GetType() == type) {
        return;
    }
    // An unknown type gives null here, and Relayout then falls back to one line.
    align = GetFontAlign(type);
    Relayout();
}

void TextSprite::SetTextBox(float x, float y, float w, float h)
{
    if (text_box.x == x && text_box.y == y && text_box.w == w && text_box.h == h) {
        return;
    }
    text_box = RectF{x, y, w, h};
    Relayout();
}

void TextSprite::SetFont(CFont* new_font)
{
    if (new_font == font) {
        return;
    }
    // The rectangles still belong to the earlier font after this; call Relayout to lay the current
    // text out with the new one. A null font, or one without a texture name, leaves the sprite's
    // texture as it was.
    font = new_font;
    if (font != nullptr && !font->texture.empty()) {
        texture = zoru::FindImageTexture(font->texture);
    }
}

void TextSprite::Relayout()
{
    if (font == nullptr) {
        return;
    }
    // The cast of a null align is null as well, so a missing alignment and a negative box width
    // both lead to the one-line layout below.
    auto* box_align = dynamic_cast<IFontAlignImpl*>(align);
    if (box_align != nullptr && text_box.w >= 0.0f) {
        // UTF-8 text is broken into lines like bytes, one glyph per code point.
        box_align->LayoutCodes(code_points, RectF{0.0f, 0.0f, text_box.w, text_box.h}, font, source_rects,
                               dest_rects);
        // Boxed text reports the size of the box, however little of it the glyphs fill.
        text_width = text_box.w;
        text_height = text_box.h;
        return;
    }
    source_rects.clear();
    dest_rects.clear();
    float pen = 0.0f;
    for (int code : code_points) {
        const CharQuad* quad = font->GetCharQuad(code);
        if (quad == nullptr) {
            // Codes without a glyph add no entry here, so on one line the rectangle indices need
            // not match code_points, unlike in the boxed layout.
            continue;
        }
        source_rects.push_back(RectF{quad->rect_x, quad->rect_y, quad->rect_w, quad->rect_h});
        dest_rects.push_back(
            RectF{quad->offset_x + pen, quad->offset_y + font->GetTopOffset(), quad->rect_w, quad->rect_h});
        pen += font->CharSpace + quad->width;
    }
    bool any = false;
    float min_x = 0.0f;
    float min_y = 0.0f;
    float max_x = 0.0f;
    float max_y = 0.0f;
    for (const RectF& r : dest_rects) {
        if (r.w < 0.0f || r.h < 0.0f) {
            continue;
        }
        // The first rectangle sets the limits, so the origin does not count: glyphs spanning x 2
        // to 18 give a width of 16. GetTextBounds starts from 0 instead and would reach back to
        // the origin.
        min_x = any ? std::min(min_x, r.x) : r.x;
        min_y = any ? std::min(min_y, r.y) : r.y;
        max_x = any ? std::max(max_x, r.x + r.w) : r.x + r.w;
        max_y = any ? std::max(max_y, r.y + r.h) : r.y + r.h;
        any = true;
    }
    if (any) {
        text_width = max_x - min_x;
        text_height = max_y - min_y;
    }
}

RectF TextSprite::GetTextBounds()
{
    float min_x = 0.0f;
    float min_y = 0.0f;
    float max_x = 0.0f;
    float max_y = 0.0f;
    for (const RectF& r : dest_rects) {
        if (r.w < 0.0f || r.h < 0.0f) {
            continue;
        }
        min_x = std::min(min_x, r.x);
        min_y = std::min(min_y, r.y);
        max_x = std::max(max_x, r.x + r.w);
        max_y = std::max(max_y, r.y + r.h);
    }
    return RectF{min_x * xform.scale.x, min_y * xform.scale.y, max_x * xform.scale.x, max_y * xform.scale.y};
}

void TextSprite::Draw(zoru::IGraphics* graphics, int pass_through, RenderState& state)
{
    CountSpriteReachedByDraw();
    if (!visible) {
        return;
    }
    const Vec2 saved_position = xform.position;
    const Vec2 saved_offset = centre_offset;
    const Vec2 scale = xform.scale;
    const Vec2 turned = kuvo::math::MulMatrixVector(xform.rotation, centre_offset);
    // The centre offset is worked into base once and then set to zero for the glyph loop.
    // Unrotated, with position (100, 50), scale 2 and centre_offset (10, 5), base is (80, 40), and
    // a glyph laid out at x 8 is drawn at x 96.
    const Vec2 base(saved_position.x - scale.x * turned.x, saved_position.y - scale.y * turned.y);
    centre_offset = Vec2(0.0f, 0.0f);
    const std::size_t count = std::min(source_rects.size(), dest_rects.size());
    for (std::size_t i = 0; i < count; ++i) {
        const RectF& dest = dest_rects[i];
        // Under a positive scale this drops the (0, 0, -1, -1) entries of codes that placed no
        // glyph.
        if (scale.x * dest.w <= 0.0f || scale.y * dest.h <= 0.0f) {
            continue;
        }
        const Vec2 g = kuvo::math::MulMatrixVector(xform.rotation, Vec2(scale.x * dest.x, scale.y * dest.y));
        xform.position = base + g;
        DrawRect(source_rects[i], graphics, pass_through, state);
    }
    // Position and offset were only borrowed for the glyphs and must be back before the children
    // are drawn.
    xform.position = saved_position;
    centre_offset = saved_offset;
    DrawChildren(graphics, pass_through, state);
}

} // namespace as
