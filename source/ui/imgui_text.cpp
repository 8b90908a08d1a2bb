#include "ui/imgui_text.h"

#include "game_utils/actionscript/sprite_loader.h"
#include "ui/imgui_context.h"
#include "zoru/graphics_types.h"

#include <cmath>

namespace {

constexpr const char* kGeneratedFontFolder = "data/fonts/generated/";
constexpr int kGeneratedSizes[] = {12, 16, 20, 24, 28, 32, 36, 40, 44, 48};

ImGuiTextSpriteFactory& Factory()
{
    static ImGuiTextSpriteFactory factory;
    return factory;
}

std::unique_ptr<as::TextSprite> MakeTextSprite(const std::string& font)
{
    if (Factory()) {
        return Factory()(font);
    }
    return std::unique_ptr<as::TextSprite>(as::LoadTextSprite(font));
}

} // namespace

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
    if (font.rfind(kGeneratedFontFolder, 0) != 0) {
        return font;
    }
    const size_t at = font.find("48");
    if (at == std::string::npos) {
        return font;
    }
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
    std::vector<std::string> lines(1);
    bool quoted = false;
    for (char c : text) {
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
            name = GeneratedFontName(name, window_width / 2560.0f * scale);
        }
    }
    const float entry_scale = pixel ? 1.0f : text_scale;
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
    if (slot->sprite) {
        as::TextSprite& sprite = *slot->sprite;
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
