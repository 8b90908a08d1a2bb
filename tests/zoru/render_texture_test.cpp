/*
 * Draws into off-screen targets through the graphics device and checks the result by reading
 * pixels back or by asking OpenGL for its state. The fixture's helpers supply a flat quad and a
 * whole-target read, so a test runs from making a target, through drawing between a begin and its
 * matching end, to reading and destroying it. Positions are in the internal 64 x 48 area with y
 * going down, while read-back rows start at the bottom, so internal row 0 is read-back row 47. The
 * state that matters between steps is the bound framebuffer and viewport, which each end must give
 * back. The last test counts live OpenGL objects instead of looking at pixels.
 */
#include "gfx_test_support.h"
#include "zoru/desktop/gl_object_tally.h"
#include "zoru/irender_texture.h"
#include "zoru/itexture.h"

#include <gtest/gtest.h>
#include <vector>

using gfx_test::PixelAt;
using gfx_test::Rgba;

namespace {

class RenderTexture : public gfx_test::GfxTest
{
protected:
    // Sizes the buffer from the texture's data size, four bytes a pixel, so it fits a target of
    // any size: 64 x 48 gives 12288 bytes. real_width would not do here, as it is 0 for a render
    // target.
    std::vector<std::uint8_t> Read(zoru::IRenderTexture* target)
    {
        zoru::ITexture* texture = target->GetTexture();
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(texture->GetDataWidth()) *
                                         texture->GetDataHeight() * 4);
        graphics->ReadRenderTexturePixels(target, pixels.data());
        return pixels;
    }

    // An untextured quad over internal (x0, y0) - (x1, y1).
    void FillRect(float x0, float y0, float x1, float y1, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        // A texture left bound by earlier drawing must not take part, or the pixels would no
        // longer be the plain vertex colour.
        graphics->BindTexture(nullptr);
        // The corners go round the edge, as a fan needs: it draws corners 0, 1, 2 and then 0, 2,
        // 3. In a zigzag order the two triangles would overlap and leave part of the rectangle
        // unpainted.
        const zoru::Vertex_PosColor quad[4] = {
            {x0, y0, r, g, b, 255}, {x1, y0, r, g, b, 255}, {x1, y1, r, g, b, 255}, {x0, y1, r, g, b, 255}};
        zoru::DrawParams params;
        params.primitive_type = zoru::PRIMITIVE_TYPE::TRIANGLE_FAN;
        graphics->DrawVertices(quad, 4, params);
    }
};

GLint BoundFramebuffer()
{
    // Starts at -1 so that a query that writes nothing cannot pass for 0, the window's own
    // framebuffer.
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    return bound;
}

} // namespace

TEST_F(RenderTexture, ReportsItsSizeAUnitUvRectangleAndNoRealSize)
{
    zoru::IRenderTexture* target =
        graphics->CreateRenderTexture(40, 30, zoru::TEXTURE_FILTERING_MODE::LINEAR);
    zoru::ITexture* texture = target->GetTexture();
    EXPECT_EQ(texture->GetWidth(), 40);
    EXPECT_EQ(texture->GetHeight(), 30);
    EXPECT_EQ(texture->uv_x0, 0.0f);
    EXPECT_EQ(texture->uv_y0, 0.0f);
    EXPECT_EQ(texture->uv_x1, 1.0f);
    EXPECT_EQ(texture->uv_y1, 1.0f);
    EXPECT_EQ(texture->real_width, 0);
    // Making a target has to bind its framebuffer at some point; were it left bound, the next
    // drawing meant for the window would land in the new target.
    EXPECT_EQ(BoundFramebuffer(), 0);
    graphics->DestroyRenderTexture(target);
}

