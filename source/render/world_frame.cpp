/*
 * Draws the world part of a frame and works out the numbers its post-processing needs.
 * DrawWorldFrame fills the background target, then the foreground target, then writes three
 * parameters into the PostFx object and runs its final pass; without a PostFx it draws the layers
 * and stops. The parameter functions hold no state: the low-health and flash values arrive already
 * computed in WorldFrameInput, while the colour correction is stepped here from the value PostFx
 * kept since the last frame.
 */
#include "render/world_frame.h"

#include "gameplay_utils/sprites/sprite_render_list.h"
#include "render/draw_steps.h"
#include "render/post_fx.h"
#include "zoru/igraphics.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

void DrawBackground(zoru::IGraphics* graphics, BackgroundRenderer& background, const WorldFrameLayers& layers,
                    const WorldFrameInput& input)
{
    BackgroundState& state = background.GetState();
    state.time = input.game_time;
    state.camera_x = layers.sprite_container->xform.position.x;
    state.camera_y = layers.sprite_container->xform.position.y;
    if (!input.intro_running) {
        state.star_count = input.death_count;
    }
    background.Draw(graphics, state, input.background);
}

void DrawLayers(zoru::IGraphics* graphics, const WorldFrameLayers& layers)
{
    RenderState context;
    const kuvo::math::CXForm<float> camera = layers.sprite_container->xform;
    // The sprite container's transform overwrites these two, so one set on them elsewhere is lost;
    // the top layer keeps its own.
    layers.background_container->xform = camera;
    layers.special_background_container->xform = camera;
    graphics->PushBlendMode(kWorldBlendMode);
    layers.background_container->Draw(graphics, 0, context);
    layers.sprite_container->Draw(graphics, 0, context);
    layers.special_background_container->Draw(graphics, 0, context);
    layers.render_list->Draw(graphics, camera, context);
    layers.top_layer->Draw(graphics, 0, context);
    graphics->PopBlendMode();
}

} // namespace

bool ShouldDrawBackground(const WorldFrameInput& input)
{
    return input.draw_parallax_background && input.camera_y < input.parallax_before_depth;
}

void DrawWorldFrame(zoru::IGraphics* graphics, PostFx* post_fx, BackgroundRenderer* background,
                    const WorldFrameLayers& layers, const WorldFrameInput& input,
                    const PostFxFrame& post_frame)
{
    if (post_fx != nullptr) {
        post_fx->BeginBackground();
    }
    if (background != nullptr && ShouldDrawBackground(input)) {
        const DrawStep step(DrawStepName::kBackground);
        DrawBackground(graphics, *background, layers, input);
    }
    if (post_fx != nullptr) {
        post_fx->BeginForeground(true);
    }
    {
        const DrawStep step(DrawStepName::kWorldLayers);
        DrawLayers(graphics, layers);
    }
    if (post_fx == nullptr) {
        return;
    }
    PostFxParams& params = post_fx->GetParams();
    params.low_health_indicator_alpha = input.low_health_indicator;
    StepColorCorrection(params.color_correction, input.color_correction_target);
    params.damage_flash_interpolation = input.damage_flash;
    post_fx->FinalPass(input.glow_source, post_frame);
}

// [SECTION] The three parameters

float LowHealthLevel(const std::vector<float>& player_hps, float threshold)
{
    float level = 0.0f;
    for (float hp : player_hps) {
        if (hp < threshold) {
            // With a threshold of 50, hp of 40 and 10 give 0.2 and 0.8, and the level is 0.8.
            level = std::max(level, 1.0f - hp / threshold);
        }
    }
    return level;
}

float LowHealthStrength(float level, bool suppressed)
{
    // The fourth root makes small levels show: 0.0625 becomes 0.5.
    return suppressed ? 0.0f : std::sqrt(std::sqrt(level));
}

float LowHealthIndicator(float level, bool suppressed, float seconds, float flash_frequency)
{
    const float t = seconds * flash_frequency;
    // sin(t) + 1 lies in 0 to 2, so with the 0.5 the result swings between 0 and the strength.
    return (std::sin(t) + 1.0f) * LowHealthStrength(level, suppressed) * 0.5f;
}

float StepTowards(float current, float target)
{
    const float step = target - current >= 0.0f ? kColorCorrectionStep : -kColorCorrectionStep;
    const float next = current + step;
    // Also covers current == target: the step is then positive, next passes the target, and the
    // target comes back, so a settled channel does not jitter.
    if ((step > 0.0f && next > target) || (step < 0.0f && next < target)) {
        return target;
    }
    return next;
}

void StepColorCorrection(kuvo::CColorFloat& current, const kuvo::CColorFloat& target)
{
    current.r = StepTowards(current.r, target.r);
    current.g = StepTowards(current.g, target.g);
    current.b = StepTowards(current.b, target.b);
    current.a = StepTowards(current.a, target.a);
}

float DamageFlash(int platform_frame, float flash_level, float multiplier)
{
    // The factor swings between 0.8 and 1.0, one radian per 60 frames.
    return (0.9f + 0.1f * std::sin(static_cast<float>(platform_frame) / 60.0f)) * flash_level * multiplier;
}

} // namespace render
