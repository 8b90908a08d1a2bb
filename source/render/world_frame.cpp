#include "render/world_frame.h"

#include "gameplay_utils/sprites/sprite_render_list.h"
#include "render/draw_steps.h"
#include "render/grid_world_sprite.h"
#include "render/post_fx.h"
#include "zoru/igraphics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace render {

namespace {

// Far below one step and below any visible colour difference.
constexpr float kColorCorrectionArrived = 1e-5f;

// The screen strips whose rows the cells' opaque runs cover; none when the camera is turned or mirrored.
void HiddenRows(const kuvo::math::CXForm<float>& camera, const GridWorldSprite& cells,
                BackgroundDrawSetup& setup)
{
    setup.hidden_count = 0;
    const kuvo::math::CMat22 upright;
    const bool upright_camera = camera.rotation.ex.x == upright.ex.x &&
                                camera.rotation.ex.y == upright.ex.y &&
                                camera.rotation.ey.x == upright.ey.x && camera.rotation.ey.y == upright.ey.y;
    if (!upright_camera || !(camera.scale.x > 0.0f) || !(camera.scale.y > 0.0f)) {
        return;
    }
    const auto& runs = cells.GetOpaqueRuns();
    const std::size_t count = std::min(runs.size(), setup.hidden.size());
    for (std::size_t i = 0; i < count; ++i) {
        const GridWorldSprite::OpaqueRun& run = runs[i];
        BackgroundDrawSetup::HiddenRows& strip = setup.hidden[i];
        strip.x0 = camera.position.x + camera.scale.x * run.x0;
        strip.x1 = camera.position.x + camera.scale.x * run.x1;
        strip.top = std::numeric_limits<float>::infinity();
        strip.bottom = strip.top;
        if (std::isfinite(run.top)) {
            // A cell and a pixel inside each edge: the filtered edge rows still blend with the rows beyond.
            strip.top = camera.position.y + camera.scale.y * (run.top + 1.0f) + 1.0f;
            if (std::isfinite(run.bottom)) {
                strip.bottom = camera.position.y + camera.scale.y * (run.bottom - 1.0f) - 1.0f;
            }
        }
    }
    setup.hidden_count = static_cast<int>(count);
}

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
    BackgroundDrawSetup setup = input.background;
    if (input.cells != nullptr) {
        HiddenRows(layers.sprite_container->xform, *input.cells, setup);
    }
    background.Draw(graphics, state, setup);
}

void DrawLayers(zoru::IGraphics* graphics, const WorldFrameLayers& layers)
{
    RenderState context;
    const kuvo::math::CXForm<float> camera = layers.sprite_container->xform;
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
    if (input.cells != nullptr) {
        input.cells->Upload();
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
            level = std::max(level, 1.0f - hp / threshold);
        }
    }
    return level;
}

float LowHealthStrength(float level, bool suppressed)
{
    return suppressed ? 0.0f : std::sqrt(std::sqrt(level));
}

float LowHealthIndicator(float level, bool suppressed, float seconds, float flash_frequency)
{
    const float t = seconds * flash_frequency;
    return (std::sin(t) + 1.0f) * LowHealthStrength(level, suppressed) * 0.5f;
}

float StepTowards(float current, float target)
{
    const float step = target - current >= 0.0f ? kColorCorrectionStep : -kColorCorrectionStep;
    const float next = current + step;
    if ((step > 0.0f && next > target) || (step < 0.0f && next < target)) {
        return target;
    }
    // Summed steps drift by float rounding; a value that is the target but for that drift has arrived.
    return std::fabs(target - next) < kColorCorrectionArrived ? target : next;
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
    return (0.9f + 0.1f * std::sin(static_cast<float>(platform_frame) / 60.0f)) * flash_level * multiplier;
}

} // namespace render