TEST_F(RenderTexture, ClearsOnlyWhatIsAskedAndReadsBackNowOrThroughThePackBuffer)
{
    zoru::IRenderTexture* target =
        graphics->CreateRenderTexture(64, 48, zoru::TEXTURE_FILTERING_MODE::NEAREST);
    graphics->BeginRenderingToTexture(target, true, false, 1.0f, 0.0f, 0.0f, 1.0f);
    graphics->EndRenderingToTexture(target);
    // Neither flag: the red stays.
    graphics->BeginRenderingToTexture(target, false, false, 0.0f, 1.0f, 0.0f, 1.0f);
    graphics->EndRenderingToTexture(target);
    // Depth only: the colour stays too.
    graphics->BeginRenderingToTexture(target, false, true, 0.0f, 1.0f, 0.0f, 1.0f);
    graphics->EndRenderingToTexture(target);
    // Both later passes carried a green clear colour. Had either one cleared the colour, this
    // pixel would read r 0 and g 255.
    const Rgba now = PixelAt(Read(target), 64, 5, 5);
    EXPECT_EQ(now.r, 255);
    EXPECT_EQ(now.g, 0);

    graphics->BeginRenderingToTexture(target, true, false, 0.0f, 0.0f, 1.0f, 1.0f);
    FillRect(0, 0, 64, 24, 0, 255, 0); // top half of the internal area = upper rows = read-back rows 24..47
    graphics->EndRenderingToTexture(target);
    // The read is split in two: the begin call starts it and the end call delivers the bytes, so
    // the two must be paired on the same target.
    graphics->BeginReadRenderTexturePixels(target);
    // Filled with 7, a value that is in none of the expected pixels, so an end call that writes
    // nothing fails the checks below.
    std::vector<std::uint8_t> later(64 * 48 * 4, 7);
    graphics->EndReadRenderTexturePixels(target, later.data());
    EXPECT_EQ(PixelAt(later, 64, 5, 40).g, 255); // rows from the bottom: row 40 is near the top
    EXPECT_EQ(PixelAt(later, 64, 5, 5).b, 255);
    // Both ways of reading must agree in every byte, row order included.
    EXPECT_EQ(later, Read(target));
    graphics->DestroyRenderTexture(target);
}

TEST_F(RenderTexture, NestedTargetGivesTheOuterOneBackWhenItEnds)
{
    zoru::IRenderTexture* outer =
        graphics->CreateRenderTexture(64, 48, zoru::TEXTURE_FILTERING_MODE::NEAREST);
    zoru::IRenderTexture* inner =
        graphics->CreateRenderTexture(32, 24, zoru::TEXTURE_FILTERING_MODE::NEAREST);
    // The window's viewport is asked for rather than assumed, and compared again once both targets
    // have ended.
    GLint window_viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, window_viewport);

    graphics->BeginRenderingToTexture(outer, true, false, 1.0f, 0.0f, 0.0f, 1.0f);
    graphics->BeginRenderingToTexture(inner, true, false, 0.0f, 1.0f, 0.0f, 1.0f);
    // Ends run in the reverse order of the begins, since the inner end has to find the outer
    // target to go back to.
    graphics->EndRenderingToTexture(inner);
    // Drawing after the inner target ended goes into the outer one, over its whole viewport.
    FillRect(0, 0, 64, 48, 0, 0, 255);
    graphics->EndRenderingToTexture(outer);
    EXPECT_EQ(BoundFramebuffer(), 0);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], window_viewport[2]);
    EXPECT_EQ(viewport[3], window_viewport[3]);

    const std::vector<std::uint8_t> outer_pixels = Read(outer);
    // Two far corners are probed because of the viewport: had it stayed at the inner 32 x 24, the
    // blue quad would have covered only the lower left quarter, and (60, 44) would still be red.
    EXPECT_EQ(PixelAt(outer_pixels, 64, 2, 2).b, 255);
    EXPECT_EQ(PixelAt(outer_pixels, 64, 60, 44).b, 255);
    const std::vector<std::uint8_t> inner_pixels = Read(inner);
    EXPECT_EQ(PixelAt(inner_pixels, 32, 10, 10).g, 255);
    // No blue here shows that the quad drawn after the inner end did not reach the inner target.
    EXPECT_EQ(PixelAt(inner_pixels, 32, 10, 10).b, 0);
    graphics->DestroyRenderTexture(inner);
    graphics->DestroyRenderTexture(outer);
}

