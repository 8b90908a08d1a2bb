/*
 * Checks the table of shader programs, where each program has four variants made from one fragment
 * text by keeping or cutting two define lines. Some tests build them on an OpenGL context and ask
 * for the link status, some change a shader file and let the renderer's timed poll find it, and
 * others use a recording device that keeps the source text so that the cuts can be compared
 * exactly. Create makes the shader objects and Load fills them; until then the table hands out
 * null.
 */
#include "render/shader_programs.h"
#include "render_gl_support.h"

#include <chrono>
#include <epoxy/gl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using render::ShaderVariant;

// Needs a current GL context. A null shader, or one of another class, fails the cast and counts as
// not linked, as does program number 0.
bool LinkedCleanly(zoru::IShader* shader)
{
    auto* gl = dynamic_cast<zoru::ShaderOpenGL*>(shader);
    if (!gl || gl->program == 0) {
        return false;
    }
    GLint linked = 0;
    glGetProgramiv(gl->program, GL_LINK_STATUS, &linked);
    return linked == GL_TRUE;
}

// Each pair is high quality first, then the pixel art filter.
const ShaderVariant kVariants[4] = {{false, false}, {false, true}, {true, false}, {true, true}};

class ShaderPrograms : public render_test::RenderGlTest
{
};

TEST_F(ShaderPrograms, AllSixtyEightVariantsCompileAndLinkUnderMesa)
{
    MakeRenderer();
    const render::ShaderTable& table = post_fx->GetShaders();
    int linked = 0;
    for (int index = 0; index < render::kProgramCount; ++index) {
        for (const ShaderVariant& variant : kVariants) {
            const bool ok = LinkedCleanly(table.GetVariant(variant, index));
            EXPECT_TRUE(ok) << render::GetProgramFiles(index).fragment << " quality " << variant.high_quality
                            << " pixel art " << variant.pixel_art_filter;
            linked += ok ? 1 : 0;
        }
    }
    // 17 programs times 4 variants. Index 17 is one past the last and must give null, not a read
    // beyond the table.
    EXPECT_EQ(linked, 68);
    EXPECT_EQ(table.Get(17), nullptr);
    EXPECT_EQ(render::GetRenderModeTableEntry(2), table.Get(2));
}

// Writes the file with a time stamp `seconds` from now, so a one-second stamp sees the change.
void Touch(const std::string& path, int seconds)
{
    // The whole text is read and the input stream closed before the same path is opened for
    // output, since that opening empties the file.
    const std::string text = [&] {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // The temporary stream closes at the end of this statement; a write flushed after the stamp is
    // set would replace the stamp with the current time.
    std::ofstream(path) << text;
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() +
                                               std::chrono::seconds(seconds));
}

class ShaderReload : public render_test::RenderGlTest
{
protected:
    // Built before the test body runs, so it also catches what the first load in MakeRenderer
    // logs.
    render_test::ScopedLog log;
};

TEST_F(ShaderReload, TouchingAWatchedShaderRebuildsAtTheNextPoll)
{
    MakeRenderer();
    // Taking the log here keeps the first load's line out of the searches that follow.
    EXPECT_NE(log.TakeLog().find("Loading shaders..\n"), std::string::npos);
    Touch("data/shaders/post_glow1.frag", 5);
    for (int frame = 0; frame < 10; ++frame) {
        post_fx->Update(0.0f, 0.0f); // no time passes: no poll
    }
    EXPECT_EQ(log.TakeLog().find("Loading shaders.."), std::string::npos);
    // 0.2 seconds is enough for the poll to come due; the ten updates above added up to none.
    post_fx->Update(0.2f, 0.0f);
    const std::string reloaded = log.TakeLog();
    EXPECT_NE(reloaded.find("Loading shaders..\n"), std::string::npos);
    // The first and the last match are the same one, so a single change causes a single reload.
    EXPECT_EQ(reloaded.find("Loading shaders.."), reloaded.rfind("Loading shaders.."));
    EXPECT_TRUE(LinkedCleanly(post_fx->GetShaders().Get(render::PROGRAM::POST_GLOW1)));
}

