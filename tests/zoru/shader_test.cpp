/*
 * Compiles small GLSL programs through the graphics device, then checks the drawn pixels, the
 * program state in OpenGL and the fields of the concrete shader object behind the interface. A
 * shader is created empty, filled from strings or files, enabled or made current, given its
 * parameters and deleted by the test. Uniform locations are kept in a per-shader cache that has to
 * be emptied when the program goes. The failure tests follow a shader back to the empty state,
 * where its program is 0 and it no longer counts as compiled.
 */
#include "gfx_test_support.h"
#include "zoru/desktop/shader_opengl.h"
#include "zoru/irender_texture.h"
#include "zoru/ishader.h"

#include <fstream>
#include <gtest/gtest.h>
#include <vector>

using gfx_test::PixelAt;
using gfx_test::Rgba;

namespace {

class Shader : public gfx_test::GfxTest
{
};

// ftransform() applies the matrices of the fixed pipeline, so vertices can stay in internal
// coordinates. The vertex colour is not passed on.
const char* kVertex = "void main() { gl_Position = ftransform(); }";
const char* kColourFragment = "uniform vec4 u_color; void main() { gl_FragColor = u_color; }";
// Both samplers and mix_amount feed the output. A uniform that has no effect may be dropped by the
// GLSL compiler, and its location would then be -1.
const char* kTwoTextureFragment =
    "uniform sampler2D tex_a; uniform sampler2D tex_b; uniform float mix_amount;\n"
    "void main() { gl_FragColor = mix(texture2D(tex_a, vec2(0.5)),\n"
    "                                 texture2D(tex_b, vec2(0.5)), mix_amount); }";

// Gives null if the shader is of another class; the tests use the result unchecked.
zoru::ShaderOpenGL* AsGL(zoru::IShader* shader)
{
    return dynamic_cast<zoru::ShaderOpenGL*>(shader);
}

} // namespace

TEST_F(Shader, UniformColoursATarget)
{
    zoru::IShader* shader = graphics->CreateShader();
    graphics->InitShaderFromString(shader, kVertex, kColourFragment);
    ASSERT_TRUE(graphics->IsShaderCompiled(shader));
    zoru::IRenderTexture* target =
        graphics->CreateRenderTexture(64, 48, zoru::TEXTURE_FILTERING_MODE::NEAREST);

    graphics->BeginRenderingToTexture(target, true, false, 0.0f, 0.0f, 0.0f, 1.0f);
    graphics->SetCurrentShader(shader);
    graphics->SetShaderParameter(shader, "u_color", 0.2f, 0.4f, 0.6f, 1.0f);
    // White vertices, so a draw that bypassed the shader would read 255 in each channel rather
    // than the uniform's colour.
    const zoru::Vertex_PosColor quad[4] = {{0, 0, 255, 255, 255, 255},
                                           {64, 0, 255, 255, 255, 255},
                                           {64, 48, 255, 255, 255, 255},
                                           {0, 48, 255, 255, 255, 255}};
    zoru::DrawParams params;
    params.primitive_type = zoru::PRIMITIVE_TYPE::TRIANGLE_FAN;
    graphics->DrawVertices(quad, 4, params);
    // Switched off before the target ends, so that later drawing does not run through this
    // program.
    graphics->SetCurrentShader(nullptr);
    graphics->EndRenderingToTexture(target);

    std::vector<std::uint8_t> pixels(64 * 48 * 4);
    graphics->ReadRenderTexturePixels(target, pixels.data());
    const Rgba pixel = PixelAt(pixels, 64, 30, 20);
    // 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153; a difference of 1 leaves room for rounding.
    EXPECT_NEAR(pixel.r, 51, 1);
    EXPECT_NEAR(pixel.g, 102, 1);
    EXPECT_NEAR(pixel.b, 153, 1);
    graphics->DestroyRenderTexture(target);
    delete shader;
}

