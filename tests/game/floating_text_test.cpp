// Floating texts: they rise 35 units, wait before they fade, keep their size on screen whatever the
// layer's zoom, and are gone after their lifetime.
#include "game/application/view/floating_text.h"
#include "game_utils/actionscript/sprite.h"
#include "game_utils/font/text_sprite.h"
#include "game_utils/tween/tween.h"
#include "render/render_test_support.h"
#include "render/shader_programs.h"

#include <gtest/gtest.h>

namespace {

// Game frames of 1/60 s.
void Advance(int frames)
{
    for (int i = 0; i < frames; ++i) {
        UpdateAllTweens(1.0f / 60.0f);
    }
}

WorldSpaceMessageParams Params(float alpha)
{
    WorldSpaceMessageParams params;
    params.text = "+10";
    params.font = ""; // an empty font: no texture to load
    params.pixel_font = true;
    params.colour = {1.0f, 1.0f, 1.0f, alpha};
    return params;
}

TEST(FloatingText, RisesFadesLateAndIsGoneAfterItsLifetime)
{
    as::Sprite layer;
    layer.SetScale(2.0f, 2.0f);
    as::TextSprite* text = SpawnTweenedSprite(100.0f, 50.0f, Params(1.7f), &layer);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(text->GetScaleX(), 1.0f); // scale 2 on a layer zoomed 2
    Advance(18);                              // 0.3 s
    EXPECT_EQ(text->GetAlpha(), 1.0f);
    Advance(57); // 1.25 s
    EXPECT_NEAR(text->GetY(), 15.0f, 1e-3f);
    EXPECT_LT(text->GetAlpha(), 0.1f);
    Advance(7); // 1.37 s
    EXPECT_TRUE(layer.GetChildren().empty());

    as::TextSprite* faint = SpawnTweenedSprite(0.0f, 0.0f, Params(-0.2f), &layer);
    ASSERT_NE(faint, nullptr);
    EXPECT_EQ(faint->GetAlpha(), 0.0f);
    Advance(90);
    EXPECT_EQ(SpawnTweenedSprite(0.0f, 0.0f, Params(1.0f), nullptr), nullptr);
}

// A pixel font draws through the smooth sprite program, a smooth font through the interface's text one.
TEST(FloatingText, APixelFontDrawsAsASpriteASmoothFontAsInterfaceText)
{
    as_test::TestPlatform platform;
    render_test::RecordingDevice device;
    render::ShaderTable table;
    table.Create(&device);
    table.Load(&device);
    render::SetCurrentShaderTable(&table);
    as::Sprite layer;
    WorldSpaceMessageParams params = Params(1.0f);
    EXPECT_EQ(SpawnTweenedSprite(0.0f, 0.0f, params, &layer)->shader,
              table.Get(render::PROGRAM::SPRITE_SMOOTH));
    params.pixel_font = false;
    EXPECT_EQ(SpawnTweenedSprite(0.0f, 0.0f, params, &layer)->shader, table.Get(render::PROGRAM::IMGUI_TEXT));
    EXPECT_NE(table.Get(render::PROGRAM::IMGUI_TEXT), nullptr);
    Advance(90);
    render::SetCurrentShaderTable(nullptr);
    table.Release();
}

} // namespace
