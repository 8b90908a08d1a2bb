#pragma once
// GUI texts for benchmarks without font files: a fixed-width font in memory (6 x 8 per printable
// character) and text sprites made with it.

#include "game_utils/font/font.h"
#include "game_utils/font/text_sprite.h"
#include "ui/imgui_text.h"

#include <memory>
#include <string>

inline CFont& BenchFont()
{
    static CFont* font = []() {
        auto* made = new CFont();
        for (int code = 32; code < 127; ++code) {
            auto* quad = new CharQuad();
            quad->rect_w = quad->width = 6.0f;
            quad->rect_h = 8.0f;
            made->SetChar(code, quad);
        }
        made->LineHeight = 8.0f;
        return made;
    }();
    return *font;
}

// The GUI's texts become sprites of the bench font (until the factory is reset to null).
inline void UseBenchTextSprites()
{
    SetImGuiTextSpriteFactory([](const std::string&) {
        auto sprite = std::make_unique<as::TextSprite>();
        sprite->SetFont(&BenchFont());
        return sprite;
    });
}
