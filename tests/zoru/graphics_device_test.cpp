/*
 * Checks the OpenGL graphics device, from pure calculations up to a real window. The letterbox and
 * display tests call static functions, and one test uses a device that was never opened. The
 * others build a platform, a config and an idle app, call Init, then drive the device it returns
 * through frames and queued events. Results are read back as pixels, sizes or vsync state. The
 * last test expects start-up to end the process, so it runs in a child.
 */
#include "platform_test_support.h"
#include "zoru/desktop/graphics_opengl.h"
#include "zoru/gfx_test_support.h"
#include "zoru/iapplication.h"
#include "zoru/igraphics.h"

#include <SDL2/SDL.h>
#include <cstdlib>
#include <epoxy/gl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using zoru::GraphicsOpenGL;
using zoru_test::ScopedPlatform;
using zoru_test::SmallConfig;

namespace {

using gfx_test::IdleApp;

} // namespace

TEST(GraphicsDevice, LetterboxKeepsInternalAspectCentred)
{
    // One window size, the internal size drawn into it, and the rectangle expected: its offset
    // from the window's corner, then its size.
    struct Case
    {
        int w, h;
        float iw, ih;
        float x, y, vw, vh;
    };
    // The smaller of the two width and height ratios is the scale, and the space left over is
    // split evenly. For 1920 x 1200 over 1280 x 720 the ratios are 1.5 and 1.67, so the frame is
    // 1920 x 1080 with (1200 - 1080) / 2 = 60 above it. For 2560 x 1080 they are 2 and 1.5, which
    // puts the bars of 320 at the sides instead.
    const Case cases[] = {
        {1920, 1200, 1280, 720, 0, 60, 1920, 1080},
        {2560, 1080, 1280, 720, 320, 0, 1920, 1080},
        {1024, 768, 1024, 768, 0, 0, 1024, 768},
        {640, 480, 320, 240, 0, 0, 640, 480},
    };
    for (const Case& c : cases) {
        const GraphicsOpenGL::Viewport v = GraphicsOpenGL::ComputeViewport(c.w, c.h, c.iw, c.ih);
        EXPECT_FLOAT_EQ(v.x, c.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.y, c.y) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.width, c.vw) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.height, c.vh) << c.w << "x" << c.h;
    }
}

TEST(GraphicsDevice, DisplayIdIsClampedToTheDisplaysThereAre)
{
    EXPECT_EQ(GraphicsOpenGL::ChooseDisplay(5, 2), 1);
    EXPECT_EQ(GraphicsOpenGL::ChooseDisplay(-1, 2), 0);
    EXPECT_EQ(GraphicsOpenGL::ChooseDisplay(1, 2), 1);
    // With no displays at all the answer is still 0; clamping to count - 1 alone would give -1.
    EXPECT_EQ(GraphicsOpenGL::ChooseDisplay(3, 0), 0);
}

TEST(GraphicsDevice, SettingsGivenBeforeInitAreOnlyStored)
{
    GraphicsOpenGL graphics; // no window, no context
    GraphicsSettings settings;
    settings.vsync = 2;
    settings.fullscreen = 1;
    settings.caption = "stored";
    graphics.SetGraphicsSettings(settings);
    EXPECT_EQ(graphics.GetVsync(), 2);
    // Vsync counts as active from the stored mode alone, before there is a context to apply it to.
    EXPECT_TRUE(graphics.IsVsyncActive());
    EXPECT_EQ(graphics.GetFullscreen(), 1);
    EXPECT_EQ(graphics.GetGraphicsSettings().caption, "stored");
}

