/*
 * Checks what a SelkorAppConfig and the render host pass to each other, and how window and
 * back-buffer sizes are settled from the display's size. The sizing functions change the config in
 * place and return whether they changed sizes, so the tests check both the result and the fields.
 * Calls on one config build on each other, because has_been_started_before decides what a later
 * call does. The flag test looks at files below the save folder instead.
 */
#include "game/application/view/render_host.h"
#include "persistence/magic_numbers.h"
#include "persistence/persistence_fixture.h"
#include "persistence/selkor_app_config.h"
#include "render/post_fx.h"

#include <gtest/gtest.h>

namespace {

class RenderHost : public PersistenceFixture
{
};

TEST_F(RenderHost, OptionsComeFromTheConfigurationAndTheTunables)
{
    SelkorAppConfig config;
    config.rendering_low_resolution = true;
    config.graphics_settings.window_width = 1920; // a back buffer the window shows
    config.backbuffer_width = 1920;
    config.replay_recorder_max_budget_mb = 300;
    // The tunable is a global that outlives this test, so it is put back before the first
    // expectation can fail. The options are a copy taken while it was 400 and keep that value.
    const int saved = VIRTUAL_RESOLUTION_X;
    VIRTUAL_RESOLUTION_X = 400;
    GameRenderHost host(config);
    const render::RenderOptions options = host.GetOptions();
    VIRTUAL_RESOLUTION_X = saved;
    EXPECT_TRUE(options.rendering_low_resolution);
    EXPECT_EQ(options.backbuffer_width, 1920);
    EXPECT_EQ(options.replay_recorder_max_budget_mb, 300u);
    EXPECT_EQ(options.VIRTUAL_RESOLUTION_X, 400);
    // The host writes into the config it was built with, so the new budget of 150 shows up there
    // in place of 300.
    host.SetReplayRecorder(false, 150);
    EXPECT_FALSE(config.replay_recorder_enabled);
    EXPECT_EQ(config.replay_recorder_max_budget_mb, 150u);
}

TEST_F(RenderHost, ABackBufferLargerThanTheWindowAndTheDisplayIsCutToTheLarger)
{
    const struct
    {
        int width, height;
        int display_width, display_height;
        int kept_width, kept_height;
        // True when either side was cut. Width and height are limited separately: with a 1280x720
        // window on a 1600x900 display, 1920x720 loses width down to 1600 but keeps its 720 rows.
        bool cut;
    } cases[] = {
        {8192, 8192, 1920, 1080, 1920, 1080, true},
        {1280, 720, 1024, 768, 1280, 720, false}, // the window is larger than the display: it is shown
        {1280, 720, 1920, 1080, 1280, 720, false},
        {1920, 720, 1600, 900, 1600, 720, true},
        {8192, 8192, 0, 0, 8192, 8192, false}, // no display known
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        SelkorAppConfig config;
        config.graphics_settings.window_width = 1280;
        config.graphics_settings.window_height = 720;
        config.backbuffer_width = c.width;
        config.backbuffer_height = c.height;
        // A display size of 0 means unknown, not a limit of nothing: 8192 then stays, although the
        // window is only 1280 wide.
        EXPECT_EQ(CapBackbufferToShownSize(config, c.display_width, c.display_height), c.cut);
        EXPECT_EQ(config.backbuffer_width, c.kept_width);
        EXPECT_EQ(config.backbuffer_height, c.kept_height);
    }
}

TEST_F(RenderHost, AFirstStartInFullScreenTakesTheDisplaysSize)
{
    const struct
    {
        const char* what;
        bool started_before;
        int fullscreen;
        int display_width;
        // Sizing needs all three: no earlier start, a fullscreen value other than 0, and a known
        // display width.
        bool sized;
    } cases[] = {
        {"first start, full screen", false, 1, 1920, true}, {"first start, borderless", false, 2, 1920, true},
        {"first start in a window", false, 0, 1920, false}, {"a later start", true, 1, 1920, false},
        {"no display known", false, 1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SelkorAppConfig config;
        config.has_been_started_before = c.started_before;
        config.graphics_settings.fullscreen = c.fullscreen;
        // The height is 1080 in every row, so the last row shows that a missing width alone is
        // enough to refuse.
        EXPECT_EQ(UseDisplaySizeOnFirstStart(config, c.display_width, 1080), c.sized);
        // 1280x720 is the config's own default, as nothing here sets it; a changed default has to
        // be followed here.
        EXPECT_EQ(config.graphics_settings.window_width, c.sized ? 1920 : 1280);
        EXPECT_EQ(config.graphics_settings.window_height, c.sized ? 1080 : 720);
        EXPECT_EQ(config.backbuffer_width, c.sized ? 1920 : 1280);
        EXPECT_EQ(config.backbuffer_height, c.sized ? 1080 : 720);
    }
}

// The first world's hand-over ends the first start: sized once in full screen, never again after.
TEST_F(RenderHost, TheFirstStartEndsWithTheFirstWorldAndALaterOneKeepsTheSizes)
{
    SelkorAppConfig config;
    config.graphics_settings.fullscreen = 1;
    EXPECT_TRUE(FinishFirstStart(config, 1920, 1080));
    EXPECT_TRUE(config.has_been_started_before);
    EXPECT_EQ(config.backbuffer_width, 1920);
    // The first call has set has_been_started_before, so the larger display is ignored and
    // 1920x1080 stays.
    EXPECT_FALSE(FinishFirstStart(config, 2560, 1440));
    EXPECT_EQ(config.graphics_settings.window_width, 1920);
    EXPECT_EQ(config.backbuffer_height, 1080);

    // A new config is needed, since the one above already counts as started.
    SelkorAppConfig windowed;
    windowed.graphics_settings.fullscreen = 0;
    EXPECT_FALSE(FinishFirstStart(windowed, 1920, 1080));
    EXPECT_TRUE(windowed.has_been_started_before) << "a first start in a window is over all the same";
}

TEST_F(RenderHost, SetUpFlagIsAFileWhileItIsRaised)
{
    SelkorAppConfig config;
    GameRenderHost host(config);
    host.AddFlag(render::PostFx::kInitFlag);
    EXPECT_TRUE(Exists("save00/persistent/flags/_init_rendering_in_progress"));
    // This second host never raised the flag itself, so it can't be finding it in a member of the
    // first.
    EXPECT_TRUE(GameRenderHost(config).HasFlag(render::PostFx::kInitFlag)); // a later launch finds it
    EXPECT_TRUE(host.RemoveFlag(render::PostFx::kInitFlag));
    EXPECT_FALSE(Exists("save00/persistent/flags/_init_rendering_in_progress"));
}

} // namespace
