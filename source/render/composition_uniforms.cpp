/*
 * Turns the frame's camera, sizes, colours and options into the numbers the composition program
 * needs, then sets them on it by name. ComputeCompositionValues does the arithmetic without a
 * graphics device, using the small helpers above it, and SetCompositionUniforms calls it and
 * passes the results on together with the inputs that need no change. Nothing is kept between
 * calls, so the results depend on the inputs alone. The params pointer must be set, as both
 * functions dereference it.
 */
#include "render/composition_uniforms.h"

#include "zoru/igraphics.h"

#include <cmath>

namespace render {

namespace {

using zoru::TEXTURE_FILTERING_MODE;

float Fraction(float value)
{
    return value - static_cast<float>(static_cast<long long>(value));
}

// The fading colour is weighted by its own alpha before it is added, so it vanishes as that alpha
// reaches zero. A red of 0.2 plus a fading red of 0.8 at alpha 0.5 gives 0.6. The sum is not
// clamped here.
kuvo::CColorFloat AdditiveOverlay(const PostFxParams& params)
{
    const kuvo::CColorFloat& add = params.additive_color;
    const kuvo::CColorFloat& fade = params.additive_fading_color;
    return {add.r + fade.r * fade.a, add.g + fade.g * fade.a, add.b + fade.b * fade.a,
            add.a + fade.a * fade.a};
}

// Plain sum of the two overlays, alpha included; it may exceed 1 because nothing is clamped here.
kuvo::CColorFloat Overlay(const PostFxParams& params)
{
    const kuvo::CColorFloat& effect = params.effect_overlay_color;
    const kuvo::CColorFloat& ui = params.ui_overlay_color;
    return {effect.r + ui.r, effect.g + ui.g, effect.b + ui.b, effect.a + ui.a};
}

// The parameter record has to ask for dithering, and any one of the three options is enough to
// veto it.
bool Dithering(const CompositionInputs& inputs)
{
    const RenderOptions& options = inputs.options;
    return inputs.params->dithering_enabled && !options.trailer_mode && !options.rendering_low_resolution &&
           !options.DEBUG_DISABLE_POSTFX_DITHERING;
}

// Finds the part of the glow texture that the quad shows, as texture coordinates. Horizontally the
// view is centred in a wider source; vertically the range grows by the share of the view that
// exceeds the virtual height.
void SetGlowCoords(const CompositionInputs& inputs, float view_height, float fx, float fy,
                   CompositionValues& out)
{
    const float w = static_cast<float>(inputs.options.VIRTUAL_RESOLUTION_X);
    const float h = static_cast<float>(inputs.options.VIRTUAL_RESOLUTION_Y);
    const float source_width = inputs.glow_source_width;
    // Margin on each side as a fraction of the source: with a source 500 wide and a view of 400 it
    // is 0.1, so x runs from 0.1 to 0.9 before the shift. A zero source width gives no margin.
    const float mx = source_width != 0.0f ? (source_width - w) / 2.0f / source_width : 0.0f;
    // With a view height of 250 and a virtual height of 240 this is 0.04, so y runs from 0 to 1.04
    // before the shift. It is 0 when both heights agree.
    const float my = (view_height - h) / view_height;
    float sx = 0.0f;
    float sy = 0.0f;
    if (!inputs.options.rendering_low_resolution && inputs.glow_texture_size.x > 0.0f &&
        inputs.glow_texture_size.y > 0.0f) {
        // The shift is one glow texel plus the camera's fraction, the same for all four corners,
        // so it moves the window without resizing it. It stays zero in low resolution or while the
        // texture size is unknown.
        sx = (1.0f + fx) / inputs.glow_texture_size.x;
        sy = (1.0f + fy) / inputs.glow_texture_size.y;
    }
    out.glow_coords[0] = {mx + sx, sy};
    out.glow_coords[1] = {mx + sx, 1.0f + my + sy};
    out.glow_coords[2] = {1.0f - mx + sx, sy};
    out.glow_coords[3] = {1.0f - mx + sx, 1.0f + my + sy};
}

Vec2 SubpixelOffset(float fx, float fy, const Vec2& texture_size, float cell)
{
    if (texture_size.x <= 0.0f || texture_size.y <= 0.0f) {
        return {0.0f, 0.0f};
    }
    return {-fx / (texture_size.x * cell), -fy / (texture_size.y * cell)};
}

} // namespace

CompositionValues ComputeCompositionValues(const CompositionInputs& inputs)
{
    CompositionValues out;
    const float w = static_cast<float>(inputs.options.VIRTUAL_RESOLUTION_X);
    // The width is fixed to the virtual one and the height follows the internal aspect ratio: a
    // virtual width of 400 with an internal size of 1600 by 900 gives 225.
    const float view_height =
        inputs.internal_size.x > 0.0f ? w * (inputs.internal_size.y / inputs.internal_size.x) : 0.0f;
    const float fx = Fraction(inputs.camera_pos.x);
    const float fy = Fraction(inputs.camera_pos.y);
    out.world_viewport_size = {w, view_height};
    out.skylight_subpixel_offset = SubpixelOffset(fx, fy, inputs.sky_texture_size, 64.0f);
    out.fog_subpixel_offset = SubpixelOffset(fx, fy, inputs.fog_texture_size, 32.0f);
    // One whole unit plus the fraction, relative to the viewport: a camera x of 10.25 and a width
    // of 400 give 1.25 / 400 = 0.003125.
    out.camera_subpixel_offset = {(1.0f + fx) / w, view_height != 0.0f ? (1.0f + fy) / view_height : 0.0f};
    out.additive_overlay_color = AdditiveOverlay(*inputs.params);
    out.overlay_color = Overlay(*inputs.params);
    // Contrast and gamma options are differences from 1, so zero options are sent as 0, 1, 1. The
    // fourth component is unused padding.
    out.brightness_contrast_gamma = {inputs.options.rendering_brightness_delta,
                                     inputs.options.rendering_contrast_delta + 1.0f,
                                     inputs.options.rendering_gamma_delta + 1.0f, 0.0f};
    out.dithering_amount = Dithering(inputs) ? 1.0f : 0.0f;
    SetGlowCoords(inputs, view_height, fx, fy, out);
    return out;
}

namespace {

// Also carries brightness_contrast_gamma, which is no colour but shares the layout: brightness in
// r, contrast in g, gamma in b.
void SetColor(zoru::IGraphics* graphics, zoru::IShader* shader, const char* name, const kuvo::CColorFloat& c)
{
    graphics->SetShaderParameter(shader, name, c.r, c.g, c.b, c.a);
}

void SetTexture(zoru::IGraphics* graphics, zoru::IShader* shader, const char* name, zoru::ITexture* texture,
                TEXTURE_FILTERING_MODE mode)
{
    if (texture) {
        graphics->SetShaderParameter(shader, name, texture, mode);
    }
}

void SetTextures(zoru::IGraphics* graphics, zoru::IShader* shader, const CompositionTextures& t)
{
    // NEAREST hands the shader single texels unblended, while LINEAR blends neighbouring ones, so
    // changing a mode changes the values the shader reads.
    SetTexture(graphics, shader, "tex_bg", t.bg, TEXTURE_FILTERING_MODE::NEAREST);
    SetTexture(graphics, shader, "tex_fg", t.fg, TEXTURE_FILTERING_MODE::NEAREST);
    SetTexture(graphics, shader, "tex_lights", t.lights, TEXTURE_FILTERING_MODE::LINEAR);
    SetTexture(graphics, shader, "tex_skylight", t.skylight, TEXTURE_FILTERING_MODE::LINEAR);
    SetTexture(graphics, shader, "tex_noise", t.noise, TEXTURE_FILTERING_MODE::NEAREST);
    SetTexture(graphics, shader, "tex_perlin_noise", t.perlin_noise, TEXTURE_FILTERING_MODE::LINEAR);
    SetTexture(graphics, shader, "tex_glow", t.glow, TEXTURE_FILTERING_MODE::LINEAR);
    SetTexture(graphics, shader, "tex_glow_unfiltered", t.glow_unfiltered, TEXTURE_FILTERING_MODE::LINEAR);
    SetTexture(graphics, shader, "tex_fog", t.fog, TEXTURE_FILTERING_MODE::LINEAR);
    SetTexture(graphics, shader, "tex_debug", t.debug, TEXTURE_FILTERING_MODE::NEAREST);
    SetTexture(graphics, shader, "tex_debug2", t.debug2, TEXTURE_FILTERING_MODE::NEAREST);
}

void SetDrugFx(zoru::IGraphics* graphics, zoru::IShader* shader, const ConfigDrugFx& drug)
{
    graphics->SetShaderParameter(shader, "drugged_distortion_amount", drug.distortion_amount);
    graphics->SetShaderParameter(shader, "drugged_strobe_amount", drug.strobe_amount);
    graphics->SetShaderParameter(shader, "drugged_afterimage_zoom_amount", drug.after_image_zoom_amount);
    graphics->SetShaderParameter(shader, "drugged_nightvision_amount", drug.nightvision_amount);
}

} // namespace

// The names are the contract with the shader program, so renaming a uniform there means changing
// its string here too.
void SetCompositionUniforms(zoru::IGraphics* graphics, zoru::IShader* shader, const CompositionInputs& inputs,
                            const CompositionTextures& textures)
{
    const CompositionValues values = ComputeCompositionValues(inputs);
    const PostFxParams& params = *inputs.params;
    SetTextures(graphics, shader, textures);
    graphics->SetShaderParameter(shader, "window_size", inputs.window_size);
    graphics->SetShaderParameter(shader, "world_viewport_size", values.world_viewport_size);
    graphics->SetShaderParameter(shader, "tex_skylight_sample_delta", inputs.sky_sample_delta);
    graphics->SetShaderParameter(shader, "skylight_subpixel_offset", values.skylight_subpixel_offset);
    graphics->SetShaderParameter(shader, "tex_fog_sample_delta", inputs.fog_sample_delta);
    graphics->SetShaderParameter(shader, "fog_subpixel_offset", values.fog_subpixel_offset);
    graphics->SetShaderParameter(shader, "camera_pos", inputs.camera_pos);
    graphics->SetShaderParameter(shader, "camera_subpixel_offset", values.camera_subpixel_offset);
    graphics->SetShaderParameter(shader, "camera_inv_zoom_ratio", inputs.camera_inv_zoom_ratio);
    graphics->SetShaderParameter(shader, "time", inputs.time);
    SetColor(graphics, shader, "sky_light_color", inputs.sky_light_color);
    graphics->SetShaderParameter(shader, "damage_flash_interpolation", params.damage_flash_interpolation);
    graphics->SetShaderParameter(shader, "low_health_indicator_alpha", params.low_health_indicator_alpha);
    SetColor(graphics, shader, "additive_overlay_color", values.additive_overlay_color);
    SetColor(graphics, shader, "overlay_color", values.overlay_color);
    SetColor(graphics, shader, "color_correction", params.color_correction);
    SetColor(graphics, shader, "brightness_contrast_gamma", values.brightness_contrast_gamma);
    // Foreground and background are separate uniforms but receive the same fog amount.
    graphics->SetShaderParameter(shader, "fog_amount_foreground", inputs.fog);
    graphics->SetShaderParameter(shader, "fog_amount_background", inputs.fog);
    SetDrugFx(graphics, shader, params.drug_fx);
    graphics->SetShaderParameter(shader, "dithering_amount", values.dithering_amount);
}

} // namespace render