TEST(GraphicsDevice, OpensWindowAndClearsFrameToClearColour)
{
    ScopedPlatform platform;
    zoru::AppConfig config = SmallConfig();
    IdleApp app;
    platform->Init(&app, config.graphics_settings, &config);
    zoru::IGraphics* graphics = platform->GetGraphics();

    EXPECT_NE(graphics->GetGLInfo().find("GL Renderer: "), std::string::npos);
    EXPECT_EQ(graphics->GetWindowSize().x, 64.0f);
    EXPECT_EQ(graphics->GetViewportSize().x, 64.0f);
    EXPECT_EQ(graphics->GetViewportSize().y, 48.0f);
    EXPECT_EQ(graphics->GetInternalSize().x, 64.0f);

    graphics->SetClearColor(GraphicsColor(1.0f, 0.0f, 0.0f, 1.0f));
    graphics->BeginRendering();
    unsigned char pixel[4] = {};
    // The viewport fills this window, so any point inside it shows the clear colour; (10, 10) has
    // no special meaning.
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 0);

    graphics->SetClearBackground(false);
    graphics->SetClearColor(GraphicsColor(0.0f, 1.0f, 0.0f, 1.0f));
    // Green is set but clearing is off. Had this frame been cleared, red would read 0 instead of
    // 255.
    graphics->BeginRendering();
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255); // not cleared again
    graphics->EndRendering();
}

// The headless helpers keep the software renderer on the calling thread (see UseHeadlessVideo): after
// a drawn frame no thread of the renderer's is running.
TEST(GraphicsDevice, SoftwareRendererStartsNoThreadOfItsOwn)
{
    // A non-zero thread count asked for by the environment makes the renderer start threads, and
    // the check would then fail for a reason outside the helpers. Unset or "0" lets the test go
    // on.
    const char* chosen = std::getenv("LP_NUM_THREADS");
    if (chosen && std::string(chosen) != "0") {
        GTEST_SKIP() << "the environment sets LP_NUM_THREADS=" << chosen;
    }
    ScopedPlatform platform;
    zoru::AppConfig config = SmallConfig();
    IdleApp app;
    platform->Init(&app, config.graphics_settings, &config);
    zoru::IGraphics* graphics = platform->GetGraphics();
    graphics->BeginRendering();
    graphics->EndRendering();
    // Waits until the drawing is really done, so threads used for it would have been started
    // before they are listed.
    glFinish();

    std::string renderer_threads;
    // Linux keeps one directory per thread of the process here, with the thread's name in "comm".
    // Only names beginning with "llvmpipe" are collected, so threads of other libraries do not
    // matter.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("llvmpipe", 0) == 0) {
            renderer_threads += name + " ";
        }
    }
    EXPECT_EQ(renderer_threads, "");
}

TEST(GraphicsDevice, WindowSizeAndVsyncChangesApplyOnce)
{
    ScopedPlatform platform;
    zoru::AppConfig config = SmallConfig();
    IdleApp app;
    platform->Init(&app, config.graphics_settings, &config);
    zoru::IGraphics* graphics = platform->GetGraphics();

    // Twice as wide but no higher: the scale stays at min(128 / 64, 48 / 48) = 1, so the viewport
    // keeps its width of 64.
    graphics->SetWindowSize(128, 48);
    EXPECT_EQ(graphics->GetWindowSize().x, 128.0f);
    EXPECT_EQ(graphics->GetViewportSize().x, 64.0f);
    EXPECT_EQ(graphics->GetGraphicsSettings().window_width, 128);

    EXPECT_FALSE(graphics->IsVsyncActive());
    graphics->SetVsync(2);
    EXPECT_EQ(graphics->GetVsync(), 2);
    EXPECT_TRUE(graphics->IsVsyncActive());
    // Switches vsync off behind the stored mode, which stays 2. If the next call applied the mode
    // again, vsync would come back on.
    graphics->ApplyVsync(false);
    graphics->SetVsync(2); // unchanged mode: nothing applied
    EXPECT_FALSE(graphics->IsVsyncActive());

    std::vector<zoru::DisplayMode> modes;
    graphics->GetDisplayModes(&modes);
    for (size_t i = 0; i < modes.size(); ++i) {
        // The offscreen driver's one mode has no size; a listed one would show as "0 x 0".
        EXPECT_GT(modes[i].first, 0);
        EXPECT_GT(modes[i].second, 0);
        // Each mode is compared with those after it, so a mode listed twice is caught; an empty
        // list passes.
        for (size_t j = i + 1; j < modes.size(); ++j) {
            EXPECT_NE(modes[i], modes[j]);
        }
    }
}

