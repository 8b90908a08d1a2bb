/*
 * Builds render::PostFx on a recording device and a settable host, runs set-up or whole frames,
 * and checks what reached them: target sizes, log text, textures, uniforms, quads and the order of
 * calls. What a test wants seen during set-up (flags, options, image files, loadable names) has to
 * be in place before the PostFx is constructed. A frame here runs BeginForeground and then
 * FinalPass, sometimes with BeginBackground first. The device's lists grow from frame to frame, so
 * a test that looks at one frame clears them or reads the last entry. ShapedRandom is tested
 * apart, without the fixture.
 */
#include "render/post_fx.h"
#include "render_test_support.h"
#include "support/log_capture.h"
#include "zoru/image_file.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using render::PostFx;
using render::RenderTarget;

// A PostFx made in a test body is a local, so it is destroyed before these members. That matters
// because it holds pointers to the device and the host.
class PostFxSetUp : public LogCapture
{
protected:
    // Reads the size from the texture itself, so it shows what was really allocated. The target
    // must exist: the pointer is used unchecked.
    std::pair<int, int> Size(const PostFx& post_fx, RenderTarget target)
    {
        zoru::ITexture* texture = post_fx.GetTarget(target)->GetTexture();
        return {texture->GetWidth(), texture->GetHeight()};
    }
    // A one-pixel image of the given bytes under the working folder.
    void WritePixel(const std::string& path, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
    {
        const std::uint8_t pixel[4] = {r, g, b, a};
        const std::vector<std::uint8_t> png = zoru::EncodePng(1, 1, 4, pixel, 4);
        // The string is built from iterators because PNG data contains zero bytes, and building it
        // from a plain char pointer would stop at the first one.
        platform.WriteFile(path, std::string(png.begin(), png.end()));
    }

    as_test::TestPlatform platform;
    render_test::RecordingDevice device;
    render_test::FakeHost host;
};

TEST_F(PostFxSetUp, TargetSizesFollowTheBackBufferOrTheVirtualResolution)
{
    {
        PostFx post_fx(&device, &host);
        EXPECT_EQ(Size(post_fx, RenderTarget::kBackground), std::make_pair(1280, 720));
        EXPECT_EQ(Size(post_fx, RenderTarget::kGlowParticles), std::make_pair(1280, 720));
        // A quarter of the back buffer each way: 1280 / 4 = 320 and 720 / 4 = 180.
        EXPECT_EQ(Size(post_fx, RenderTarget::kLight), std::make_pair(320, 180));
        EXPECT_EQ(Size(post_fx, RenderTarget::kGlowA), std::make_pair(431, 242));
        EXPECT_EQ(Size(post_fx, RenderTarget::kGlowReprojection), std::make_pair(431, 242));
        EXPECT_EQ(device.live_targets, 8); // seven targets and the recorder's capture target
        host.options.rendering_low_resolution = true;
        post_fx.Update(0.0f, 0.0f);
        post_fx.CreateRenderTargets();
        // The width keeps the window's shape at 240 rows: 240 * 1280 / 720 = 426.67, cut to 426.
        EXPECT_EQ(Size(post_fx, RenderTarget::kBackground), std::make_pair(426, 240));
        EXPECT_EQ(Size(post_fx, RenderTarget::kForeground), std::make_pair(426, 240));
        // Still eight, so making the targets again released the old set; a set left behind would
        // raise the count.
        EXPECT_EQ(device.live_targets, 8);
    }
    // The inner scope has ended, so the destructor has to have given back every target, the
    // recorder's included.
    EXPECT_EQ(device.live_targets, 0);
}

// The Options page changes the configuration and makes the targets again in the same frame, before the
// renderer's next update: the targets follow the option as it now stands, both ways.
TEST_F(PostFxSetUp, TargetsMadeAgainFollowTheOptionBeforeTheNextUpdate)
{
    PostFx post_fx(&device, &host);
    // Three turns, so that the change is seen in both directions and low resolution is also
    // reached from targets that were remade before.
    const struct
    {
        bool low_resolution;
        std::pair<int, int> size;
    } turns[] = {{true, {426, 240}}, {false, {1280, 720}}, {true, {426, 240}}};
    for (const auto& turn : turns) {
        host.options.rendering_low_resolution = turn.low_resolution;
        post_fx.CreateRenderTargets();
        EXPECT_EQ(Size(post_fx, RenderTarget::kBackground), turn.size) << turn.low_resolution;
        EXPECT_EQ(Size(post_fx, RenderTarget::kForeground), turn.size) << turn.low_resolution;
        // No Update runs in this loop, so CreateRenderTargets itself has to refresh the stored
        // options.
        EXPECT_EQ(post_fx.GetOptions().rendering_low_resolution, turn.low_resolution);
    }
}

TEST_F(PostFxSetUp, CrashedSetUpTurnsTheRecorderOffBeforeItIsAllocated)
{
    // A flag already present when the constructor runs stands for a set-up that began earlier and
    // never finished.
    host.flags.insert(PostFx::kInitFlag);
    host.options.replay_recorder_enabled = true;
    // Differs from the expected 150, so the reset of the budget shows up as well as the switch.
    host.options.replay_recorder_max_budget_mb = 900;
    PostFx post_fx(&device, &host);
    EXPECT_NE(TakeLog().find("looks like the game crashed during last init. Disabling replay recorder and "
                             "resetting budget to default.\n"),
              std::string::npos);
    EXPECT_FALSE(host.options.replay_recorder_enabled);
    EXPECT_EQ(host.options.replay_recorder_max_budget_mb, 150u);
    // A length of zero shows that the recorder was turned off before its ring was made, not after.
    EXPECT_EQ(post_fx.GetRecorder().GetRingLength(), 0);
    EXPECT_FALSE(host.HasFlag(PostFx::kInitFlag));
}

TEST_F(PostFxSetUp, NormalSetUpRaisesAndRemovesItsFlagAndLogsAFailedRemoval)
{
    host.options.replay_recorder_enabled = true;
    {
        PostFx post_fx(&device, &host);
        // The counter proves that the flag was raised: by now the constructor has removed it, so
        // the flag set alone could not tell.
        EXPECT_EQ(host.flags_added, 1);
        EXPECT_FALSE(host.HasFlag(PostFx::kInitFlag));
        EXPECT_EQ(post_fx.GetRecorder().GetRingLength(), 170);
    }
    EXPECT_EQ(host.recorder_resets, 0);
    EXPECT_EQ(TakeLog().find("crashed"), std::string::npos);
    // From here RemoveFlag returns false. The second constructor has to carry on and only log the
    // failure.
    host.removal_fails = true;
    PostFx post_fx(&device, &host);
    EXPECT_NE(TakeLog().find("couldn't remove the flag _init_rendering_in_progress"), std::string::npos);
}

TEST_F(PostFxSetUp, ClutTakesTheFirstPixelBlueFirstAndMissingImagesAreNeutral)
{
    // Three different colour bytes, so a swapped channel fails: 30, the blue byte, is expected in
    // color[0] and 10, the red one, in color[2].
    WritePixel("data/weather_gfx/clut_day.png", 10, 20, 30, 255);
    PostFx post_fx(&device, &host);
    const render::ClutEntry& day = post_fx.GetClut().at(0);
    EXPECT_FLOAT_EQ(day.color[0], 30.0f / 255.0f);
    EXPECT_FLOAT_EQ(day.color[1], 20.0f / 255.0f);
    EXPECT_FLOAT_EQ(day.color[2], 10.0f / 255.0f);
    EXPECT_FLOAT_EQ(day.color[3], 1.0f);
    // Entry 1 has no image file, so all four of its channels fall back to 1.
    for (int c = 0; c < 4; ++c) {
        EXPECT_FLOAT_EQ(post_fx.GetClut().at(1).color[c], 1.0f);
    }
    EXPECT_NE(TakeLog().find("clut_dusk.png"), std::string::npos);
}

// Each phase's image lights a different channel and dawn is black, so the resulting colour shows
// directly how much of day, dusk and night is mixed in.
TEST_F(PostFxSetUp, SkyLightColourEasesFromPhaseToPhase)
{
    WritePixel("data/weather_gfx/clut_day.png", 0, 0, 255, 255);   // blue 1: colour[0]
    WritePixel("data/weather_gfx/clut_dusk.png", 0, 255, 0, 255);  // green 1: colour[1]
    WritePixel("data/weather_gfx/clut_night.png", 255, 0, 0, 255); // red 1: colour[2]
    WritePixel("data/weather_gfx/clut_dawn.png", 0, 0, 0, 255);
    PostFx post_fx(&device, &host);
    struct Case
    {
        float t;
        float day, dusk, night;
    };
    const float half = 0.5f;
    // 0 is pure day, 0.35 pure dusk, and 0.475 half dusk and half night. The last two times lie
    // outside 0 to 1 and have to give the day colour.
    for (const Case& c : {Case{0.0f, 1, 0, 0}, Case{0.35f, 0, 1, 0}, Case{0.475f, 0, half, half},
                          Case{1.5f, 1, 0, 0}, Case{-1.0f, 1, 0, 0}}) {
        post_fx.Update(0.0f, c.t);
        EXPECT_NEAR(post_fx.GetSkyLightColor().r, c.day, 1e-5) << c.t;
        EXPECT_NEAR(post_fx.GetSkyLightColor().g, c.dusk, 1e-5) << c.t;
        EXPECT_NEAR(post_fx.GetSkyLightColor().b, c.night, 1e-5) << c.t;
    }
    // Just past pure dusk the colour must hardly move. A straight fade from 0.35 that reaches one
    // half at 0.475 loses 4 per unit of time, so 0.0001 * 4 = 0.0004 here, which is over the
    // tolerance; an eased start stays within it.
    post_fx.Update(0.0f, 0.3501f);
    EXPECT_NEAR(post_fx.GetSkyLightColor().g, 1.0f, 1e-4);
}

TEST_F(PostFxSetUp, MissingPerlinNoiseGetsANeutralStandIn)
{
    PostFx post_fx(&device, &host);
    ASSERT_NE(post_fx.GetPerlinNoiseTexture(), nullptr);
    EXPECT_EQ(post_fx.GetPerlinNoiseTexture()->GetWidth(), 1);
    EXPECT_NE(TakeLog().find("noise_perlin.png"), std::string::npos);
    // The device returns null for names not listed here, which is what made the first renderer use
    // its 1 pixel wide texture. The name must be added before the second renderer is built; the
    // width of 4 is that of the device's loaded textures.
    device.loadable.insert("data/shaders/noise_perlin.png");
    PostFx loaded(&device, &host);
    EXPECT_EQ(loaded.GetPerlinNoiseTexture()->GetWidth(), 4);
}

TEST(ShapedRandom, IsRepeatableAndStaysBelowOne)
{
    kuvo::RandomGenerator a;
    kuvo::RandomGenerator b;
    // Equal seeds keep the two generators in step only while both are drawn from equally often,
    // hence one call on each per turn.
    a.SetSeed(1.0);
    b.SetSeed(1.0);
    // The start values are the opposite ends of the range, so the first draw inside it replaces
    // both.
    float low = 1.0f;
    float high = 0.0f;
    for (int i = 0; i < 100000; ++i) {
        const float value = render::ShapedRandom(a);
        ASSERT_EQ(value, render::ShapedRandom(b));
        low = std::min(low, value);
        high = std::max(high, value);
    }
    EXPECT_GE(low, 0.0f);
    EXPECT_LT(high, 1.0f);
    // Scaled to a byte and cut, the largest value must not reach 255: 0.999 * 255 = 254.7 gives
    // 254, while exactly 1 would give 255.
    EXPECT_LE(static_cast<int>(high * 255.0f), 254);
}

// [SECTION] The final pass on the recording device

class RecordingScene : public render::IPostFxScene
{
public:
    void DrawParticleGlow(zoru::IGraphics*) override { calls.push_back("glow"); }
    void DrawParticleGlowTextured(zoru::IGraphics*) override { calls.push_back("glow textured"); }
    void DrawLightLayer(zoru::IGraphics*, int layer, int blend) override
    {
        // Layer first, then blend mode: "light 0 5" is layer 0 drawn with mode 5.
        calls.push_back("light " + std::to_string(layer) + " " + std::to_string(blend));
    }
    void DrawOverlayLayer(zoru::IGraphics*) override { calls.push_back("overlay"); }
    std::vector<std::string> calls;
};

TEST_F(PostFxSetUp, FinalPassReprojectsTheGlowByTheCameraMove)
{
    PostFx post_fx(&device, &host);
    as_test::FakeTexture glow_source(431, 242);
    RecordingScene scene;
    render::PostFxFrame frame;
    frame.scene = &scene;
    frame.grid_camera_rect[0] = 100.0f;
    post_fx.BeginBackground();
    post_fx.BeginForeground(true);
    post_fx.FinalPass(&glow_source, frame);
    // An empty stack means that every target begun in the frame was also ended.
    EXPECT_TRUE(device.stack.empty());
    EXPECT_EQ(scene.calls,
              (std::vector<std::string>{"glow", "light 0 5", "light 1 4", "glow textured", "overlay"}));
    // The first frame moves the glow by the whole camera position; one pixel right gives 1 / width.
    ASSERT_FALSE(device.one_set_quads.empty());
    EXPECT_FLOAT_EQ(device.one_set_quads[0][0].s, 100.0f / 431.0f);
    // Cleared so that index 0 is the second frame's reprojection. The three-set quads are kept,
    // which is why two are expected below, one for each frame.
    device.one_set_quads.clear();
    frame.grid_camera_rect[0] = 101.0f;
    frame.frame_number = 1;
    post_fx.BeginForeground(true);
    post_fx.FinalPass(&glow_source, frame);
    // The camera went from 100 to 101, so only the difference of 1 counts, not the position.
    EXPECT_FLOAT_EQ(device.one_set_quads[0][0].s, 1.0f / 431.0f);
    ASSERT_EQ(device.three_set_quads.size(), 2u);
    EXPECT_EQ(device.three_set_quads[0][0].t, 1.0f); // the pipeline targets are flipped
    EXPECT_EQ(device.three_set_quads[0][1].t, 0.0f);
    // The second member is the filter mode as a number; the two layers are expected to be bound
    // with different ones.
    EXPECT_EQ(device.textures.at("tex_fg").second, 2);
    EXPECT_EQ(device.textures.at("tex_lights").second, 1);
}

// Every frame clears the light and glow-particle targets, draws both light layers and the particle glow,
// reprojects the glow (also by (0, 0)), composes with program 13 into the capture target and copies that
// to the screen, all in the blend mode the frame brought.
TEST_F(PostFxSetUp, EveryFrameRunsEveryPassWithTheFramesBlendMode)
{
    PostFx post_fx(&device, &host);
    as_test::FakeTexture glow_source(431, 242);
    RecordingScene scene;
    render::PostFxFrame frame;
    frame.scene = &scene;
    // The camera stays still for three frames, so a pass skipped when nothing moved would be
    // caught here.
    for (int i = 0; i < 3; ++i) {
        scene.calls.clear();
        device.calls.clear();
        device.one_set_quads.clear();
        post_fx.BeginForeground(true);
        post_fx.FinalPass(&glow_source, frame);
        ++frame.frame_number;
        EXPECT_EQ(scene.calls,
                  (std::vector<std::string>{"glow", "light 0 5", "light 1 4", "glow textured", "overlay"}));
        // The foreground's, the light target's and the glow-particle target's.
        EXPECT_EQ(std::count(device.calls.begin(), device.calls.end(), std::string("Begin clear")), 3) << i;
        // rfind with position 0 tests whether the text starts with the name, whatever mode number
        // follows it.
        EXPECT_EQ(std::count_if(device.calls.begin(), device.calls.end(),
                                [](const std::string& call) { return call.rfind("PushBlendMode", 0) == 0; }),
                  0)
            << i;
        ASSERT_EQ(device.one_set_quads.size(), 2u) << i; // the reprojection and the copy to the screen
        EXPECT_EQ(device.one_set_quads[0][0].s, 0.0f);
        EXPECT_EQ(device.one_set_quads[1][0].y, 720.0f); // the copy, flipped upright
        ASSERT_FALSE(device.three_set_shaders.empty());
        EXPECT_EQ(device.three_set_shaders.back(), post_fx.GetShaders().Get(render::PROGRAM::POST_FINAL));
    }
    EXPECT_TRUE(device.textures.count("tex_glow_source_particles"));
    EXPECT_TRUE(device.stack.empty());
}

// Both halves check an early way out of FinalPass: no glow source, then post-processing disabled.
// Neither may leave a target open or draw the composing quad.
TEST_F(PostFxSetUp, WithoutGlowSourceOrPostProcessingTheTargetsStayPaired)
{
    PostFx post_fx(&device, &host);
    render::PostFxFrame frame;
    post_fx.BeginForeground(true);
    post_fx.FinalPass(nullptr, frame);
    EXPECT_TRUE(device.stack.empty());
    EXPECT_TRUE(device.three_set_quads.empty());

    host.options.post_fx_disabled = true;
    // Update lets the renderer take in the changed option before the next frame begins.
    post_fx.Update(0.0f, 0.0f);
    device.calls.clear();
    post_fx.BeginBackground();
    post_fx.BeginForeground(true);
    as_test::FakeTexture glow_source(431, 242);
    // The comparison is exact, so BeginBackground and BeginForeground must not have started a
    // target either.
    post_fx.FinalPass(&glow_source, frame);
    // Only the light target is drawn.
    EXPECT_EQ(device.calls, (std::vector<std::string>{"Begin clear", "End"}));
    EXPECT_TRUE(device.three_set_quads.empty());
}

TEST_F(PostFxSetUp, LowResolutionFrameIsEnlargedWithTheBlitProgramAndTheCameraOffset)
{
    host.options.rendering_low_resolution = true;
    PostFx post_fx(&device, &host);
    as_test::FakeTexture glow_source(431, 242);
    render::PostFxFrame frame;
    // The requested position minus the centre is (10, -10). The quad expects s = 10 / 426 and t =
    // +10 / 240, so the vertical offset changes sign.
    frame.requested_camera_pos = {110.0f, 50.0f};
    frame.camera_center = {100.0f, 60.0f};
    post_fx.BeginForeground(true);
    post_fx.FinalPass(&glow_source, frame);
    EXPECT_EQ(device.uniforms.at("tex_size")[0], 426.0f);
    EXPECT_EQ(device.uniforms.at("tex_size")[1], 240.0f);
    EXPECT_EQ(device.textures.at("tex").second, 1); // pixel-art antialiasing filters linearly
    EXPECT_EQ(device.uniforms.at("dithering_amount")[0], 0.0f);
    const auto& quad = device.one_set_quads.back();
    // Half a low-resolution pixel in window pixels: 1280 / 426 is about 3.005, so q is about
    // 1.502. The first corner is expected that far left of 0 and that far below 720.
    const float q = 1280.0f / 426.0f * 0.5f;
    EXPECT_FLOAT_EQ(quad[0].x, -q);
    EXPECT_FLOAT_EQ(quad[0].y, 720.0f + q);
    EXPECT_FLOAT_EQ(quad[0].s, 10.0f / 426.0f);
    EXPECT_FLOAT_EQ(quad[0].t, 10.0f / 240.0f);
    // The filter mode kept with the shaders is still nearest, although the enlarging draw bound
    // its texture with the linear one.
    EXPECT_EQ(post_fx.GetShaders().GetFilterMode(), zoru::TEXTURE_FILTERING_MODE::NEAREST);
}

} // namespace
