#pragma once
// zoru::AppConfig: the engine's configuration record, handed by the runner to the platform. The game
// derives its own configuration record from it; the names of the first eleven fields are the keys
// under which the game's configuration file stores them.

#include "zoru/graphics_settings.h"

#include <functional>
#include <string>

namespace zoru {

struct AppConfig
{
    virtual ~AppConfig() = default;

    int internal_size_w = 1024;
    int internal_size_h = 768;
    int framerate = 60;
    bool sounds = true;
    bool event_recorder_flush_every_frame = false;
    bool record_events = true;
    bool do_a_playback = false;
    std::string playback_file;
    bool report_fps = false;
    bool joysticks_enabled = true;
    float joystick_rumble_intensity = 1.0f;
    GraphicsSettings graphics_settings;
    // Told the platform's random seed once the recorder has chosen it; may be empty.
    std::function<void(unsigned int)> random_seed_callback;
};

} // namespace zoru
