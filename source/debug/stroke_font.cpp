#include "debug/stroke_font.h"

#include <algorithm>
#include <array>

namespace {

// A glyph is strokes separated by blanks; a stroke is its points as digit pairs "xy" on a coarse grid:
// x 0..4 steps 3 design units, y 0..9 gives 3 (y − 2) (2 the baseline, 9 the capitals' top, 7 the
// small letters' height, 0 the bottom of descenders). Glyphs are proportional: each is drawn from its
// own leftmost column, 3 units after the pen, and is as wide as its strokes with 3 units on either
// side, so a glyph spanning the whole grid ("A", "M") takes 18 units and a single column ("i", "!") 6.
constexpr std::array<const char*, 95> kStrokeGlyphs = {
    "",                           // space
    "2924 2223",                  // !
    "1918 3938",                  // "
    "1218 3238 0444 0646",        // #
    "49190807163645433202 2921",  // $
    "4902 0919180809 3343423233", // %
    "420708192938370403123245",   // &
    "2928",                       // '
    "39282332",                   // (
    "19282312",                   // )
    "2428 0547 0745",             // *
    "2327 0545",                  // +
    "222110",                     // ,
    "0545",                       // -
    "2223",                       // .
    "4902",                       // /
    "0949420209 0249",            // 0
    "182922 1232",                // 1
    "094946060242",               // 2
    "09494202 1646",              // 3
    "090646 3932",                // 4
    "490906464202",               // 5
    "490902424606",               // 6
    "094922",                     // 7
    "0949420209 0646",            // 8
    "460609494202",               // 9
    "2223 2627",                  // :
    "222110 2627",                // ;
    "480542",                     // <
    "0444 0646",                  // =
    "084502",                     // >
    "0819394847362624 2322",      // ?
    "43030819394845 4525243435",  // @
    "022942 1535",                // A
    "02093948473606 3645433202",  // B
    "49090242",                   // C
    "02092948432202",             // D
    "49090242 0636",              // E
    "490902 0636",                // F
    "490902424525",               // G
    "0902 4942 0646",             // H
    "1939 2922 1232",             // I
    "4943321203",                 // J
    "0902 490542",                // K
    "090242",                     // L
    "0209254942",                 // M
    "02094249",                   // N
    "193948433212030819",         // O
    "02093948473606",             // P
    "193948433212030819 3442",    // Q
    "02093948473606 3642",        // R
    "49190807163645433202",       // S
    "0949 2922",                  // T
    "090312324349",               // U
    "092249",                     // V
    "0912253249",                 // W
    "0942 4902",                  // X
    "0925 4925 2522",             // Y
    "09490242",                   // Z
    "3929 2922 2232",             // [
    "0942",                       // backslash
    "1929 2922 2212",             // ]
    "062946",                     // ^
    "0141",                       // _
    "1928",                       // `
    "17374642 451504031242",      // a
    "0902 073746433202",          // b
    "47070242",                   // c
    "4942 471706031242",          // d
    "054546371706031242",         // e
    "49392822 0737",              // f
    "440407474000",               // g
    "0902 07374642",              // h
    "2722 2829",                  // i
    "37312010 3839",              // j
    "0902 470442",                // k
    "1929233242",                 // l
    "0207 07172622 26374642",     // m
    "0207 0617374642",            // n
    "173746433212030617",         // o
    "0700 073746433202",          // p
    "4740 471706031242",          // q
    "0702 05173746",              // r
    "471706153544433202",         // s
    "29233242 0737",              // t
    "0703123243 4742",            // u
    "072247",                     // v
    "0712253247",                 // w
    "0742 4702",                  // x
    "07031242 47413000",          // y
    "07470242",                   // z
    "39282615242332",             // {
    "2921",                       // |
    "19282635242312",             // }
    "0617253647",                 // ~
};

constexpr float kStrokeDesignHeight = 24.0f;
constexpr float kStrokeColumnUnits = 3.0f;   // design units per grid column
constexpr float kStrokeSideBearing = 3.0f;   // design units left and right of the strokes
constexpr float kStrokeSpaceAdvance = 12.0f; // design units of a space: two thirds of a capital

bool StrokeFontHasGlyph(int character)
{
    return character >= 32 && character <= 126;
}

const char* StrokeGlyph(int character)
{
    return kStrokeGlyphs[static_cast<size_t>(character - 32)];
}

// The grid columns the glyph's strokes span; false for a glyph without strokes.
bool StrokeGlyphColumns(const char* glyph, int& first, int& last)
{
    first = 9;
    last = -1;
    for (const char* c = glyph; *c; ++c) {
        if (*c == ' ') {
            continue;
        }
        if (!c[1]) {
            break;
        }
        first = std::min(first, c[0] - '0');
        last = std::max(last, c[0] - '0');
        ++c;
    }
    return last >= 0;
}

} // namespace

float StrokeGlyphAdvance(int character)
{
    if (!StrokeFontHasGlyph(character)) {
        return 0.0f;
    }
    int first = 0;
    int last = 0;
    if (!StrokeGlyphColumns(StrokeGlyph(character), first, last)) {
        return kStrokeSpaceAdvance;
    }
    return kStrokeColumnUnits * static_cast<float>(last - first) + 2.0f * kStrokeSideBearing;
}

float WalkStrokeText(const std::string& text, const kuvo::math::CVector2<float>& position, float size,
                     const std::function<void(const kuvo::math::CVector2<float>&,
                                              const kuvo::math::CVector2<float>&)>& segment)
{
    using Vec = kuvo::math::CVector2<float>;
    const float scale = size / kStrokeDesignHeight;
    float pen_x = position.x;
    float width = 0.0f;
    for (const char byte : text) {
        const int character = static_cast<unsigned char>(byte);
        if (!StrokeFontHasGlyph(character)) {
            continue;
        }
        const char* glyph = StrokeGlyph(character);
        int first = 0;
        int last = 0;
        StrokeGlyphColumns(glyph, first, last);
        bool pen_down = false;
        Vec previous;
        for (const char* c = glyph; *c; ++c) {
            if (*c == ' ') {
                pen_down = false;
                continue;
            }
            if (!c[1]) {
                break;
            }
            const float x = kStrokeSideBearing + kStrokeColumnUnits * static_cast<float>(c[0] - '0' - first);
            const float y = 3.0f * static_cast<float>(c[1] - '2');
            const Vec point(pen_x + x * scale, position.y + (kStrokeDesignHeight - y) * scale);
            if (pen_down) {
                segment(previous, point);
            }
            previous = point;
            pen_down = true;
            ++c;
        }
        const float advance = StrokeGlyphAdvance(character) * scale;
        pen_x += advance;
        width += advance;
    }
    return width;
}
