/*
 * Fits the user's configuration to the display and copies it, with tunables and debug settings,
 * into the options the renderer reads. The size functions change the configuration in place, and
 * GetOptions applies the cap before it copies, so the options and the configuration agree. The
 * first-start functions depend on has_been_started_before, which FinishFirstStart sets after the
 * sizes are taken.
 */
#include "game/application/view/render_host.h"

#include "debug/debug_settings.h"
#include "persistence/magic_numbers.h"
#include "persistence/selkor_app_config.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/file_system.h"
#include "zoru/igraphics.h"
#include "zoru/iplatform.h"

#include <algorithm>

namespace {

// With a window of 1280 and a display of 1920, a side of 8192 is cut to 1920 while 1600 stays. A
// side equal to the larger one is left alone.
bool CapSide(int& side, int window, int display, const char* name)
{
    const int shown = std::max(window, display);
    if (display <= 0 || side <= shown) {
        return false;
    }
    logger_warning << "Warning - " << name << " " << side << " is more than the window or the display shows ("
                   << shown << "): cut to it\n";
    side = shown;
    return true;
}

} // namespace

bool CapBackbufferToShownSize(SelkorAppConfig& config, int display_width, int display_height)
{
    // Both sides are handled before the results are joined; calling CapSide inside the || would
    // skip the height whenever the width was cut.
    const bool width = CapSide(config.backbuffer_width, config.graphics_settings.window_width, display_width,
                               "backbuffer_width");
    const bool height = CapSide(config.backbuffer_height, config.graphics_settings.window_height,
                                display_height, "backbuffer_height");
    return width || height;
}

bool UseDisplaySizeOnFirstStart(SelkorAppConfig& config, int display_width, int display_height)
{
    // One unknown dimension is enough to refuse, so a display width is not paired with a
    // configured height.
    if (config.has_been_started_before || config.graphics_settings.fullscreen == 0 || display_width <= 0 ||
        display_height <= 0) {
        return false;
    }
    config.graphics_settings.window_width = display_width;
    config.graphics_settings.window_height = display_height;
    config.backbuffer_width = display_width;
    config.backbuffer_height = display_height;
    logger << "Setting the default resolution: " << display_width << ", " << display_height << "\n";
    logger << "window_width: " << display_width << "\n";
    logger << "window_height: " << display_height << "\n";
    return true;
}

bool FinishFirstStart(SelkorAppConfig& config, int display_width, int display_height)
{
    // Has to run before the flag is set, as it does nothing for a game that has been started
    // before.
    const bool sized = UseDisplaySizeOnFirstStart(config, display_width, display_height);
    // Set even when no size was taken: a first start in a window also counts, and a later
    // full-screen start keeps the configured sizes.
    config.has_been_started_before = true;
    return sized;
}

GameRenderHost::GameRenderHost(SelkorAppConfig& config) : mConfig(config) {}

// Not a plain read, since it may shrink the back buffer in the configuration. The result is a
// snapshot: settings changed later show up at the next call.
render::RenderOptions GameRenderHost::GetOptions()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    // Without a platform or graphics there is no display to measure, and the configured sizes go
    // through uncut.
    if (zoru::IGraphics* graphics = platform ? platform->GetGraphics() : nullptr) {
        const kuvo::math::CVector2<int> display = graphics->GetDisplaySize();
        CapBackbufferToShownSize(mConfig, display.x, display.y);
    }
    render::RenderOptions options;
    options.rendering_low_quality = mConfig.rendering_low_quality;
    options.rendering_low_resolution = mConfig.rendering_low_resolution;
    options.rendering_pixel_art_antialiasing = mConfig.rendering_pixel_art_antialiasing;
    options.rendering_brightness_delta = mConfig.rendering_brightness_delta;
    options.rendering_contrast_delta = mConfig.rendering_contrast_delta;
    options.rendering_gamma_delta = mConfig.rendering_gamma_delta;
    options.backbuffer_width = mConfig.backbuffer_width;
    options.backbuffer_height = mConfig.backbuffer_height;
    options.replay_recorder_enabled = mConfig.replay_recorder_enabled;
    options.replay_recorder_max_budget_mb = mConfig.replay_recorder_max_budget_mb;
    options.replay_recorder_max_resolution_x = mConfig.replay_recorder_max_resolution_x;
    options.replay_recorder_max_resolution_y = mConfig.replay_recorder_max_resolution_y;
    options.VIRTUAL_RESOLUTION_X = VIRTUAL_RESOLUTION_X;
    options.VIRTUAL_RESOLUTION_Y = VIRTUAL_RESOLUTION_Y;
    options.VIRTUAL_RESOLUTION_OFFSET_X = VIRTUAL_RESOLUTION_OFFSET_X;
    options.VIRTUAL_RESOLUTION_OFFSET_Y = VIRTUAL_RESOLUTION_OFFSET_Y;
    options.GRID_RENDER_BORDER = GRID_RENDER_BORDER;
    options.DEBUG_REPLAY_RECORDER_FPS = DEBUG_REPLAY_RECORDER_FPS;
    options.DEBUG_DISABLE_POSTFX_DITHERING = DEBUG_DISABLE_POSTFX_DITHERING;
    options.post_fx_disabled = GetDebugSettings()->mPostFxDisabled;
    options.trailer_mode = GetDebugSettings()->mTrailerMode;
    return options;
}

// Changes the configuration alone; options handed out earlier keep their old recorder values.
void GameRenderHost::SetReplayRecorder(bool enabled, unsigned int max_budget_mb)
{
    mConfig.replay_recorder_enabled = enabled;
    mConfig.replay_recorder_max_budget_mb = max_budget_mb;
}

// The answer comes from looking for the file afterwards, not from the removal itself. With no
// platform file system the flag counts as gone. The folder and the name are joined with no
// separator between them.
bool GameRenderHost::RemoveFlag(const std::string& name)
{
    mFlags.RemoveFlag(name);
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    return !files || !files->DoesExist(mFlags.GetFolder() + name);
}
