// PostFx::FinalPass: lights, the glow passes, the composition, the overlay, recording and the copy to
// the screen. The glow targets and the reprojection target are never cleared: each frame's glow is the
// next frame's input, moved by the camera's motion and alternating between two targets.

#include "render/composition_uniforms.h"
#include "render/draw_steps.h"
#include "render/post_fx.h"
#include "zoru/igraphics.h"
#include "zoru/irender_texture.h"

#include <algorithm>

namespace render {

namespace {

using zoru::GraphicsVec2;
using zoru::TEXTURE_FILTERING_MODE;

// A null target gives a null texture, so the size lookups and the screen copy can work on a target
// that was never made.
zoru::ITexture* TextureOf(zoru::IRenderTexture* target)
{
    return target ? target->GetTexture() : nullptr;
}

// A null texture counts as 0 x 0 instead of being dereferenced.
GraphicsVec2 TextureSize(zoru::ITexture* texture)
{
    if (!texture) {
        return {0.0f, 0.0f};
    }
    return {static_cast<float>(texture->GetWidth()), static_cast<float>(texture->GetHeight())};
}

// Writes the four corners of the unit square moved by (du, dv), with v varying faster than u. For
// du = 0.01 and dv = 0 that is (0.01, 0), (0.01, 1), (1.01, 0), (1.01, 1). Every hand-written
// coordinate set for the same quads must keep this corner order.
void ShiftedUnitSet(float du, float dv, GraphicsVec2 out[4])
{
    out[0] = {du, dv};
    out[1] = {du, dv + 1.0f};
    out[2] = {du + 1.0f, dv};
    out[3] = {du + 1.0f, dv + 1.0f};
}

} // namespace

// Runs the passes in a fixed order, because each reads what an earlier one left: lights and glow
// feed the composition, the overlay goes on top of it, RecordFrame closes the capture target and
// CopyToScreen samples it. The previous-frame state is stored last. A null glow_source skips both
// the glow and the composition.
void PostFx::FinalPass(zoru::ITexture* glow_source, const PostFxFrame& frame)
{
    mGlowSource = glow_source;
    // Without a sky fog source the update still runs, on a default one.
    mSkyFog.Update(mGraphics, frame.sky_fog ? *frame.sky_fog : SkyFogSource{}, frame.snapped_camera_pos);
    if (frame.scene) {
        const DrawStep step(DrawStepName::kParticleGlow);
        frame.scene->DrawParticleGlow(mGraphics);
    }
    // The particle glow above still draws into the target left open by the earlier passes. It has
    // to be ended before DrawLights begins its own, and the pointer is cleared so that it is not
    // ended twice.
    if (mOpenTarget) {
        mGraphics->EndRenderingToTexture(mOpenTarget);
        mOpenTarget = nullptr;
    }
    DrawLights(frame);
    // Frame 6 writes A and reads B; frame 7 writes B and reads A, the result of frame 6. No frame
    // samples the glow target it is drawing into.
    const bool even = frame.frame_number % 2 == 0;
    zoru::IRenderTexture* current = GetTarget(even ? RenderTarget::kGlowA : RenderTarget::kGlowB);
    zoru::IRenderTexture* previous = GetTarget(even ? RenderTarget::kGlowB : RenderTarget::kGlowA);
    const bool disabled = mOptions.post_fx_disabled;
    // Compose dereferences mGlowSource for its width, so it may run only with a glow source.
    if (glow_source && !disabled) {
        {
            const DrawStep step(DrawStepName::kGlow);
            DrawGlow(frame, current, previous);
        }
        const DrawStep step(DrawStepName::kCompose);
        Compose(frame, current);
    } else if (!disabled) {
        // Nothing is composed, but the recorder ends the capture target: keep its begin and end paired.
        mGraphics->BeginRenderingToTexture(mRecorder.GetCaptureTarget(), false, false, 0.0f, 0.0f, 0.0f,
                                           0.0f);
    }
    // On the enabled path the capture target is still open here, so the overlay becomes part of
    // the recorded picture as well as the one shown.
    if (frame.scene) {
        const DrawStep step(DrawStepName::kOverlay);
        frame.scene->DrawOverlayLayer(mGraphics);
    }
    if (!disabled) {
        {
            const DrawStep step(DrawStepName::kRecord);
            // Besides recording, this ends the capture target begun by Compose or by the branch
            // above, which has to happen before CopyToScreen reads its texture.
            mRecorder.RecordFrame(mGraphics, mOptions.rendering_low_resolution);
        }
        const DrawStep step(DrawStepName::kCopyToScreen);
        CopyToScreen(frame);
    }
    // Stored only now because DrawGlow needs the old rectangle. It is stored on frames without
    // glow too, so the next difference covers one frame of motion.
    std::copy(frame.grid_camera_rect, frame.grid_camera_rect + 4, mPreviousGridRect);
    mPreviousSnappedCamera = frame.snapped_camera_pos;
}

// Redraws the light target from empty each frame; without a scene it stays cleared and Compose
// still has a texture to read.
void PostFx::DrawLights(const PostFxFrame& frame)
{
    const DrawStep step(DrawStepName::kLights);
    zoru::IRenderTexture* light = GetTarget(RenderTarget::kLight);
    mGraphics->BeginRenderingToTexture(light, true, false, 0.0f, 0.0f, 0.0f, 0.0f);
    if (frame.scene) {
        // Both layers share one target: layer 0 adds to its colour and layer 1 to its alpha, so
        // neither disturbs the other's sum.
        frame.scene->DrawLightLayer(mGraphics, 0, zoru::BLEND_MODE::COLOR_ONLY_ADDITIVE);
        frame.scene->DrawLightLayer(mGraphics, 1, zoru::BLEND_MODE::ALPHA_ONLY_ADDITIVE);
    }
    mGraphics->EndRenderingToTexture(light);
}

// Works in three steps: particles into their own target, the previous glow shifted into the
// reprojection target, then both combined with the glow source into current. The internal size is
// changed on the way and put back before returning.
void PostFx::DrawGlow(const PostFxFrame& frame, zoru::IRenderTexture* current, zoru::IRenderTexture* previous)
{
    // Kept because SetInternalRect below replaces it.
    const GraphicsVec2 internal = mGraphics->GetInternalSize();
    zoru::IRenderTexture* particles = GetTarget(RenderTarget::kGlowParticles);
    mGraphics->BeginRenderingToTexture(particles, true, false, 0.0f, 0.0f, 0.0f, 0.0f);
    if (frame.scene) {
        frame.scene->DrawParticleGlowTextured(mGraphics);
    }
    mGraphics->EndRenderingToTexture(particles);

    const GraphicsVec2 glow_size = TextureSize(TextureOf(current));
    const float gw = glow_size.x;
    const float gh = glow_size.y;
    // Camera motion as a fraction of the glow texture. With a width of 431, a rectangle that moved
    // from 100 to 104 gives du = 4 / 431, about 0.0093, so the old glow is sampled that much
    // further along and stays in place in the world.
    const float du = (frame.grid_camera_rect[0] - mPreviousGridRect[0]) / gw;
    const float dv = (frame.grid_camera_rect[1] - mPreviousGridRect[1]) / gh;
    GraphicsVec2 reprojected[4];
    ShiftedUnitSet(du, dv, reprojected);
    const GraphicsVec2 one_per_size(1.0f / gw, 1.0f / gh);

    // Makes one drawing unit one glow texel, so a quad of glow_size fills the target. Reproject
    // relies on this being set before it is called.
    mGraphics->SetInternalRect(0.0f, gw, 0.0f, gh);
    zoru::IRenderTexture* reprojection = GetTarget(RenderTarget::kGlowReprojection);
    Reproject(previous, reprojection, glow_size, reprojected, one_per_size);

    mGraphics->BeginRenderingToTexture(current, false, false, 0.0f, 0.0f, 0.0f, 0.0f);
    zoru::IShader* glow2 = mShaders.Get(PROGRAM::POST_GLOW2);
    mGraphics->SetCurrentShader(glow2);
    mGraphics->SetShaderParameter(glow2, "tex_glow_source", mGlowSource, TEXTURE_FILTERING_MODE::NEAREST);
    mGraphics->SetShaderParameter(glow2, "tex_glow_source_particles", TextureOf(particles),
                                  TEXTURE_FILTERING_MODE::NEAREST);
    // Reads the shifted copy, not the previous target itself, so Reproject must have finished
    // first.
    mGraphics->SetShaderParameter(glow2, "tex_glow_prev_frame", TextureOf(reprojection),
                                  TEXTURE_FILTERING_MODE::LINEAR);
    mGraphics->SetShaderParameter(glow2, "one_per_glow_texture_size", one_per_size);
    GraphicsVec2 unit[4];
    ShiftedUnitSet(0.0f, 0.0f, unit);
    mGraphics->DrawQuadTwoCoordSets(GraphicsVec2(0.0f, 0.0f), glow_size, unit, reprojected);
    mGraphics->SetCurrentShader(nullptr);
    // Compose and CopyToScreen read the internal size afterwards and would otherwise get the
    // glow's. Fractions are dropped: 426.7 comes back as 426.
    mGraphics->SetInternalSize(static_cast<float>(static_cast<int>(internal.x)),
                               static_cast<float>(static_cast<int>(internal.y)));
    mGraphics->EndRenderingToTexture(current);
}

// Draws the previous glow, offset by coords, over the whole reprojection target. The caller must
// already have set the internal rectangle to the glow size.
void PostFx::Reproject(zoru::IRenderTexture* previous, zoru::IRenderTexture* reprojection,
                       const GraphicsVec2& glow_size, const GraphicsVec2 coords[4],
                       const GraphicsVec2& one_per_size)
{
    mGraphics->BeginRenderingToTexture(reprojection, false, false, 0.0f, 0.0f, 0.0f, 0.0f);
    zoru::IShader* glow1 = mShaders.Get(PROGRAM::POST_GLOW1);
    mGraphics->SetCurrentShader(glow1);
    // Linear filtering blends neighbouring texels when the camera moved by a fraction of one.
    mGraphics->SetShaderParameter(glow1, "tex_glow_prev_frame", TextureOf(previous),
                                  TEXTURE_FILTERING_MODE::LINEAR);
    mGraphics->SetShaderParameter(glow1, "one_per_glow_texture_size", one_per_size);
    mGraphics->DrawQuad(GraphicsVec2(0.0f, 0.0f), glow_size, coords);
    mGraphics->SetCurrentShader(nullptr);
    mGraphics->EndRenderingToTexture(reprojection);
}

// Gathers the frame's textures and values and draws one quad with the final shader. The capture
// target is deliberately left open on return: the overlay is drawn into it next and RecordFrame
// ends it.
void PostFx::Compose(const PostFxFrame& frame, zoru::IRenderTexture* glow)
{
    const GraphicsVec2 internal = mGraphics->GetInternalSize();
    const float iw = static_cast<float>(static_cast<int>(internal.x));
    const float ih = static_cast<float>(static_cast<int>(internal.y));
    mGraphics->BeginRenderingToTexture(mRecorder.GetCaptureTarget(), false, false, 0.0f, 0.0f, 0.0f, 0.0f);

    CompositionInputs inputs;
    inputs.params = &mParams;
    inputs.options = mOptions;
    inputs.window_size = mGraphics->GetWindowSize();
    inputs.internal_size = {iw, ih};
    inputs.camera_pos = frame.camera_pos;
    inputs.time = frame.time;
    inputs.fog = frame.fog;
    inputs.camera_inv_zoom_ratio = mCameraInvZoomRatio;
    inputs.sky_light_color = mSkyLightColor;
    inputs.sky_sample_delta = mSkyFog.GetSkySampleDelta();
    inputs.fog_sample_delta = mSkyFog.GetFogSampleDelta();
    inputs.sky_texture_size = TextureSize(mSkyFog.GetSkyTexture());
    inputs.fog_texture_size = TextureSize(mSkyFog.GetFogTexture());
    inputs.glow_texture_size = TextureSize(TextureOf(glow));
    inputs.glow_source_width = static_cast<float>(mGlowSource->GetWidth());
    CompositionTextures textures;
    textures.bg = TextureOf(GetTarget(RenderTarget::kBackground));
    textures.fg = TextureOf(GetTarget(RenderTarget::kForeground));
    textures.lights = TextureOf(GetTarget(RenderTarget::kLight));
    textures.skylight = mSkyFog.GetSkyTexture();
    textures.noise = mNoise;
    textures.perlin_noise = mPerlinNoise;
    textures.glow = TextureOf(glow);
    textures.glow_unfiltered = mGlowSource;
    textures.fog = mSkyFog.GetFogTexture();
    textures.debug = frame.path_debug_texture;
    textures.debug2 = mDebugTexture;
    // The quad needs glow_coords from here, while the uniforms are set from the same inputs below,
    // so inputs must be complete before this call.
    const CompositionValues values = ComputeCompositionValues(inputs);
    zoru::IShader* program = mShaders.Get(PROGRAM::POST_FINAL);
    mGraphics->SetCurrentShader(program);
    SetCompositionUniforms(mGraphics, program, inputs, textures);

    // The same corner order as ShiftedUnitSet with v inverted; the quad carries both orientations,
    // plus the glow's own coordinates.
    const GraphicsVec2 flipped[4] = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    GraphicsVec2 unit[4];
    ShiftedUnitSet(0.0f, 0.0f, unit);
    mGraphics->DrawQuadThreeCoordSets(GraphicsVec2(0.0f, 0.0f), GraphicsVec2(iw, ih), flipped, unit,
                                      values.glow_coords);
    mGraphics->SetCurrentShader(nullptr);
}

// Shows the capture target, either as a plain rectangle or, at low resolution, enlarged by a
// shader that also restores the camera's sub-pixel position. Without a capture target nothing is
// drawn.
void PostFx::CopyToScreen(const PostFxFrame& frame)
{
    zoru::ITexture* texture = TextureOf(mRecorder.GetCaptureTarget());
    if (!texture) {
        return;
    }
    const GraphicsVec2 internal = mGraphics->GetInternalSize();
    const float iw = static_cast<float>(static_cast<int>(internal.x));
    const float ih = static_cast<float>(static_cast<int>(internal.y));
    if (!mOptions.rendering_low_resolution) {
        // Starting at ih with a negative height turns the picture over vertically.
        mGraphics->DrawTexturedRect(texture, 0.0f, ih, iw, -ih, GraphicsColor(1.0f, 1.0f, 1.0f, 1.0f), 0.0f);
        return;
    }
    const float data_width = static_cast<float>(texture->GetDataWidth());
    const float data_height = static_cast<float>(texture->GetDataHeight());
    // Half the window pixels per capture texel: a window of 1280 over a data width of 426 gives
    // about 1.5. The quad below grows by q on all four sides.
    const float q = mGraphics->GetWindowSize().x / data_width * 0.5f;
    const ShaderVariant variant{!mOptions.rendering_low_quality, mOptions.rendering_pixel_art_antialiasing};
    zoru::IShader* blit = mShaders.GetVariant(variant, PROGRAM::POST_CELL_RES_BLIT);
    mGraphics->SetCurrentShader(nullptr);
    mGraphics->SetCurrentShader(blit);
    mGraphics->SetShaderParameter(blit, "tex", texture,
                                  mOptions.rendering_pixel_art_antialiasing
                                      ? TEXTURE_FILTERING_MODE::LINEAR
                                      : TEXTURE_FILTERING_MODE::NEAREST);
    mGraphics->SetShaderParameter(blit, "tex_size", GraphicsVec2(data_width, data_height));
    // The picture was rendered around camera_center, so the remaining distance to the requested
    // position is added as a texture offset; half a unit over 426 texels is about 0.0012. The y
    // part is negated because v runs against y on the quad below.
    const float ox = (frame.requested_camera_pos.x - frame.camera_center.x) / data_width;
    const float oy = -(frame.requested_camera_pos.y - frame.camera_center.y) / data_height;
    GraphicsVec2 coords[4];
    ShiftedUnitSet(ox, oy, coords);
    mGraphics->PushBlendMode(zoru::BLEND_MODE::NORMAL);
    // Spans -q to iw + q across and ih + q to -q down, the negative height again turning the
    // picture over.
    mGraphics->DrawQuad(GraphicsVec2(-q, ih + q), GraphicsVec2(iw + 2.0f * q, -(ih + 2.0f * q)), coords);
    mGraphics->PopBlendMode();
    mGraphics->SetCurrentShader(nullptr);
}

} // namespace render
