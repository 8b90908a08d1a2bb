// The world's cells reach the screen: a fixture world's texture drawn by the cell sprite into the
// foreground and composed by the final pass, read back from the screen at known cells.
#include "fixture_world.h"
#include "game_utils/actionscript/render_state.h"
#include "grid/world/grid_cell_sprite.h"
#include "grid/world/grid_world.h"
#include "render/cell_sprite_host.h"
#include "render_gl_support.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using render_test::kHeight;
using render_test::kWidth;

// The parameter is the value of rendering_pixel_art_antialiasing, so one body holds both settings
// to the same colours.
class CellsOnScreen : public render_test::RenderGlTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(CellsOnScreen, FinalPassShowsTheCellColoursAtTheirPixels)
{
    // Set before MakeRenderer, so that the renderer is made with the option already in place.
    host.options.rendering_pixel_art_antialiasing = GetParam();
    MakeRenderer();
    render_test::FixtureWorld fixture(kWidth, kHeight);
    struct Known
    {
        int x, y;
        grid::ICell* cell;
    };
    // The cells are kept so that the expected colours are read from them later instead of being
    // written down here.
    const std::vector<Known> known = {{3, 4, fixture.Put(3, 4, "sand")},
                                      {40, 20, fixture.Put(40, 20, "brick")},
                                      {60, 45, fixture.Put(60, 45, "rock")},
                                      {10, 30, fixture.Put(10, 30, "soil")}};
    for (int x = 20; x < 30; ++x) {
        fixture.Put(x, 10, "rock");
    }
    // The world's texture has to be updated and finished before its colours and glows are copied
    // into the graphics textures below.
    fixture.world.UpdateTexture();
    fixture.world.FinishTextureDraw(false);

    const grid::WorldTexture& cells = fixture.world.GetTexture();
    zoru::ITexture* cell_texture = graphics->CreateTexture(kWidth, kHeight, zoru::TEXTURE_FORMAT::RGBA);
    graphics->SetTextureData(cell_texture, reinterpret_cast<const std::uint8_t*>(cells.GetColors()));
    zoru::ITexture* glow_texture = graphics->CreateTexture(kWidth, kHeight, zoru::TEXTURE_FORMAT::RGBA);
    graphics->SetTextureData(glow_texture, reinterpret_cast<const std::uint8_t*>(cells.GetGlows()));
    render::CellSpriteHost sprite_host(*post_fx);
    {
        // The sprite lives in this inner scope, so it is gone before the texture it was given is
        // released at the end.
        grid::GridCellSprite sprite(graphics, cell_texture, &sprite_host);
        const render::SkyFogSource sky = render_test::OpenSky();
        render::PostFxFrame frame;
        frame.sky_fog = &sky;
        BeginSceneTargets();
        RenderState state;
        sprite.Draw(graphics, 0, state);
        post_fx->FinalPass(glow_texture, frame);

        std::vector<std::uint8_t> screen(static_cast<std::size_t>(kWidth * kHeight * 4));
        // A row is kWidth * 4 bytes, a multiple of 4, so the rows arrive without padding and fill
        // the buffer exactly.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, screen.data());
        for (const Known& k : known) {
            ASSERT_NE(k.cell, nullptr);
            const std::uint32_t color = k.cell->GetColor();
            // Screen rows come bottom first.
            const gfx_test::Rgba pixel = gfx_test::PixelAt(screen, kWidth, k.x, kHeight - 1 - k.y);
            // The colour holds red in its lowest byte, then green, then blue: 0xFF336699 is
            // expected as r 153, g 102, b 51.
            EXPECT_NEAR(pixel.r, static_cast<int>(color & 0xFF), 2) << k.x << "," << k.y;
            EXPECT_NEAR(pixel.g, static_cast<int>((color >> 8) & 0xFF), 2) << k.x << "," << k.y;
            EXPECT_NEAR(pixel.b, static_cast<int>((color >> 16) & 0xFF), 2) << k.x << "," << k.y;
        }
        // No cell was put at (50, 5), so the pixel must be almost black: 6 over three channels is
        // the same 2 per channel allowed above.
        const gfx_test::Rgba empty = gfx_test::PixelAt(screen, kWidth, 50, kHeight - 1 - 5);
        EXPECT_LE(empty.r + empty.g + empty.b, 6);
    }
    graphics->ReleaseTexture(cell_texture);
    graphics->ReleaseTexture(glow_texture);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAntialiasing, CellsOnScreen, ::testing::Bool());

} // namespace
