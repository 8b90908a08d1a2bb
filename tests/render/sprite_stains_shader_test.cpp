// The stain shader on Mesa: a grey sprite drawn through the render list with its UV map and a red page
// of the stain atlas is tinted red where its UV map has a UV and keeps its own colour where it has none.
#include "component_updators/sprites/virtual_texture.h"
#include "game_utils/actionscript/render_state.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/sprites/sprite_render_list.h"
#include "render_gl_support.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using render_test::kHeight;
using render_test::kWidth;
constexpr int kNoFadeStains = 9;

// Lets the render list look up its shaders in the fixture's PostFx. It holds only a reference, so
// the PostFx has to outlive it.
class StainProgramHost final : public ISpriteRenderListHost
{
public:
    explicit StainProgramHost(render::PostFx& post_fx) : mPostFx(post_fx) {}
    int GetFrameNumber() override { return 0; }
    zoru::IShader* GetProgram(int index) override { return mPostFx.GetShaders().Get(index); }
    int GetDefaultFilterMode() override { return 2; }

private:
    render::PostFx& mPostFx;
};

using SpriteStainShader = render_test::RenderGlTest;

// The data must hold 64 bytes, 4 x 4 pixels of RGBA, as its size is not checked here. The caller
// releases the texture.
zoru::ITexture* Texture4x4(zoru::IGraphics* graphics, const std::vector<std::uint8_t>& rgba)
{
    zoru::ITexture* texture = graphics->CreateTexture(4, 4, zoru::TEXTURE_FORMAT::RGBA);
    graphics->SetTextureData(texture, rgba.data());
    // Nearest filtering keeps each texel a flat block on screen; blending would mix UVs and alpha
    // across the edge between the covered and uncovered halves.
    graphics->SetTextureFilteringMode(texture, zoru::TEXTURE_FILTERING_MODE::NEAREST);
    return texture;
}

TEST_F(SpriteStainShader, AStainedPageTintsThePixelsItsUVMapCoversAndNoOthers)
{
    // Has to come first: the program host below dereferences post_fx.
    MakeRenderer();
    std::vector<std::uint8_t> grey;
    for (int i = 0; i < 16; ++i) {
        grey.insert(grey.end(), {128, 128, 128, 255});
    }
    zoru::ITexture* sheet = Texture4x4(graphics, grey);
    // The UV map: each pixel shows itself (u, v over the 4 x 4 frame); the right half has no UV.
    std::vector<std::uint8_t> map;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // The integer division gives 0, 63, 127 and 191 for positions 0 to 3. Alpha marks
            // whether a pixel has a UV: 255 for columns 0 and 1, 0 for columns 2 and 3.
            map.insert(map.end(),
                       {static_cast<std::uint8_t>(x * 255 / 4), static_cast<std::uint8_t>(y * 255 / 4), 0,
                        static_cast<std::uint8_t>(x < 2 ? 255 : 0)});
        }
    }
    zoru::ITexture* uv_map = Texture4x4(graphics, map);
    VirtualTexture atlas(graphics, 1024, 1024, 64, 64);
    // Read as little-endian bytes this is 255, 0, 0, 255: opaque red in RGBA order.
    std::vector<uint32_t> red(16, 0xFF0000FFu);
    VirtualTextureHandle handle = kNoVirtualTexturePage;
    // The callback hands out a pointer into red, so that vector has to stay alive and unchanged
    // until the page update has been processed.
    atlas.RequestPageUpdate(handle, [&red](VirtualTexturePageUpdateDescriptor* update) {
        update->pixels = red.data();
        update->width = 4;
        update->height = 4;
    });
    // The page has to be filled before its position is read and before the draw samples the atlas.
    atlas.ProcessPageUpdates(1);
    const VirtualTexturePageInfo page = atlas.GetPageInfo(handle);

    as::Sprite sprite;
    sprite.texture = sheet;
    sprite.texture_size = {4.0f, 4.0f};
    sprite.SetPosition(16.0f, 8.0f);
    sprite.SetScale(8.0f, 8.0f); // screen x 16..48, y 8..40
    StainProgramHost host_programs(*post_fx);
    SpriteRenderList list;
    list.SetHost(&host_programs);
    const int id = list.Add(&sprite, 0.0f);
    SpriteShaderSlot slot;
    slot.program = kNoFadeStains;
    slot.tex2 = uv_map;
    slot.tex3 = atlas.GetTexture();
    // The first two values scale a UV of 0 to 1 down to the 4 x 4 pixels used in the 1024-wide
    // atlas; the last two move it to the page's corner.
    slot.data = {4.0f / 1024.0f, 4.0f / 1024.0f, static_cast<float>(page.x) / 1024.0f,
                 static_cast<float>(page.y) / 1024.0f};
    slot.has_data = true;
    list.SetShaderSlot(id, slot, 0);

    graphics->BeginRendering();
    RenderState state;
    list.Draw(graphics, kuvo::math::CXForm<float>(), state);
    std::vector<std::uint8_t> screen(static_cast<std::size_t>(kWidth * kHeight * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, screen.data());
    // glReadPixels returns the bottom row first, so screen row 24 is at kHeight - 1 - 24. At 8
    // screen pixels per texel, x 20 falls in column 0, which has a UV, and x 44 in column 3, which
    // has none; both are in row 2.
    const gfx_test::Rgba stained = gfx_test::PixelAt(screen, kWidth, 20, kHeight - 1 - 24);
    const gfx_test::Rgba clean = gfx_test::PixelAt(screen, kWidth, 44, kHeight - 1 - 24);
    // The bounds are loose because the stain is mixed with the grey sprite, while the unstained
    // pixel has to keep its 128 almost exactly.
    EXPECT_GT(stained.r, 180);
    EXPECT_LT(stained.g, 80);
    EXPECT_LT(stained.b, 80);
    EXPECT_NEAR(clean.r, 128, 2);
    EXPECT_NEAR(clean.g, 128, 2);
    graphics->ReleaseTexture(sheet);
    graphics->ReleaseTexture(uv_map);
}

} // namespace
