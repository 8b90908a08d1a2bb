#pragma once
// render::DrawWorldFrame: the world half of every frame, in its fixed order: the sky and parallax
// background into the background target (only while the camera is above a depth), then into the
// cleared foreground target with blend mode 3 the background containers, the world sprite container,
// the depth-sorted render list and the top sprite layer; then the three per-frame parameters of the
// post-processing chain and its final composition.
//
// The game gathers what the frame reads (its layers, the camera, the tunables, the players' health,
// the biome's colour grading, the damage flash) into WorldFrameInput; the routines that turn those
// into the three parameters are separate so that each rule can be checked alone. Main thread only.

#include "game_utils/actionscript/sprite.h"
#include "render/background_renderer.h"
#include "utils/math/color.h"

#include <vector>

class SpriteRenderList;

namespace zoru {
class IGraphics;
class ITexture;
} // namespace zoru

namespace render {

class PostFx;
struct PostFxFrame;

// Colour = source x source alpha + destination x (1 - source alpha); alpha = source alpha x source
// alpha + destination alpha.
constexpr int kWorldBlendMode = 3;
// How far each colour-correction channel moves toward its target per frame.
constexpr float kColorCorrectionStep = 0.0025f;

// The world's layers; none may be null.
struct WorldFrameLayers
{
    as::Sprite* sprite_container = nullptr; // its transform is the camera's
    as::Sprite* background_container = nullptr;
    as::Sprite* special_background_container = nullptr;
    SpriteRenderList* render_list = nullptr;
    as::Sprite* top_layer = nullptr;
};

struct WorldFrameInput
{
    // [SECTION] Background
    float camera_y = 0.0f;                // the camera rectangle's top
    bool draw_parallax_background = true; // DRAW_PARALLAX_BACKGROUND
    float parallax_before_depth = 512.0f; // DRAW_PARALLAX_BACKGROUND_BEFORE_DEPTH
    float game_time = 0.0f;
    // While the intro runs, the star count keeps what the intro set.
    bool intro_running = false;
    int death_count = 0;
    BackgroundDrawSetup background;

    // [SECTION] Post-processing parameters
    float low_health_indicator = 0.0f;
    kuvo::CColorFloat color_correction_target{1.0f, 1.0f, 1.0f, 1.0f};
    float damage_flash = 0.0f;
    zoru::ITexture* glow_source = nullptr;
};

// Either renderer may be absent; the steps that need it are skipped.
void DrawWorldFrame(zoru::IGraphics* graphics, PostFx* post_fx, BackgroundRenderer* background,
                    const WorldFrameLayers& layers, const WorldFrameInput& input,
                    const PostFxFrame& post_frame);

// True when the background is drawn this frame: strictly above the depth, and switched on.
bool ShouldDrawBackground(const WorldFrameInput& input);

// [SECTION] The three parameters

// The players' hit points, for the low-health level; players without an enabled damage model are left out.
// Level = max over players below the threshold of 1 - hp / threshold (not clamped, so negative hp gives
// more than 1); 0 when none is below it.
float LowHealthLevel(const std::vector<float>& player_hps, float threshold);
// The fourth root of the level (0 while paused or with the interface off), pulsing with the game time in
// seconds.
float LowHealthIndicator(float level, bool suppressed, float seconds, float flash_frequency);
float LowHealthStrength(float level, bool suppressed);
// One frame's step of one channel: a fixed step toward the target that never passes it.
float StepTowards(float current, float target);
void StepColorCorrection(kuvo::CColorFloat& current, const kuvo::CColorFloat& target);
float DamageFlash(int platform_frame, float flash_level, float multiplier);

} // namespace render
