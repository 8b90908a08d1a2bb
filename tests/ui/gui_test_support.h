#pragma once
// A GUI driven by hand: the platform's frame, time, mouse and gamepads come from the fixture, texts are
// laid out in a monospace font made in memory (6 units a glyph, 8 high), and the shared draw queue
// starts empty.
#include "game_utils/actionscript/sprite.h"
#include "game_utils/font/font.h"
#include "game_utils/font/text_sprite.h"
#include "ui/game_mouse.h"
#include "ui/gui_environment.h"
#include "ui/imgui_context.h"
#include "ui/imgui_draw_queue.h"
#include "ui/imgui_text.h"

#include <gtest/gtest.h>
#include <memory>

namespace gui_test {

inline CFont& MonospaceFont()
{
    static CFont* font = []() {
        auto* made = new CFont();
        for (int code = 32; code < 127; ++code) {
            auto* quad = new CharQuad();
            quad->rect_w = 6.0f;
            quad->rect_h = 8.0f;
            quad->width = 6.0f;
            made->SetChar(code, quad);
        }
        made->LineHeight = 8.0f;
        return made;
    }();
    return *font;
}

// A sprite with a texture size and no texture, for images whose geometry a test reads.
inline std::unique_ptr<as::Sprite> SizedSprite(float w, float h)
{
    auto sprite = std::make_unique<as::Sprite>();
    sprite->texture_size = {w, h};
    return sprite;
}

class GuiFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetGuiEnvironment() = GuiEnvironment{};
        GetGuiEnvironment().read_input = [this]() { return input; };
        SetImGuiTextSpriteFactory([](const std::string&) {
            auto sprite = std::make_unique<as::TextSprite>();
            sprite->SetFont(&MonospaceFont());
            return sprite;
        });
        GetImGuiTextCache().clear();
        GetImGuiDrawQueue().clear();
        GetImGuiVertexList().clear();
        // Window and internal size alike: 2 pixels per GUI unit.
        input.window_width = 1280.0f;
        input.internal_size = {1280.0f, 720.0f};
    }
    void TearDown() override
    {
        GetGuiEnvironment() = GuiEnvironment{};
        SetImGuiTextSpriteFactory(nullptr);
        GetImGuiTextCache().clear();
        GetImGuiDrawQueue().clear();
        GetImGuiVertexList().clear();
        ClearGuiImages();
    }

    // The frame step of the current frame, whose events came before it; then the platform moves on to
    // the next frame (its events carry the next number) and the one-frame button flags clear.
    void NextFrame(ImGuiContext& context, int options = 1)
    {
        context.StartFrame(options, input);
        input.frame += 1;
        input.time += 1.0 / 60.0;
        input.left_just_down = input.left_just_up = input.right_just_down = false;
        for (GuiGamepad& pad : input.gamepads) {
            pad.a_just_down = pad.b_just_down = false;
        }
    }
    // Mouse in GUI units (the scale is 2).
    void MoveMouse(float x, float y)
    {
        input.mouse = {x * 2.0f, y * 2.0f};
        GameMouse::Get().MouseMove(input.mouse);
    }
    void Press(float x, float y, int button = 1)
    {
        MoveMouse(x, y);
        input.left_just_down = button == 1;
        input.right_just_down = button == 2;
        GameMouse::Get().MouseButtonDown(input.mouse, button);
    }
    void Release(float x, float y, int button = 1)
    {
        MoveMouse(x, y);
        input.left_just_up = button == 1;
        GameMouse::Get().MouseButtonUp(input.mouse, button);
    }
    ImGuiWidgetResult Label(ImGuiContext& context, uint64_t id, float x, float y, const std::string& text,
                            uint32_t flags = 0)
    {
        return context.Button(id, x, y, text, flags, 0.0f, 1.0f, ImGuiFontRef{}, {0.0f, 0.0f, 0.0f, 0.0f});
    }

    GuiPlatformInput input;
};

} // namespace gui_test
