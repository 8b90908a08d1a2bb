/*
 * Checks how vertices get from the graphics interface to the device and on to pixels. The plain
 * tests call DrawTexture on a recording device that keeps the converted vertices, draw parameters
 * and texture binds, so no OpenGL context is involved. The fixture tests use a real device: most
 * draw into a 64 x 48 render texture between BeginRenderingToTexture and EndRenderingToTexture,
 * then read it back and look at single pixels. Some also query OpenGL state directly, to see that
 * a call leaves nothing switched on or bound.
 */
#include "gfx_test_support.h"
#include "zoru/desktop/texture_opengl.h"
#include "zoru/irender_texture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using gfx_test::GfxTest;
using gfx_test::PixelAt;
using gfx_test::Rgba;
using zoru::GraphicsVec2;

namespace {

constexpr int kW = 64;
constexpr int kH = 48;

// Records what DrawTexture hands to the device instead of drawing.
class RecordingGraphics : public zoru::IGraphics
{
public:
    // Null is recorded too, so an unbind shows up as an entry in its place in the order.
    void BindTexture(zoru::ITexture* texture) override { bound.push_back(texture); }
    void DrawVertices(const zoru::Vertex_PosTexColor* vertices, int num_vertices,
                      const zoru::DrawParams& params) override
    {
        // Copied, so the vertices can be checked after the call returns. Each draw replaces the
        // previous one, while bound and draws keep adding up over the life of the object.
        drawn.assign(vertices, vertices + num_vertices);
        last_params = params;
        ++draws;
    }
    std::vector<zoru::ITexture*> bound;
    std::vector<zoru::Vertex_PosTexColor> drawn;
    zoru::DrawParams last_params;
    int draws = 0;
};

// A 100 x 60 picture padded to 128 x 64, as the device makes it; no OpenGL object needed here.
void MakePadded(zoru::TextureOpenGL& texture)
{
    texture.width = 100;
    texture.height = 60;
    texture.real_width = 128;
    texture.real_height = 64;
    // The used part ends at 100 / 128 = 0.78125 across and 60 / 64 = 0.9375 down. The two differ,
    // so swapped axes would show in the checks.
    texture.uv_x1 = 100.0f / 128.0f;
    texture.uv_y1 = 60.0f / 64.0f;
}

// The corners go round the outline, and positions[i] belongs with coords[i]. tw and th are in
// texture pixels, not fractions, so 2, 2 stretches a whole 2 x 2 texture over the target.
void FullQuad(GraphicsVec2 (&positions)[4], GraphicsVec2 (&coords)[4], float tw, float th)
{
    positions[0] = GraphicsVec2(0, 0);
    positions[1] = GraphicsVec2(kW, 0);
    positions[2] = GraphicsVec2(kW, kH);
    positions[3] = GraphicsVec2(0, kH);
    coords[0] = GraphicsVec2(0, 0);
    coords[1] = GraphicsVec2(tw, 0);
    coords[2] = GraphicsVec2(tw, th);
    coords[3] = GraphicsVec2(0, th);
}

// The buffer holds 64 * 48 * 4 = 12288 bytes, four for each pixel. The target's size is not asked
// for, so it must have been created as kW x kH.
std::vector<std::uint8_t> ReadTarget(zoru::IGraphics* graphics, zoru::IRenderTexture* target)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kW) * kH * 4);
    graphics->ReadRenderTexturePixels(target, pixels.data());
    return pixels;
}

class VertexDrawingGL : public GfxTest
{
};

} // namespace