// A window resized from outside: the frame is letterboxed into the whole new window (not left at its
// first size in a corner of it), the mouse maps onto it, and the settings keep the new size.
TEST(GraphicsDevice, AWindowResizedFromOutsideLetterboxesTheFrameIntoIt)
{
    ScopedPlatform platform;
    zoru::AppConfig config = SmallConfig();
    IdleApp app;
    platform->Init(&app, config.graphics_settings, &config);
    auto* graphics = static_cast<GraphicsOpenGL*>(platform->GetGraphics());

    // The new size travels only in the event's two data fields. It waits in SDL's queue until
    // HandleEvents takes it out.
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    event.window.data1 = 160;
    event.window.data2 = 96;
    SDL_PushEvent(&event);
    platform->HandleEvents();

    // 160 x 96 is wider than the internal 64 x 48: bars of 16 left and right, the frame 128 x 96.
    EXPECT_EQ(graphics->GetViewportSize().x, 128.0f);
    EXPECT_EQ(graphics->GetViewportSize().y, 96.0f);
    // The left bar is taken off first, then the scale of 2: (80 - 16) / 2 = 32 across and 48 / 2 =
    // 24 down.
    const zoru::GraphicsVec2 middle = graphics->ConvertToInternalPos(80, 48);
    EXPECT_EQ(middle.x, 32.0f);
    EXPECT_EQ(middle.y, 24.0f);
    EXPECT_EQ(graphics->GetGraphicsSettings().window_width, 160);
    EXPECT_EQ(graphics->GetGraphicsSettings().window_height, 96);

    graphics->OnWindowResized(0, 0); // a window without area changes nothing
    EXPECT_EQ(graphics->GetViewportSize().x, 128.0f);
}

// [SECTION] Adaptive vertical sync

namespace {
// A platform that reports whatever frame rate the test sets.
class FixedRatePlatform : public zoru::PlatformLinux
{
public:
    int GetFrameRate() override { return rate; }
    int rate = 60;
};
} // namespace

TEST(GraphicsDevice, AdaptiveVsyncFollowsTheAverageOf32Readings)
{
    ScopedPlatform<FixedRatePlatform> platform;
    zoru::AppConfig config = SmallConfig();
    config.graphics_settings.vsync = 2;
    IdleApp app;
    platform->Init(&app, config.graphics_settings, &config);
    zoru::IGraphics* graphics = platform->GetGraphics();
    // The readings live outside the device, so those of an earlier test could otherwise count
    // here. The expected averages need a history of 32 zeros.
    zoru::impl::ResetAdaptiveVsyncHistory();

    // Vsync starts on, so that the first low average has something to switch off: 60 / 32 = 1.875.
    graphics->ApplyVsync(true);
    graphics->EndRendering(); // average 1.875: switched off at once
    EXPECT_FALSE(graphics->IsVsyncActive());
    for (int reading = 2; reading <= 31; ++reading) {
        graphics->EndRendering();
        EXPECT_FALSE(graphics->IsVsyncActive()) << reading; // 31 readings: 58.125, below 59
    }
    graphics->EndRendering();
    EXPECT_TRUE(graphics->IsVsyncActive()); // 32 readings: 60

    platform->rate = 55;
    for (int reading = 0; reading < 32; ++reading) {
        graphics->EndRendering(); // between 54 and 59: nothing changes
    }
    EXPECT_TRUE(graphics->IsVsyncActive());
    // The same band works from the other side: with the average at 55, vsync that is off is not
    // switched on either.
    graphics->ApplyVsync(false);
    graphics->EndRendering();
    EXPECT_FALSE(graphics->IsVsyncActive());
}

// [SECTION] Start-up failure

TEST(GraphicsDevice, WindowThatCannotOpenIsReportedAndExitsNonZero)
{
    // This style starts the test program afresh for the child instead of only forking, so no
    // threads or SDL state of earlier tests are carried into it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern is matched against the child's stderr, hence the redirection of stdout inside
    // the block. The driver variable is changed in the child only, so later tests keep theirs.
    EXPECT_EXIT(
        {
            zoru_test::StdoutToStderr();
            setenv("SDL_VIDEODRIVER", "nonexistent", 1);
            ScopedPlatform platform;
            zoru::AppConfig config = SmallConfig();
            IdleApp app;
            platform->Init(&app, config.graphics_settings, &config);
        },
        testing::ExitedWithCode(1), "ERROR: Video initialization failed:  .*nonexistent");
}