TEST_F(RenderTexture, BlitScalesIntoTheOtherTargetWithTheGivenFilter)
{
    zoru::IRenderTexture* small = graphics->CreateRenderTexture(2, 2, zoru::TEXTURE_FILTERING_MODE::NEAREST);
    zoru::IRenderTexture* large = graphics->CreateRenderTexture(8, 8, zoru::TEXTURE_FILTERING_MODE::NEAREST);
    graphics->BeginRenderingToTexture(small, true, false, 0.0f, 0.0f, 0.0f, 1.0f);
    FillRect(0, 0, 32, 48, 255, 255, 255); // the left half of the internal area: column 0 of the 2 x 2 target
    graphics->EndRenderingToTexture(small);
    graphics->BlitRenderTexture(small, large, zoru::TEXTURE_FILTERING_MODE::NEAREST);
    EXPECT_EQ(BoundFramebuffer(), 0);
    const std::vector<std::uint8_t> pixels = Read(large);
    for (int x = 0; x < 8; ++x) {
        // Four columns of the large target fall on each column of the small one: x = 3 samples at
        // 3.5 / 4 = 0.875, in column 0, and x = 4 at 1.125, in column 1. Linear filtering would
        // give greys around the middle.
        EXPECT_EQ(PixelAt(pixels, 8, x, 3).r, x < 4 ? 255 : 0) << x; // nearest: a hard edge in the middle
    }
    graphics->DestroyRenderTexture(small);
    graphics->DestroyRenderTexture(large);
}

