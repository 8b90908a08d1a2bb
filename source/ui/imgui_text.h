#pragma once
// The GUI's text cache: one laid-out text sprite per font and text, so that a text shown again costs
// two map lookups. The flush of the draw queue bounds each font's texts (kMaxCachedTextsPerFont).
// Main thread only.

#include "game_utils/font/text_sprite.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

struct ImGuiCachedText
{
    std::unique_ptr<as::TextSprite> sprite;
    float text_scale = 1.0f; // 1 for pixel fonts, else the context's text scale
    bool pixel_font = true;
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f; // GUI units

    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
};

constexpr size_t kMaxCachedTextsPerFont = 512;

using ImGuiTextCache = std::map<std::string, std::map<std::string, std::unique_ptr<ImGuiCachedText>>>;
ImGuiTextCache& GetImGuiTextCache();

// Makes the text sprite of a text in a font; the default loads the font file.
using ImGuiTextSpriteFactory = std::function<std::unique_ptr<as::TextSprite>(const std::string& font)>;
void SetImGuiTextSpriteFactory(ImGuiTextSpriteFactory factory);

// For a name under "data/fonts/generated/", the name with its first "48" replaced by the generated size
// nearest factor x 48 (the smaller size wins a tie); any other name unchanged.
std::string GeneratedFontName(const std::string& font, float factor);
// Splits at line feeds outside double quotes.
std::vector<std::string> SplitGuiLines(const std::string& text);
