// Draws a sprite tree and a text sprite on Mesa's software renderer and reads the pixels back.

#include "../zoru/gfx_test_support.h"
#include "game_utils/actionscript/sprite.h"
#include "game_utils/actionscript/sprite_loader.h"
#include "game_utils/font/text_sprite.h"
#include "zoru/irender_texture.h"
#include "zoru/texture_cache.h"

#include <fstream>
#include <memory>

namespace {

using gfx_test::PixelAt;
using gfx_test::Rgba;

constexpr int kW = 64;
constexpr int kH = 48;

// Gives w * h pixels of one colour as four bytes each, all with alpha 255, so what is drawn covers
// what lies beneath it.
std::vector<std::uint8_t> SolidPixels(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < w * h; ++i) {
        pixels.insert(pixels.end(), {r, g, b, 255});
    }
    return pixels;
}

class SpriteRender : public gfx_test::GfxTest
{
protected:
    // The texture cache is shared beyond one test. It is released here because TearDown runs
    // before the fixture is destroyed, while the graphics object still exists.
    void TearDown() override { zoru::ReleaseTextureCache(); }

    // The pixel at internal (x, y), y down from the top.
    Rgba At(const std::vector<std::uint8_t>& pixels, int x, int y)
    {
        // The pixels read back start with the bottom row, so y 0 at the top becomes row 47.
        return PixelAt(pixels, kW, x, kH - 1 - y);
    }
};

TEST_F(SpriteRender, SpriteTreeAndTextSpriteReachTheScreen)
{
    gfx_test::WritePng("red.png", 8, 8, 4, SolidPixels(8, 8, 255, 0, 0));
    gfx_test::WritePng("white.png", 8, 8, 4, SolidPixels(8, 8, 255, 255, 255));
    gfx_test::WritePng("glyphs.png", 4, 4, 4, SolidPixels(4, 4, 255, 255, 255));
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // font is loaded.
    std::ofstream("font.xml") << "<FontData color_b=\"1\"><Texture>glyphs.png</Texture>"
                                 "<QuadChar id=\"65\" rect_w=\"4\" rect_h=\"4\" width=\"6\"/></FontData>";

    as::Sprite root;
    auto* parent = new as::Sprite();
    as::LoadSpriteTo("red.png", parent);
    parent->SetPosition(4.0f, 4.0f);
    parent->SetScale(2.0f, 2.0f);
    // The halved green can't show on the parent's red image. It shows on the white child, which
    // inherits it.
    parent->color = {1.0f, 0.5f, 1.0f, 1.0f};
    auto* child = new as::Sprite();
    as::LoadSpriteTo("white.png", child);
    // In the parent's own units this lies beyond its 8 pixel square, so the two images don't
    // overlap.
    child->SetPosition(20.0f, 4.0f);
    child->color = {0.0f, 1.0f, 1.0f, 1.0f};
    parent->AddChild(child);
    root.AddChild(parent);

    as::TextSprite* text = as::LoadTextSprite("font.xml");
    ASSERT_NE(text->texture, nullptr);
    text->SetText("AA");
    text->SetPosition(4.0f, 36.0f);
    text->SetScale(2.0f, 2.0f);
    root.AddChild(text);

    zoru::IRenderTexture* target =
        graphics->CreateRenderTexture(kW, kH, zoru::TEXTURE_FILTERING_MODE::NEAREST);
    graphics->BeginRenderingToTexture(target, true, false, 0, 0, 0, 1);
    as::DrawSprite(&root, graphics, 0);
    graphics->EndRenderingToTexture(target);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kW) * kH * 4);
    // The pixels are fetched after rendering has ended and before the target is destroyed.
    graphics->ReadRenderTexturePixels(target, pixels.data());
    graphics->DestroyRenderTexture(target);

    // The parent covers 4 to 20 on both axes, as its 8 pixels are scaled by 2.
    const Rgba red = At(pixels, 10, 10);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g, 0);
    EXPECT_EQ(red.b, 0);
    // The child: at parent (20, 4) scaled by 2 -> screen (44, 12), 16 x 16, colour (0, 0.5, 1).
    const Rgba tinted = At(pixels, 50, 20);
    EXPECT_EQ(tinted.r, 0);
    // Half of 255 is 127.5, and the tolerance allows for rounding either way.
    EXPECT_NEAR(tinted.g, 127, 2);
    EXPECT_EQ(tinted.b, 255);
    // This point lies between the parent, which ends at x 20, and the child, which starts at x 44.
    const Rgba empty = At(pixels, 30, 25);
    EXPECT_EQ(empty.r + empty.g + empty.b, 0);
    // Two glyphs of 8 x 8 at x 4 and 16 (advance 6, scaled), in the font's blue.
    for (int x : {8, 20}) {
        const Rgba glyph = At(pixels, x, 40);
        EXPECT_EQ(glyph.r, 0) << x;
        EXPECT_EQ(glyph.b, 255) << x;
    }
    // The first glyph ends at x 12 and the second starts at x 16, so x 14 must stay empty.
    const Rgba gap = At(pixels, 14, 40);
    EXPECT_EQ(gap.b, 0);
}

} // namespace
