/*
 * Breaks a run of character codes into lines and fills two parallel lists of rectangles, one in
 * the font's texture and one where the glyph lands. Layout turns bytes into codes for LayoutCodes,
 * which asks FindLineEnd for one line at a time, lets the concrete alignment pick the pen's start
 * through GetLineStartX, and then places the glyphs. Words are measured with the same advance,
 * width + CharSpace, that the placing loop uses, so the two must change together.
 */
#include "game_utils/font/font_align.h"

#include "game_utils/font/font.h"

#include <algorithm>
#include <cmath>

namespace {

float CodesWidth(CFont* font, const std::vector<int>& codes, std::size_t from, std::size_t to)
{
    float total = 0.0f;
    for (std::size_t i = from; i < to; ++i) {
        if (const CharQuad* quad = font->GetCharQuad(codes[i])) {
            total += quad->width + font->CharSpace;
        }
    }
    return total;
}

std::size_t FindCode(const std::vector<int>& codes, std::size_t from, bool space_too)
{
    // Without a match the result is codes.size(), so the end of the text closes a word or a line
    // like a found code.
    for (std::size_t i = from; i < codes.size(); ++i) {
        if (codes[i] == '\n' || (space_too && codes[i] == ' ')) {
            return i;
        }
    }
    return codes.size();
}

} // namespace

std::size_t IFontAlignImpl::FindLineEnd(CFont* font, const std::vector<int>& codes, const RectF& box,
                                        std::size_t start, float& line_width) const
{
    line_width = 0.0f;
    const std::size_t length = codes.size();
    const std::size_t limit = FindCode(codes, start, false);
    const CharQuad* space = font->GetCharQuad(' ');
    float w = 0.0f;
    bool taken = false;
    std::size_t pos = start;
    std::size_t result = length;
    while (true) {
        const std::size_t b = FindCode(codes, pos, true);
        const float word = CodesWidth(font, codes, pos, b);
        // A word that would exactly fill the box already wraps. With box.w 100, words of 40 and a
        // space of 10, w goes 40, 50, 90, 100; the third word gives 140, so the line ends before
        // it with width 100 - 10 = 90. The taken flag keeps a too long first word from giving an
        // empty line.
        if (w + word >= box.w && taken) {
            result = pos;
            break;
        }
        taken = true;
        w += word;
        if (b < length && codes[b] == ' ' && space != nullptr) {
            w += space->width;
        }
        pos = b + 1;
        if (pos >= limit) {
            result = std::min(pos, length);
            break;
        }
    }
    if (space != nullptr) {
        line_width = w - space->width;
    }
    return result;
}

void IFontAlignImpl::Layout(const std::string& text, const RectF& box, CFont* font,
                            std::vector<RectF>& source_rects, std::vector<RectF>& dest_rects)
{
    std::vector<int> codes;
    codes.reserve(text.size());
    for (char byte : text) {
        codes.push_back(CharCode(byte));
    }
    LayoutCodes(codes, box, font, source_rects, dest_rects);
}

void IFontAlignImpl::LayoutCodes(const std::vector<int>& codes, const RectF& box, CFont* font,
                                 std::vector<RectF>& source_rects, std::vector<RectF>& dest_rects) const
{
    const RectF empty{0.0f, 0.0f, -1.0f, -1.0f};
    // Filling both lists first keeps index i tied to codes[i], even for codes that are skipped
    // below.
    source_rects.assign(codes.size(), empty);
    dest_rects.assign(codes.size(), empty);
    float y = box.y;
    std::size_t start = 0;
    while (start < codes.size()) {
        float line_width = 0.0f;
        const std::size_t end = FindLineEnd(font, codes, box, start, line_width);
        float x = GetLineStartX(box, line_width);
        for (std::size_t i = start; i < end; ++i) {
            const CharQuad* quad = font->GetCharQuad(codes[i]);
            if (quad == nullptr || IsNewLine(codes[i])) {
                continue;
            }
            // The pen does not move on a skip, so once it is outside the box the rest of the line
            // stays empty.
            if (x < box.x || x >= box.x + box.w || y < box.y || y >= box.y + box.h) {
                continue;
            }
            RectF source{quad->rect_x, quad->rect_y, quad->rect_w, quad->rect_h};
            // Only the drawn position is rounded down; x keeps its fraction, so an advance of 7.5
            // gives 0, 7, 15 without adding up errors.
            const float dx = std::floor(quad->offset_x + x);
            const float dy = std::floor(quad->offset_y + y + font->GetTopOffset());
            float w = quad->rect_w;
            float h = quad->rect_h;
            // Source and destination shrink together, so a cut glyph is cropped and not squeezed:
            // right edge 100, dx 95 and width 8 leave 5 in both.
            if (dx + w > box.x + box.w) {
                w = box.x + box.w - dx;
                source.w = w;
            }
            if (dy + h > box.y + box.h) {
                h = box.y + box.h - dy;
                source.h = h;
            }
            source_rects[i] = source;
            dest_rects[i] = RectF{dx, dy, w, h};
            x += quad->width + font->CharSpace;
        }
        y += font->LineHeight;
        start = end > start ? end : start + 1;
    }
}

IFontAlign* GetFontAlign(int type)
{
    // Built on first use and kept until the program ends; callers must not delete them.
    static CFontAlignLeft left;
    static CFontAlignRight right;
    static CFontAlignCenter center;
    static CFontAlignJustify justify;
    switch (type) {
    case 0:
        return &left;
    case 1:
        return &right;
    case 2:
        return &center;
    case 3:
        return &justify;
    default:
        return nullptr;
    }
}
