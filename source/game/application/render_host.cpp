/*
 * Gathers the settings the renderer works from into one options value, drawn from the stored
 * configuration, the global design and debug numbers and the debug settings. Changes to the replay
 * recorder go the other way, into the configuration, and so show up in the next options built from
 * it. It also removes named flags and reports whether the flag's file is really gone.
 */
#include "game/application/render_host.h"

#include "debug/debug_settings.h"
#include "persistence/magic_numbers.h"
#include "persistence/selkor_app_config.h"
#include "zoru/fileio/file_system.h"

GameRenderHost::GameRenderHost(SelkorAppConfig& config) : mConfig(config) {}

// Builds a fresh copy on each call, so a setting changed afterwards reaches the holder of an
// earlier copy only through another call.
render::RenderOptions GameRenderHost::GetOptions()
{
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

// Leaves the recorder's resolution limits as they are.
void GameRenderHost::SetReplayRecorder(bool enabled, unsigned int max_budget_mb)
{
    mConfig.replay_recorder_enabled = enabled;
    mConfig.replay_recorder_max_budget_mb = max_budget_mb;
}

bool GameRenderHost::RemoveFlag(const std::string& name)
{
    // The result comes from looking at the disk afterwards, not from the removal itself: a flag
    // whose file never existed counts as removed, and so does any flag when there is no platform
    // file system.
    mFlags.RemoveFlag(name);
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    return !files || !files->DoesExist(mFlags.GetFolder() + name);
}