TEST(VertexDrawing, DrawTextureMapsPixelCoordinatesIntoTheUvRectangle)
{
    RecordingGraphics graphics;
    zoru::TextureOpenGL texture;
    MakePadded(texture);
    GraphicsVec2 positions[2] = {GraphicsVec2(1, 2), GraphicsVec2(3, 4)};
    // The far corner of the picture, (100, 60), must come out at (0.78125, 0.9375) and not at (1,
    // 1), which would take in the padding.
    GraphicsVec2 coords[2] = {GraphicsVec2(0, 0), GraphicsVec2(100, 60)};
    graphics.DrawTexture(&texture, positions, coords, 2, GraphicsColor(1, 1, 1, 0.5f), 5);
    ASSERT_EQ(graphics.drawn.size(), 2u);
    EXPECT_FLOAT_EQ(graphics.drawn[0].s, 0.0f);
    EXPECT_FLOAT_EQ(graphics.drawn[0].t, 0.0f);
    EXPECT_FLOAT_EQ(graphics.drawn[1].s, 0.78125f);
    EXPECT_FLOAT_EQ(graphics.drawn[1].t, 0.9375f);
    EXPECT_EQ(graphics.drawn[1].x, 3.0f);
    EXPECT_EQ(graphics.drawn[1].a, 127); // 0.5 * 255 truncated
    EXPECT_EQ(graphics.drawn[1].r, 255);
    EXPECT_EQ(graphics.last_params.primitive_type, 5);
    EXPECT_EQ(graphics.last_params.flags, 0);
    // Bound for the draw, unbound after it.
    ASSERT_EQ(graphics.bound.size(), 2u);
    EXPECT_EQ(graphics.bound[0], &texture);
    EXPECT_EQ(graphics.bound[1], nullptr);

    // A view on the right half whose external size is 50 x 60.
    zoru::TextureOpenGL view;
    MakePadded(view);
    // These fractions are relative to the used rectangle, not the padded one: the left edge
    // becomes 0.5 * 0.78125 = 0.390625.
    view.SetUVCoords(0.5f, 0.0f, 1.0f, 1.0f);
    view.SetExternalSize(50, 60);
    // A separate array, because DrawTexture writes to the coordinates it is given. The x of 50 is
    // scaled by 100 / 50 = 2 to 100, and passing the same array again would scale it twice.
    GraphicsVec2 view_coords[2] = {GraphicsVec2(0, 0), GraphicsVec2(50, 60)};
    graphics.DrawTexture(&view, positions, view_coords, 2, GraphicsColor(1, 1, 1, 1), 5);
    EXPECT_FLOAT_EQ(graphics.drawn[0].s, 0.390625f);
    EXPECT_FLOAT_EQ(graphics.drawn[1].s, 0.78125f);
    EXPECT_FLOAT_EQ(graphics.drawn[1].t, 0.9375f);
    // The caller's coordinates were scaled in place by the external scale.
    EXPECT_FLOAT_EQ(view_coords[1].x, 100.0f);
}

TEST(VertexDrawing, DrawTextureSkipsTransparentColourAndNullTextureAndUsesCurrentBlendMode)
{
    RecordingGraphics graphics;
    zoru::TextureOpenGL texture;
    MakePadded(texture);
    GraphicsVec2 positions[4];
    GraphicsVec2 coords[4];
    // The quad itself is valid, so only the zero alpha or the null texture can be the reason that
    // nothing is drawn.
    FullQuad(positions, coords, 100, 60);
    graphics.DrawTexture(&texture, positions, coords, 4, GraphicsColor(1, 1, 1, 0), 5);
    graphics.DrawTexture(nullptr, positions, coords, 4, GraphicsColor(1, 1, 1, 1), 5);
    EXPECT_EQ(graphics.draws, 0);

    // Two different modes are pushed so that the top of the stack can be told from what lies below
    // it. With both popped, the mode is back to NORMAL.
    graphics.PushBlendMode(zoru::BLEND_MODE::ADDITIVE);
    graphics.PushBlendMode(zoru::BLEND_MODE::PURE_ADDITIVE);
    graphics.DrawTexture(&texture, positions, coords, 4, GraphicsColor(1, 1, 1, 1), 5);
    EXPECT_EQ(graphics.last_params.blend_mode, zoru::BLEND_MODE::PURE_ADDITIVE);
    graphics.PopBlendMode();
    EXPECT_EQ(graphics.GetBlendMode(), zoru::BLEND_MODE::ADDITIVE);
    graphics.PopBlendMode();
    EXPECT_EQ(graphics.GetBlendMode(), zoru::BLEND_MODE::NORMAL);
}

