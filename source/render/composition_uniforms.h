#pragma once
// The values the final composition program receives, computed from the frame's camera, the renderer's
// textures and colours, the parameter record and the options, and set on a program by name. Kept apart
// from the pass so that the arithmetic can be checked on any graphics device.

#include "render/post_fx_params.h"
#include "render/render_options.h"
#include "render/shader_programs.h"
#include "utils/math/color.h"
#include "utils/math/vector2.h"

namespace zoru {
class IGraphics;
class IShader;
class ITexture;
} // namespace zoru

namespace render {

using Vec2 = kuvo::math::CVector2<float>;

// What the pass knows when it composes a frame.
struct CompositionInputs
{
    const PostFxParams* params = nullptr;
    RenderOptions options;
    Vec2 window_size;
    Vec2 internal_size;
    Vec2 camera_pos; // P: the camera rectangle's corner moved by the current shake
    float time = 0.0f;
    float fog = 0.0f;
    float camera_inv_zoom_ratio = 1.0f;
    kuvo::CColorFloat sky_light_color;
    Vec2 sky_sample_delta;
    Vec2 fog_sample_delta;
    Vec2 sky_texture_size;
    Vec2 fog_texture_size;
    Vec2 glow_texture_size; // the current glow target
    float glow_source_width = 0.0f;
};

struct CompositionValues
{
    Vec2 world_viewport_size;
    Vec2 skylight_subpixel_offset;
    Vec2 fog_subpixel_offset;
    Vec2 camera_subpixel_offset;
    kuvo::CColorFloat additive_overlay_color;
    kuvo::CColorFloat overlay_color;
    kuvo::CColorFloat brightness_contrast_gamma;
    float dithering_amount = 0.0f;
    // The glow buffer's window, in the quad's vertex order.
    Vec2 glow_coords[4];
};

// The composition program's textures, in the order of their uniforms.
struct CompositionTextures
{
    zoru::ITexture* bg = nullptr;
    zoru::ITexture* fg = nullptr;
    zoru::ITexture* lights = nullptr;
    zoru::ITexture* skylight = nullptr;
    zoru::ITexture* noise = nullptr;
    zoru::ITexture* perlin_noise = nullptr;
    zoru::ITexture* glow = nullptr;
    zoru::ITexture* glow_unfiltered = nullptr;
    zoru::ITexture* fog = nullptr;
    zoru::ITexture* debug = nullptr;
    zoru::ITexture* debug2 = nullptr;
};

CompositionValues ComputeCompositionValues(const CompositionInputs& inputs);
// Sets every uniform of the composition program (textures, vectors, floats); null textures are skipped.
void SetCompositionUniforms(zoru::IGraphics* graphics, zoru::IShader* shader, const CompositionInputs& inputs,
                            const CompositionTextures& textures);

} // namespace render