TEST_F(Shader, TextureParametersTakeUnitsFromTwoAgainAfterEachEnable)
{
    zoru::IShader* shader = graphics->CreateShader();
    graphics->InitShaderFromString(shader, kVertex, kTwoTextureFragment);
    ASSERT_TRUE(graphics->IsShaderCompiled(shader));
    zoru::ITexture* a = graphics->CreateTexture(4, 4, zoru::TEXTURE_FORMAT::RGBA);
    zoru::ITexture* b = graphics->CreateTexture(4, 4, zoru::TEXTURE_FORMAT::RGBA);
    const GLuint program = AsGL(shader)->program;

    graphics->EnableShader(shader);
    // Texture parameters take units in the order in which they are set, starting at 2: tex_a gets
    // 2 and tex_b gets 3.
    graphics->SetShaderParameter(shader, "tex_a", a, zoru::TEXTURE_FILTERING_MODE::NEAREST);
    graphics->SetShaderParameter(shader, "tex_b", b, zoru::TEXTURE_FILTERING_MODE::NEAREST);
    GLint unit_a = -1;
    GLint unit_b = -1;
    glGetUniformiv(program, glGetUniformLocation(program, "tex_a"), &unit_a);
    glGetUniformiv(program, glGetUniformLocation(program, "tex_b"), &unit_b);
    EXPECT_EQ(unit_a, 2);
    EXPECT_EQ(unit_b, 3);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    // Setting parameters switches units, and glBindTexture acts on the active one. Unit 0 must be
    // active again, or the next plain bind would replace a shader's texture instead.
    EXPECT_EQ(active, GL_TEXTURE0);

    // Enabling again starts the count over. tex_b is now the first texture set and moves from unit
    // 3 to 2; without the restart it would get 4, and repeated enables would run out of units.
    graphics->EnableShader(shader);
    graphics->SetShaderParameter(shader, "tex_b", a, zoru::TEXTURE_FILTERING_MODE::NEAREST);
    glGetUniformiv(program, glGetUniformLocation(program, "tex_b"), &unit_b);
    EXPECT_EQ(unit_b, 2);
    graphics->DisableShader(shader);
    graphics->ReleaseTexture(a);
    graphics->ReleaseTexture(b);
    delete shader;
}

TEST_F(Shader, MissingParameterIsCachedAsMinusOne)
{
    zoru::IShader* shader = graphics->CreateShader();
    graphics->InitShaderFromString(shader, kVertex, kColourFragment);
    EXPECT_TRUE(graphics->HasShaderParameter(shader, "u_color"));
    EXPECT_FALSE(graphics->HasShaderParameter(shader, "no_such_uniform"));
    // Checked before the lookup below, because operator[] would itself insert a 0 for a name that
    // is not there.
    ASSERT_EQ(AsGL(shader)->uniform_locations.count("no_such_uniform"), 1u);
    EXPECT_EQ(AsGL(shader)->uniform_locations["no_such_uniform"], -1);
    // Served from the cache: a planted value comes back without asking OpenGL.
    AsGL(shader)->uniform_locations["no_such_uniform"] = 5;
    // The planted 5 is not -1, so the uniform counts as present although the program has none of
    // that name.
    EXPECT_TRUE(graphics->HasShaderParameter(shader, "no_such_uniform"));
    delete shader;
}

TEST_F(Shader, SyntaxErrorPrintsBothLogsAndLeavesTheShaderReleased)
{
    zoru::IShader* shader = graphics->CreateShader();
    testing::internal::CaptureStderr();
    graphics->InitShaderFromString(shader, kVertex, "void main() { gl_FragColor = vec4(1.0) oops; }");
    const std::string err = testing::internal::GetCapturedStderr();
    // A fragment stage that fails to compile does not stop the link from being tried, so both
    // messages are expected from one call.
    EXPECT_NE(err.find("GLSL compile failure:\n"), std::string::npos);
    EXPECT_NE(err.find("GLSL link failure: "), std::string::npos);
    EXPECT_FALSE(graphics->IsShaderCompiled(shader));
    // Names back at 0 and an empty cache mean that no location of the failed program can be used
    // with a later one.
    EXPECT_EQ(AsGL(shader)->program, 0u);
    EXPECT_EQ(AsGL(shader)->fragment_shader, 0u);
    EXPECT_TRUE(AsGL(shader)->uniform_locations.empty());
    // Releasing again only clears.
    graphics->ReleaseShader(shader);
    EXPECT_FALSE(graphics->IsShaderCompiled(shader));
    delete shader;
}

TEST_F(Shader, CompilesFromFilesAndAMissingFileLeavesItUncompiled)
{
    // Each unnamed stream is closed at the end of its statement, so the text is on disk before
    // InitShader opens the files.
    std::ofstream("colour.vert") << kVertex;
    std::ofstream("colour.frag") << kColourFragment;
    zoru::IShader* shader = graphics->CreateShader();
    graphics->InitShader(shader, "colour.vert", "colour.frag");
    EXPECT_TRUE(graphics->IsShaderCompiled(shader));
    EXPECT_NE(AsGL(shader)->program, 0u);

    // The stage stays 0; whether a vertex-only program links is the driver's business (Mesa links it).
    graphics->InitShader(shader, "colour.vert", "missing.frag");
    // The shader held a working program from the first call. The second must drop it and not go on
    // reporting the old one as compiled.
    EXPECT_EQ(AsGL(shader)->fragment_shader, 0u);
    EXPECT_FALSE(graphics->IsShaderCompiled(shader));
    delete shader;
}

TEST_F(Shader, EndRenderingSwitchesTheCurrentShaderOff)
{
    zoru::IShader* shader = graphics->CreateShader();
    graphics->InitShaderFromString(shader, kVertex, kColourFragment);
    graphics->SetCurrentShader(shader);
    graphics->EndRendering();
    // The device's record and OpenGL's own state are both checked, since clearing one without the
    // other would leave later drawing in the old program or hide that it is.
    EXPECT_EQ(graphics->GetCurrentShader(), nullptr);
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);
    delete shader;
}