// Source texel (200, 100, 50, 128) over a target cleared to (40, 80, 120, 200), by each blend mode's factors.
TEST_F(VertexDrawingGL, TexturedQuadInEachBlendModeGivesTheBlendedPixel)
{
    // Blending works on channels from 0 to 1, so the byte values are divided by 255 here and
    // scaled back up for the comparison.
    const float s[4] = {200 / 255.f, 100 / 255.f, 50 / 255.f, 128 / 255.f};
    const float d[4] = {40 / 255.f, 80 / 255.f, 120 / 255.f, 200 / 255.f};
    const float sa = s[3];
    struct Case
    {
        int mode;
        float colour_src, colour_dst; // factors on the colour channels
        float alpha_src, alpha_dst;   // factors on alpha
    };
    const Case cases[] = {
        {zoru::BLEND_MODE::NORMAL, sa, 1 - sa, sa, 1 - sa},
        {zoru::BLEND_MODE::ADDITIVE, sa, 1, sa, 1},
        {zoru::BLEND_MODE::ADDITIVE_SEPARATE, sa, 1, sa, 1},
        {zoru::BLEND_MODE::NORMAL_ADD_ALPHA, sa, 1 - sa, sa, 1},
        {zoru::BLEND_MODE::ALPHA_ONLY_ADDITIVE, 0, 1, 1, 1},
        {zoru::BLEND_MODE::COLOR_ONLY_ADDITIVE, sa, 1, 0, 1},
        {zoru::BLEND_MODE::PURE_ADDITIVE, 1, 1, 1, 1},
    };

    zoru::ITexture* texture = graphics->CreateTexture(2, 2, zoru::TEXTURE_FORMAT::RGBA);
    ASSERT_NE(texture, nullptr);
    std::vector<std::uint8_t> texels;
    for (int i = 0; i < 4; ++i) {
        // All four texels are alike, so the result does not depend on which of them a pixel
        // samples.
        texels.insert(texels.end(), {200, 100, 50, 128});
    }
    graphics->SetTextureData(texture, texels.data());
    graphics->SetTextureFilteringMode(texture, zoru::TEXTURE_FILTERING_MODE::NEAREST);
    zoru::IRenderTexture* target =
        graphics->CreateRenderTexture(kW, kH, zoru::TEXTURE_FILTERING_MODE::NEAREST);

    // Each round clears the target to d again, so no case sees the pixels of the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        graphics->BeginRenderingToTexture(target, true, false, d[0], d[1], d[2], d[3]);
        // Must come before DrawTexture, which takes the current mode. The pop after it leaves the
        // stack as it was for the next case.
        graphics->PushBlendMode(c.mode);
        GraphicsVec2 positions[4];
        GraphicsVec2 coords[4];
        FullQuad(positions, coords, 2, 2);
        graphics->DrawTexture(texture, positions, coords, 4, GraphicsColor(1, 1, 1, 1), 5);
        graphics->PopBlendMode();
        graphics->EndRenderingToTexture(target);

        const std::vector<std::uint8_t> pixels = ReadTarget(graphics, target);
        // The centre pixel, (32, 24), lies well away from the edges of the quad.
        const Rgba got = PixelAt(pixels, kW, kW / 2, kH / 2);
        const int channels[4] = {got.r, got.g, got.b, got.a};
        for (int i = 0; i < 4; ++i) {
            const float src = i < 3 ? c.colour_src : c.alpha_src;
            const float dst = i < 3 ? c.colour_dst : c.alpha_dst;
            // NORMAL on red gives 200 * 0.502 + 40 * 0.498, about 120. PURE_ADDITIVE on alpha
            // gives 128 + 200 = 328, which the min holds at 255, as the target cannot store more.
            const float expected = std::min(1.0f, s[i] * src + d[i] * dst) * 255.0f;
            // The margin of two levels allows for rounding to 8 bits.
            EXPECT_NEAR(channels[i], expected, 2.0) << "channel " << i;
        }
        EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE); // switched off again after each draw
    }
    graphics->DestroyRenderTexture(target);
    graphics->ReleaseTexture(texture);
}

