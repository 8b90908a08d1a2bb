#pragma once
// SelkorAppConfig: the user configuration, the engine's application record plus the game's own
// settings and the key bindings. It lives in "config.xml" (shipped in the working directory) and in the
// user's copy "??USR/config.xml": one element "Config" whose attributes are the stored members and whose
// children "KeyboardControls" and "GamepadControls" hold the bindings. Every read ends with the
// migration of older files to format version 5. A numeric setting outside its limits (or not finite)
// is refused with an error naming the key and the file, keeping the value it had; a file that does not
// read whole is taken not at all.

#include "persistence/key_bindings.h"
#include "zoru/app_config.h"

#include <string>

namespace kuvo {
class CXmlArchive;
}

class SelkorAppConfig : public zoru::AppConfig
{
public:
    static constexpr unsigned int kFormatVersion = 5;

    SelkorAppConfig();

    bool has_been_started_before = false;
    bool audio_fmod = true;
    float audio_music_volume; // the tunable AUDIO_MUSIC_VOLUME_DEFAULT when built
    float audio_effects_volume = 1.0f;
    bool rendering_low_quality = false;
    bool rendering_low_resolution = false;
    bool rendering_pixel_art_antialiasing = true;
    float rendering_brightness_delta = 0.0f;
    float rendering_contrast_delta = 0.0f;
    float rendering_gamma_delta = 0.0f;
    int backbuffer_width = 1280;
    int backbuffer_height = 720;
    bool application_rendered_cursor = true;
    float screenshake_intensity = 0.7f;
    bool ui_inventory_icons_always_clickable = true;
    bool ui_report_damage = true;
    bool replay_recorder_enabled = false;
    unsigned int replay_recorder_max_budget_mb = 150;
    unsigned int replay_recorder_max_resolution_x = 640;
    unsigned int replay_recorder_max_resolution_y = 360;
    std::string language = "en";
    bool check_for_updates = true;
    std::string last_started_game_version_hash;
    unsigned int config_format_version = 0;
    KeyBindingsConfig keyboard_controls{true};
    KeyBindingsConfig gamepad_controls{false};
    int gamepad_number = -1;
    bool single_threaded_loading = false;
    bool DEBUG_DONT_LOAD_OTHER_CONFIG = false;

    // Reads (only what the element holds, then MigrateFormat) or writes every stored member.
    void Visit(kuvo::CXmlArchive* archive);
    void XmlSerialize(kuvo::CXmlArchive* archive) { Visit(archive); }
    // Brings a record just read from an older file up to format version 5, logging each step.
    void MigrateFormat();
};

// The window caption and the game log's first line: the title and its fixed build label.
std::string GetBuildCaption();

// Reads the file's "Config" element into config (the element's name is not checked); false, with the
// record unchanged and not migrated, when the file is missing or damaged.
bool LoadConfigXml(SelkorAppConfig& config, const std::string& path);
// Writes the record as "Config", one attribute per line, at the current format version; false (logged,
// the old file kept) on failure.
bool SaveConfigXml(const SelkorAppConfig& config, const std::string& path);

// The start-up reads: config_file (the "-config" option, "config.xml" by default), then the user's copy
// over it when config_file is exactly "config.xml", no_extra_config is off and the first file did not
// set DEBUG_DONT_LOAD_OTHER_CONFIG. A damaged user's copy is moved aside (".damaged", numbered) and
// the values of the first file stand. Returns whether the user's copy is in use (and is to be saved
// at exit): false also when a damaged copy could not be moved aside, so that it is never overwritten.
bool LoadStartupConfig(SelkorAppConfig& config, const std::string& config_file, bool no_extra_config);
// Saves the record to "??USR/config.xml".
bool SaveUserConfig(const SelkorAppConfig& config);
// What the last LoadStartupConfig returned: whether the user's copy is in use (main thread).
bool IsUserConfigInUse();
