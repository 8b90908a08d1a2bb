/*
 * Measures and wraps GUI text by way of a cache of laid-out sprites. MeasureText settles the font
 * name, looks up the entry for that font and text, and builds its sprite on first use through the
 * installed factory or the default loader. WrapText translates and splits a text, measures each
 * line this way and cuts the wide ones with the font of the cached sprite. The cache and the
 * factory are single objects shared by all contexts. A factory must be installed before the texts
 * it should serve are measured, since existing entries keep their sprites.
 */
#include "ui/imgui_text.h"

#include "game_utils/actionscript/sprite_loader.h"
#include "game_utils/font/font_align.h"
#include "game_utils/font/utf8.h"
#include "ui/imgui_context.h"
#include "zoru/graphics_types.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kGeneratedFontFolder = "data/fonts/generated/";
constexpr int kGeneratedSizes[] = {12, 16, 20, 24, 28, 32, 36, 40, 44, 48};

// A local static is built on first use, so the factory can be set during the start-up of other
// statics.
ImGuiTextSpriteFactory& Factory()
{
    static ImGuiTextSpriteFactory factory;
    return factory;
}

std::unique_ptr<as::TextSprite> MakeTextSprite(const std::string& font)
{
    // An empty std::function tests false, so setting an empty factory brings the default loader
    // back.
    if (Factory()) {
        return Factory()(font);
    }
    return std::unique_ptr<as::TextSprite>(as::LoadTextSprite(font));
}

// The character codes of a line as its text sprite reads them, each with the byte it starts at; one
// more start closes the last.
void LineCodes(const std::string& line, std::vector<int>& codes, std::vector<std::size_t>& starts)
{
    for (std::size_t at = 0; at < line.size();) {
        starts.push_back(at);
        if (GetGuiEnvironment().fonts_utf8) {
            const Utf8Decoded decoded = DecodeUTF8(line, at);
            codes.push_back(decoded.code_point);
            // Keeps the start of the next code inside the line even if decoding a cut-off sequence
            // reports a position past its end.
            at = std::min(decoded.next, line.size());
        } else {
            // Bytes above 127 become negative codes: 0xE9 is passed on as -23.
            codes.push_back(static_cast<signed char>(line[at]));
            ++at;
        }
    }
    // Makes starts[end] valid when a piece runs to the end of the line. In UTF-8, an "a" followed
    // by a two-byte letter gives starts 0, 1 and 3 for two codes.
    starts.push_back(line.size());
}

void WrapLine(const std::string& line, CFont* font, float font_width, std::vector<std::string>& lines)
{
    std::vector<int> codes;
    std::vector<std::size_t> starts;
    LineCodes(line, codes, starts);
    const auto* left = static_cast<const IFontAlignImpl*>(GetFontAlign(0));
    const RectF box{0.0f, 0.0f, font_width, 0.0f};
    for (std::size_t start = 0; start < codes.size();) {
        float line_width = 0.0f;
        // Takes at least one character per piece, so the loop ends even when the width is too
        // small for a single glyph.
        const std::size_t end = std::max(left->FindLineEnd(font, codes, box, start, line_width), start + 1);
        std::string piece = line.substr(starts[start], starts[end] - starts[start]);
        // For a piece of spaces only, find_last_not_of returns npos, which plus 1 wraps to 0 and
        // erases the whole piece.
        piece.erase(piece.find_last_not_of(' ') + 1);
        lines.push_back(piece);
        start = end;
    }
}

} // namespace

std::vector<std::string> ImGuiContext::WrapText(const std::string& text, float width,
                                                const ImGuiFontRef& font)
{
    std::vector<std::string> lines;
    for (const std::string& line : SplitGuiLines(GuiTranslate(text))) {
        const ImGuiCachedText& metrics = mImpl->MeasureText(line, font, 1.0f);
        CFont* face = metrics.sprite ? metrics.sprite->GetFont() : nullptr;
        // Lines that fit or have no font stay whole. The scale check also guards the division
        // below.
        if (!face || metrics.Width() <= width || metrics.text_scale <= 0.0f) {
            lines.push_back(line);
            continue;
        }
        // The font measures unscaled, so the width is converted: 100 GUI units at text scale 0.5
        // allow 200 font units.
        WrapLine(line, face, width / metrics.text_scale, lines);
    }
    return lines;
}