// Reporting the compile and link errors is the graphics device's (on standard error); the loader adds
// nothing, and the broken program draws without a shader.
TEST_F(ShaderReload, AShaderThatDoesNotBuildLeavesItsProgramUnbuilt)
{
    MakeRenderer();
    log.TakeLog();
    // The text is appended before the stamp is moved, because the write itself would set the stamp
    // back to now.
    std::ofstream("data/shaders/post_glow1.frag", std::ios::app) << "this is not a shader {\n";
    std::filesystem::last_write_time("data/shaders/post_glow1.frag",
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
    post_fx->Update(0.2f, 0.0f);
    // Compared whole, so a second load or any message about the error would fail here.
    EXPECT_EQ(log.TakeLog(), "Loading shaders..\n");
    EXPECT_FALSE(LinkedCleanly(post_fx->GetShaders().Get(render::PROGRAM::POST_GLOW1)));
}

// [SECTION] Variant texts on the recording device

TEST(ShaderVariants, DefinesAreRemovedAsPlainTextPerVariant)
{
    as_test::TestPlatform platform;
    platform.WriteFile("data/shaders/default.vert", "vertex");
    platform.WriteFile("data/shaders/post_glow1.frag",
                       "a\n#define HIQ\n#define PIXEL_ART_FILTER\n#define HIQ_EXTRA\n");
    platform.WriteFile("data/shaders/post_glow2.frag", "plain\n#define PARTICLES\n");
    platform.WriteFile("data/shaders/post_final.frag", "#define SCREEN_EFFECTS\n#define LIGHTS\n");
    render_test::RecordingDevice device;
    render::ShaderTable table;
    table.Create(&device);
    EXPECT_EQ(device.created_shaders, 68); // four variants of each program, nothing more
    EXPECT_EQ(table.Get(0), nullptr);      // nothing before the first load
    table.Load(&device);
    // The unchecked cast relies on this device making FakeShader objects; their text is what
    // remained after the cuts.
    const auto text = [&](bool high, bool pixel, int index) {
        return static_cast<render_test::FakeShader*>(table.GetVariant({high, pixel}, index))->fragment;
    };
    const int glow1 = render::PROGRAM::POST_GLOW1;
    // Cutting the define leaves its line break, hence the empty lines, and also eats the start of
    // "#define HIQ_EXTRA". A new define whose name begins with one of the two switches would be
    // damaged the same way in the variants that lack that switch.
    EXPECT_EQ(text(false, false, glow1), "a\n\n\n_EXTRA\n");
    EXPECT_EQ(text(false, true, glow1), "a\n\n#define PIXEL_ART_FILTER\n_EXTRA\n");
    EXPECT_EQ(text(true, false, glow1), "a\n#define HIQ\n\n#define HIQ_EXTRA\n");
    EXPECT_EQ(text(true, true, glow1), "a\n#define HIQ\n#define PIXEL_ART_FILTER\n#define HIQ_EXTRA\n");
    // Any other define of a file is the file's own: every variant keeps it.
    for (const ShaderVariant& variant : kVariants) {
        EXPECT_EQ(text(variant.high_quality, variant.pixel_art_filter, render::PROGRAM::POST_GLOW2),
                  "plain\n#define PARTICLES\n");
        EXPECT_EQ(text(variant.high_quality, variant.pixel_art_filter, render::PROGRAM::POST_FINAL),
                  "#define SCREEN_EFFECTS\n#define LIGHTS\n");
        EXPECT_EQ(static_cast<render_test::FakeShader*>(table.GetVariant(variant, 0))->vertex, "vertex");
    }
    EXPECT_EQ(text(true, true, render::PROGRAM::SKY_GRADIENT), ""); // a missing file compiles as empty text
    table.Release();
}

TEST(ShaderVariants, OptionsChooseTheRowTheHalfAndTheFilterMode)
{
    struct Case
    {
        bool low_quality, pixel_art, low_resolution;
        // In these cases high is the opposite of low_quality, and second_half needs pixel art on
        // and low resolution off.
        bool high, second_half;
        // 1 goes with second_half and 2 with its absence: pixel art at low resolution gives 2, the
        // same as no pixel art.
        int filter;
    };
    for (const Case& c :
         {Case{false, true, false, true, true, 1}, Case{true, true, false, false, true, 1},
          Case{false, true, true, true, false, 2}, Case{false, false, false, true, false, 2}}) {
        render::RenderOptions options;
        options.rendering_low_quality = c.low_quality;
        options.rendering_pixel_art_antialiasing = c.pixel_art;
        options.rendering_low_resolution = c.low_resolution;
        const ShaderVariant variant = render::SelectVariant(options);
        EXPECT_EQ(variant.high_quality, c.high);
        EXPECT_EQ(variant.pixel_art_filter, c.second_half);
        EXPECT_EQ(static_cast<int>(render::SelectFilterMode(options)), c.filter);
    }
}

TEST(ShaderVariants, ShippedFragmentsUseTheExactDefineLines)
{
    int with_defines = 0;
    for (int index = 0; index < render::kProgramCount; ++index) {
        // Program paths start with the data folder itself, as in data/shaders/post_glow1.frag, so
        // the search begins one level above it.
        std::ifstream in(std::string(TOLVEK_DATA_DIR) + "/../" + render::GetProgramFiles(index).fragment);
        ASSERT_TRUE(in) << render::GetProgramFiles(index).fragment;
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        // The cut matches plain text with one space; a second space would leave the define
        // standing in every variant.
        EXPECT_EQ(text.find("#define  "), std::string::npos);
        // A file with both lines counts once, and the line break right after the name keeps longer
        // names such as HIQ_EXTRA from matching.
        with_defines += text.find("#define HIQ\n") != std::string::npos ||
                        text.find("#define PIXEL_ART_FILTER\n") != std::string::npos;
    }
    // Without this the test would also pass if no shipped file held either switch, and the
    // variants would then not differ.
    EXPECT_GT(with_defines, 0);
}

} // namespace