namespace {

// A picture of four coloured corners and a grey ramp across the middle row, in the target.
void PaintCorners(zoru::GraphicsOpenGL* graphics, zoru::IRenderTexture* target)
{
    graphics->BeginRenderingToTexture(target, true, false, 0.1f, 0.2f, 0.3f, 1.0f);
    graphics->BindTexture(nullptr);
    std::vector<zoru::Vertex_PosColor> quads;
    // Gathers four vertices per rectangle, so that the whole picture goes out in a single QUADS
    // draw.
    auto quad = [&](float x0, float y0, float x1, float y1, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        quads.push_back({x0, y0, r, g, b, 255});
        quads.push_back({x1, y0, r, g, b, 255});
        quads.push_back({x1, y1, r, g, b, 255});
        quads.push_back({x0, y1, r, g, b, 255});
    };
    quad(0, 0, 8, 8, 255, 0, 0);
    quad(56, 0, 64, 8, 0, 255, 0);
    quad(0, 40, 8, 48, 0, 0, 255);
    quad(56, 40, 64, 48, 255, 255, 0);
    // One rectangle per pixel column: red climbs from 0 to 63 * 4 = 252, which still fits a byte,
    // while green falls from 255 to 3. No two columns are alike, so a sideways shift or mirrored
    // picture shows up.
    for (int x = 0; x < 64; ++x) {
        const auto v = static_cast<std::uint8_t>(x * 4);
        quad(static_cast<float>(x), 24, static_cast<float>(x + 1), 25, v, static_cast<std::uint8_t>(255 - v),
             9);
    }
    zoru::DrawParams params;
    params.primitive_type = zoru::PRIMITIVE_TYPE::QUADS;
    graphics->DrawVertices(quads.data(), static_cast<int>(quads.size()), params);
    graphics->EndRenderingToTexture(target);
}

std::vector<std::uint8_t> ReadScreen()
{
    // Reads whichever framebuffer is bound, bottom row first, so rendering to a target must have
    // ended before the call.
    std::vector<std::uint8_t> pixels(64 * 48 * 4);
    glReadPixels(0, 0, 64, 48, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

} // namespace

TEST_F(RenderTexture, TheScreensOrderStoresAndDrawsWhatAPlainTargetDoes)
{
    zoru::IRenderTexture* plain = graphics->CreateRenderTexture(64, 48, zoru::TEXTURE_FILTERING_MODE::LINEAR);
    zoru::IRenderTexture* screen_order =
        graphics->CreateRenderTextureForScreen(64, 48, zoru::TEXTURE_FILTERING_MODE::NEAREST);
    PaintCorners(graphics, plain);
    PaintCorners(graphics, screen_order);
    // However the screen's target stores its rows, reading it back has to give the usual bottom-up
    // order.
    EXPECT_EQ(Read(screen_order), Read(plain));
    std::vector<std::vector<std::uint8_t>> screens;
    for (zoru::IRenderTexture* target : {plain, screen_order}) {
        graphics->BeginRendering();
        graphics->PushBlendMode(zoru::BLEND_MODE::OPAQUE);
        // Starting at y = 48 with a height of -48 turns the picture over, so a target's first row,
        // its bottom one, lands at the bottom of the screen.
        graphics->DrawTexturedRect(target->GetTexture(), 0.0f, 48.0f, 64.0f, -48.0f,
                                   GraphicsColor(1, 1, 1, 1), 0.0f);
        graphics->PopBlendMode();
        screens.push_back(ReadScreen());
    }
    EXPECT_EQ(screens[0], screens[1]);
    // Equality alone would also hold for two blank screens; this pixel proves that something was
    // drawn, and the right way up.
    EXPECT_EQ(PixelAt(screens[0], 64, 2, 45).r, 255); // the red corner at the internal top left
    graphics->DestroyRenderTexture(plain);
    graphics->DestroyRenderTexture(screen_order);
}

// Every object the device makes is given back when its owner is released, so a long run that keeps
// making and freeing render targets, textures and vertex buffers holds the same number alive.
TEST_F(RenderTexture, MakingAndReleasingObjectsLeavesNoneAlive)
{
    // Counts are compared with this baseline, not with zero, since other objects may already be
    // alive.
    const zoru::GlObjectCounts before = zoru::GlObjects().Live();
    for (int round = 0; round < 3; ++round) {
        zoru::IRenderTexture* target =
            graphics->CreateRenderTexture(16, 8, zoru::TEXTURE_FILTERING_MODE::NEAREST);
        zoru::ITexture* texture = graphics->CreateTexture(4, 4, zoru::TEXTURE_FORMAT::RGBA);
        zoru::VertexBuffer* buffer = graphics->CreateVertexBuffer(zoru::VERTEX_FORMAT::POS_COLOR);
        ASSERT_NE(target, nullptr);
        ASSERT_NE(texture, nullptr);
        ASSERT_NE(buffer, nullptr);
        const zoru::GlObjectCounts alive = zoru::GlObjects().Live();
        // Two textures are the target's own and the plain one. The two buffers are the total for
        // the three objects together.
        EXPECT_EQ(alive.textures, before.textures + 2);
        EXPECT_EQ(alive.framebuffers, before.framebuffers + 1);
        EXPECT_EQ(alive.buffers, before.buffers + 2);
        // Each kind goes back through its own call. An object leaked in one round would raise the
        // counts of the next, so a lost framebuffer shows as before + 2 in round two.
        graphics->DestroyRenderTexture(target);
        graphics->ReleaseTexture(texture);
        graphics->DestroyVertexBuffer(buffer);
    }
    const zoru::GlObjectCounts after = zoru::GlObjects().Live();
    EXPECT_EQ(after.textures, before.textures);
    EXPECT_EQ(after.framebuffers, before.framebuffers);
    EXPECT_EQ(after.buffers, before.buffers);
}
