#pragma once
// RenderOptions: everything the renderer reads from the user configuration, the tunables and the
// debug settings, gathered into one plain record. The renderer sits below the libraries that own those
// records, so the game copies the values in through IRenderHost every frame; the renderer never keeps
// a pointer into them.
//
// IRenderHost: what the renderer asks of the game: the current options, the two replay-recorder
// settings it may reset after a crashed set-up, and the persistent flags of the set-up's crash guard.

#include <string>

namespace render {

struct RenderOptions
{
    // [SECTION] User configuration
    bool rendering_low_quality = false;
    bool rendering_low_resolution = false;
    bool rendering_pixel_art_antialiasing = true;
    float rendering_brightness_delta = 0.0f;
    float rendering_contrast_delta = 0.0f;
    float rendering_gamma_delta = 0.0f;
    int backbuffer_width = 1280;
    int backbuffer_height = 720;
    bool replay_recorder_enabled = false;
    unsigned int replay_recorder_max_budget_mb = 150;
    unsigned int replay_recorder_max_resolution_x = 640;
    unsigned int replay_recorder_max_resolution_y = 360;

    // [SECTION] Tunables
    int VIRTUAL_RESOLUTION_X = 427;
    int VIRTUAL_RESOLUTION_Y = 242;
    float VIRTUAL_RESOLUTION_OFFSET_X = -1.0f;
    float VIRTUAL_RESOLUTION_OFFSET_Y = -1.0f;
    int GRID_RENDER_BORDER = 2;
    int DEBUG_REPLAY_RECORDER_FPS = 30;
    bool DEBUG_DISABLE_POSTFX_DITHERING = false;

    // [SECTION] Debug settings
    bool post_fx_disabled = false; // mPostFxDisabled
    bool trailer_mode = false;     // mTrailerMode
};

class IRenderHost
{
public:
    virtual ~IRenderHost() = default;

    virtual RenderOptions GetOptions() = 0;
    // Writes the two settings into the live configuration (reaching "config.xml" when it is next saved).
    virtual void SetReplayRecorder(bool enabled, unsigned int max_budget_mb) = 0;

    // The persistent flags of the folder "flags".
    virtual bool HasFlag(const std::string& name) = 0;
    virtual void AddFlag(const std::string& name) = 0;
    // False when the flag's file could not be deleted.
    virtual bool RemoveFlag(const std::string& name) = 0;
};

} // namespace render
