/*
 * Checks the numbers handed to the composition shader, without drawing anything. The fixture holds
 * one set of plain inputs, and a test changes only the fields it is about. Uniform then sends the
 * inputs through SetCompositionUniforms to a recording device and returns what was recorded under
 * a name, while the glow window is read straight from ComputeCompositionValues. Expected values
 * are worked out from a world view 427 pixels wide.
 */
#include "render/composition_uniforms.h"
#include "render_test_support.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using render::CompositionInputs;
using render::PostFxParams;

struct Composition : ::testing::Test
{
    Composition()
    {
        // The inputs hold a pointer to the fixture's own params, so a test can change params at
        // any time and the next computation sees it.
        inputs.params = &params;
        inputs.internal_size = {1280.0f, 720.0f};
        inputs.window_size = {1280.0f, 720.0f};
        inputs.sky_texture_size = {32.0f, 32.0f};
        inputs.fog_texture_size = {64.0f, 64.0f};
        // The glow texture is 4 texels wider than the 427 pixel view, which leaves a margin of 2
        // on each side.
        inputs.glow_texture_size = {431.0f, 242.0f};
        inputs.glow_source_width = 431.0f;
    }
    std::array<float, 4> Uniform(const std::string& name)
    {
        // Everything is set again on each call, so inputs may change between two calls. Other
        // uniforms of the same call can be read from the device afterwards.
        render::SetCompositionUniforms(&device, &shader, inputs, {});
        return device.uniforms.at(name);
    }

    PostFxParams params;
    CompositionInputs inputs;
    render_test::RecordingDevice device;
    render_test::FakeShader shader;
};

TEST_F(Composition, AdditiveOverlayWeighsTheFadingColourByItsAlpha)
{
    params.additive_color = {1.0f, 1.0f, 1.0f, 0.5f};
    params.additive_fading_color = {0.0f, 0.25f, 1.0f, 0.5f};
    const auto color = Uniform("additive_overlay_color");
    EXPECT_FLOAT_EQ(color[0], 1.0f);
    // The additive colour enters whole and the fading one times its alpha: 1 + 0.25 * 0.5 = 1.125.
    // The alphas combine as 0.5 + 0.5 * 0.5 = 0.75.
    EXPECT_FLOAT_EQ(color[1], 1.125f);
    EXPECT_FLOAT_EQ(color[2], 1.5f);
    EXPECT_FLOAT_EQ(color[3], 0.75f);
}

TEST_F(Composition, OverlayAddsTheEffectAndInterfaceColours)
{
    params.ui_overlay_color = {0.0f, 0.0f, 0.0f, 0.75f};
    const auto color = Uniform("overlay_color");
    // The effect overlay keeps its default and must add nothing, so the sum is the interface
    // colour alone.
    EXPECT_FLOAT_EQ(color[3], 0.75f);
    EXPECT_FLOAT_EQ(color[0] + color[1] + color[2], 0.0f);
}

TEST_F(Composition, CameraSubpixelOffsetTruncatesTowardZero)
{
    const float w = 427.0f;
    struct Case
    {
        float x;
        float expected;
    };
    // The offset is x minus its truncated value, plus one pixel: 10.25 gives 1.25, and -10.25
    // gives -0.25 + 1 = 0.75. Rounding down instead would give 1.75 for the negative case.
    for (const Case& c : {Case{10.25f, 1.25f / w}, Case{-10.25f, 0.75f / w}, Case{7.0f, 1.0f / w}}) {
        inputs.camera_pos = {c.x, 0.0f};
        EXPECT_FLOAT_EQ(Uniform("camera_subpixel_offset")[0], c.expected) << c.x;
    }
    // The height follows the window's aspect ratio and stays fractional: 427 * 720 / 1280 =
    // 240.1875.
    const float view_height = 427.0f * 720.0f / 1280.0f;
    EXPECT_FLOAT_EQ(Uniform("world_viewport_size")[1], view_height);
}

TEST_F(Composition, DitheringOnlyWithoutLowResolutionTrailerModeOrTheTunable)
{
    EXPECT_EQ(Uniform("dithering_amount")[0], 1.0f);
    // Each switch is put back before the next one is tried, so every zero below is owed to a
    // single setting.
    inputs.options.rendering_low_resolution = true;
    EXPECT_EQ(Uniform("dithering_amount")[0], 0.0f);
    inputs.options.rendering_low_resolution = false;
    inputs.options.trailer_mode = true;
    EXPECT_EQ(Uniform("dithering_amount")[0], 0.0f);
    inputs.options.trailer_mode = false;
    inputs.options.DEBUG_DISABLE_POSTFX_DITHERING = true;
    EXPECT_EQ(Uniform("dithering_amount")[0], 0.0f);
    inputs.options.DEBUG_DISABLE_POSTFX_DITHERING = false;
    params.dithering_enabled = false;
    EXPECT_EQ(Uniform("dithering_amount")[0], 0.0f);
}

TEST_F(Composition, GlowWindowShiftsBySubtexelsExceptAtLowResolution)
{
    inputs.camera_pos = {10.25f, 0.0f};
    render::CompositionValues values = render::ComputeCompositionValues(inputs);
    // The margin of 2 texels as a share of the texture's width. Both edges move by the same 1.25
    // texels, so the window slides without changing its size.
    const float mx = (431.0f - 427.0f) / 2.0f / 431.0f;
    EXPECT_FLOAT_EQ(values.glow_coords[0].x, mx + 1.25f / 431.0f);
    EXPECT_FLOAT_EQ(values.glow_coords[2].x, 1.0f - mx + 1.25f / 431.0f);
    inputs.options.rendering_low_resolution = true;
    values = render::ComputeCompositionValues(inputs);
    // At low resolution the whole shift goes, its constant one texel included, and only the margin
    // is left.
    EXPECT_FLOAT_EQ(values.glow_coords[0].x, mx);
    EXPECT_FLOAT_EQ(values.glow_coords[0].y, 0.0f);
}

TEST_F(Composition, OptionsAndDrugRecordReachTheirUniforms)
{
    inputs.options.rendering_brightness_delta = 0.1f;
    inputs.options.rendering_contrast_delta = 0.2f;
    inputs.options.rendering_gamma_delta = -0.3f;
    params.drug_fx.after_image_zoom_amount = 0.4f;
    inputs.fog = 0.6f;
    const auto bcg = Uniform("brightness_contrast_gamma");
    // Brightness is passed as the bare delta, while contrast and gamma are deltas from 1: 1 + 0.2
    // = 1.2 and 1 - 0.3 = 0.7.
    EXPECT_FLOAT_EQ(bcg[0], 0.1f);
    EXPECT_FLOAT_EQ(bcg[1], 1.2f);
    EXPECT_FLOAT_EQ(bcg[2], 0.7f);
    EXPECT_FLOAT_EQ(device.uniforms.at("drugged_afterimage_zoom_amount")[0], 0.4f);
    EXPECT_FLOAT_EQ(device.uniforms.at("fog_amount_background")[0], 0.6f);
    EXPECT_FLOAT_EQ(device.uniforms.at("color_correction")[3], 1.0f);
}

} // namespace