TEST_F(VertexDrawingGL, VertexBufferDrawsItsVerticesAndEmpties)
{
    zoru::VertexBuffer* buffer = graphics->CreateVertexBuffer(zoru::VERTEX_FORMAT::POS_COLOR);
    ASSERT_NE(buffer, nullptr);
    // Two floats for the position and four colour bytes: 8 + 4 = 12.
    EXPECT_EQ(buffer->vertex_size, 12);
    EXPECT_EQ(buffer->num_vertices, 0);
    // The left half of the target, green.
    const zoru::Vertex_PosColor quad[4] = {
        {0, 0, 0, 255, 0, 255}, {32, 0, 0, 255, 0, 255}, {32, kH, 0, 255, 0, 255}, {0, kH, 0, 255, 0, 255}};
    graphics->SetVertexBufferData(buffer, quad, 4);
    EXPECT_EQ(buffer->num_vertices, 4);

    zoru::IRenderTexture* target =
        graphics->CreateRenderTexture(kW, kH, zoru::TEXTURE_FILTERING_MODE::NEAREST);
    graphics->BeginRenderingToTexture(target, true, false, 0, 0, 0, 1);
    graphics->BindTexture(nullptr); // untextured: the target's own texture is still bound after creation
    zoru::DrawParams params;
    params.primitive_type = zoru::PRIMITIVE_TYPE::TRIANGLE_FAN;
    graphics->DrawVertices(buffer, 0, 4, params);
    graphics->EndRenderingToTexture(target);
    const std::vector<std::uint8_t> pixels = ReadTarget(graphics, target);
    // x = 10 is inside the quad, which ends at x = 32; x = 50 is outside and keeps the black of
    // the clear.
    EXPECT_EQ(PixelAt(pixels, kW, 10, 10).g, 255);
    EXPECT_EQ(PixelAt(pixels, kW, 50, 10).g, 0);

    graphics->SetVertexBufferData(buffer, nullptr, 0);
    EXPECT_EQ(buffer->num_vertices, 0);
    // Starts at -1 so that a query that wrote nothing could not pass for "no buffer bound".
    GLint bound = -1;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    graphics->DestroyRenderTexture(target);
    graphics->DestroyVertexBuffer(buffer);
}

TEST_F(VertexDrawingGL, LinesTakeTheirWidthAndSmoothingIsSwitchedOffAfter)
{
    zoru::IRenderTexture* target =
        graphics->CreateRenderTexture(kW, kH, zoru::TEXTURE_FILTERING_MODE::NEAREST);
    graphics->BindTexture(nullptr);
    // Clears the target, draws one horizontal line at y = 20 and counts the lit rows in column 30,
    // far from both ends of the line. That count is the line's thickness in pixels.
    const auto lit_rows_in_column = [&](float width, int flags) {
        graphics->BeginRenderingToTexture(target, true, false, 0, 0, 0, 1);
        const zoru::Vertex_PosColor line[2] = {{0, 20, 255, 255, 255, 255}, {kW, 20, 255, 255, 255, 255}};
        zoru::DrawParams params;
        params.primitive_type = zoru::PRIMITIVE_TYPE::LINES;
        params.line_width = width;
        params.flags = flags;
        graphics->DrawVertices(line, 2, params);
        graphics->EndRenderingToTexture(target);
        const std::vector<std::uint8_t> pixels = ReadTarget(graphics, target);
        int lit = 0;
        for (int y = 0; y < kH; ++y) {
            lit += PixelAt(pixels, kW, 30, y).r > 0 ? 1 : 0;
        }
        return lit;
    };
    EXPECT_EQ(lit_rows_in_column(1.0f, 0), 1);
    EXPECT_EQ(lit_rows_in_column(2.0f, 0), 2);
    // Smoothing can spread the line over extra, partly lit rows, and any red above 0 counts as
    // lit, so only a lower bound is checked.
    EXPECT_GE(lit_rows_in_column(2.0f, 2), 2);
    EXPECT_EQ(glIsEnabled(GL_LINE_SMOOTH), GL_FALSE);
    graphics->DestroyRenderTexture(target);
}

TEST_F(VertexDrawingGL, SetCurrentShaderEnablesOnceAndNullOnlyDisables)
{
    zoru::IShader* shader = graphics->CreateShader();
    graphics->InitShaderFromString(shader, "void main() { gl_Position = ftransform(); }",
                                   "void main() { gl_FragColor = vec4(1.0); }");
    graphics->SetCurrentShader(shader);
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_NE(program, 0);
    EXPECT_EQ(graphics->GetCurrentShader(), shader);
    graphics->SetCurrentShader(nullptr);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);
    EXPECT_EQ(graphics->GetCurrentShader(), nullptr);
    // The test deletes the shader itself, and only after the device has dropped it, so the current
    // shader never points to a freed object.
    delete shader;
}

TEST_F(VertexDrawingGL, BufferOfFourCoordinateFormatIsNotImplemented)
{
    zoru::VertexBuffer* buffer = graphics->CreateVertexBuffer(zoru::VERTEX_FORMAT::POS_TEX4_COLOR);
    EXPECT_EQ(buffer->vertex_size, 28);
    zoru::DrawParams params;
    // In this style the child process runs the test again from its start instead of going on from
    // a fork, which matters when the process may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            zoru_test::StdoutToStderr();
            graphics->DrawVertices(buffer, 0, 0, params);
        },
        "Not implemented");
    // The draw ended only the child process; the buffer made in this one still has to be freed.
    graphics->DestroyVertexBuffer(buffer);
}