ImGuiTextCache& GetImGuiTextCache()
{
    static ImGuiTextCache cache;
    return cache;
}

void SetImGuiTextSpriteFactory(ImGuiTextSpriteFactory factory)
{
    Factory() = std::move(factory);
}

std::string GeneratedFontName(const std::string& font, float factor)
{
    // Searching backwards from position 0 can match only there, which makes this a prefix test.
    if (font.rfind(kGeneratedFontFolder, 0) != 0) {
        return font;
    }
    const size_t at = font.find("48");
    if (at == std::string::npos) {
        return font;
    }
    // Factor 0.45 wants 21.6 and gets 20; factors above 1 end at 48, the largest size.
    const float wanted = factor * 48.0f;
    int best = kGeneratedSizes[0];
    for (int size : kGeneratedSizes) {
        if (std::fabs(static_cast<float>(size) - wanted) < std::fabs(static_cast<float>(best) - wanted)) {
            best = size;
        }
    }
    std::string name = font;
    name.replace(at, 2, std::to_string(best));
    return name;
}

std::vector<std::string> SplitGuiLines(const std::string& text)
{
    // Starts with one line, so an empty text gives one empty line and a final line feed adds
    // another.
    std::vector<std::string> lines(1);
    bool quoted = false;
    for (char c : text) {
        // The quotes stay in the text. After an unmatched one, later line feeds no longer split.
        if (c == '"') {
            quoted = !quoted;
        }
        if (c == '\n' && !quoted) {
            lines.emplace_back();
            continue;
        }
        lines.back().push_back(c);
    }
    return lines;
}

ImGuiCachedText& ImGuiContextImpl::MeasureText(const std::string& text, const ImGuiFontRef& font, float scale)
{
    const GuiEnvironment& environment = GetGuiEnvironment();
    std::string name = font.file;
    bool pixel = font.pixel_font;
    if (name.empty()) {
        name = environment.font_default;
        pixel = environment.fonts_pixel_font;
        if (!pixel) {
            // A window 1280 wide at scale 1 gives factor 0.5 and thus size 24. The chosen name is
            // the cache key, so another window size can lead to a separate entry. Fonts named by
            // the caller are not resized.
            name = GeneratedFontName(name, window_width / 2560.0f * scale);
        }
    }
    const float entry_scale = pixel ? 1.0f : text_scale;
    // Creates an empty slot for a new text. Map nodes do not move, so the returned reference
    // survives later insertions.
    std::unique_ptr<ImGuiCachedText>& slot = GetImGuiTextCache()[name][text];
    if (slot) {
        slot->text_scale = entry_scale;
        slot->pixel_font = pixel;
        return *slot;
    }
    slot = std::make_unique<ImGuiCachedText>();
    slot->text_scale = entry_scale;
    slot->pixel_font = pixel;
    slot->sprite = MakeTextSprite(name);
    // Without a sprite the entry stays cached with zero size, and the load is not tried again
    // while it remains.
    if (slot->sprite) {
        as::TextSprite& sprite = *slot->sprite;
        // Must follow the same switch as LineCodes, or wrapping would count other characters than
        // the sprite shows.
        if (environment.fonts_utf8) {
            sprite.SetTextUTF8(text);
        } else {
            sprite.SetText(text);
        }
        sprite.texture_filter_mode = static_cast<int>(zoru::TEXTURE_FILTERING_MODE::NEAREST);
        // Smooth glyphs are coverage masks: the shader turns them into alpha in the text's colour.
        sprite.shader = !pixel && environment.text_shader ? environment.text_shader() : nullptr;
        const as::Vec2 size = sprite.GetSize();
        slot->right = size.x * entry_scale;
        slot->bottom = size.y * entry_scale;
    }
    return *slot;
}
