#include "persistence/selkor_app_config.h"

#include "persistence/magic_numbers.h"
#include "persistence/xml_attribute.h"
#include "reflection/xml_file.h"
#include "utils/logger/logger.h"

namespace {

constexpr const char* kUserConfigFile = "??USR/config.xml";

// The attributes before the bindings, in writing order.
void VisitEngineMembers(kuvo::CXmlArchive* a, zoru::AppConfig& c)
{
    GraphicsSettings& g = c.graphics_settings;
    PersistMember(a, g.window_width, "window_w");
    PersistMember(a, g.window_height, "window_h");
    PersistMember(a, g.fullscreen, "fullscreen");
    PersistMember(a, g.textures_resize_to_power_of_two, "graphics_settings.textures_resize_to_power_of_two");
    PersistMember(a, g.textures_fix_alpha_channel, "graphics_settings.textures_fix_alpha_channel");
    PersistMember(a, g.vsync, "vsync");
    PersistMember(a, g.display_id, "display_id");
    PersistMember(a, c.sounds, "sounds");
    PersistMember(a, c.internal_size_w, "internal_size_w");
    PersistMember(a, c.internal_size_h, "internal_size_h");
    PersistMember(a, c.framerate, "framerate");
    PersistMember(a, c.event_recorder_flush_every_frame, "event_recorder_flush_every_frame");
    PersistMember(a, c.record_events, "record_events");
    PersistMember(a, c.do_a_playback, "do_a_playback");
    PersistMember(a, c.playback_file, "playback_file");
    PersistMember(a, c.report_fps, "report_fps");
    PersistMember(a, c.joysticks_enabled, "joysticks_enabled");
    PersistMember(a, c.joystick_rumble_intensity, "joystick_rumble_intensity");
}

#define TOLVEK_IMPL_CONFIG_MEMBER(NAME) PersistMember(a, c.NAME, #NAME);

void VisitGameMembers(kuvo::CXmlArchive* a, SelkorAppConfig& c)
{
    TOLVEK_IMPL_CONFIG_MEMBER(has_been_started_before)
    TOLVEK_IMPL_CONFIG_MEMBER(audio_fmod)
    TOLVEK_IMPL_CONFIG_MEMBER(audio_music_volume)
    TOLVEK_IMPL_CONFIG_MEMBER(audio_effects_volume)
    TOLVEK_IMPL_CONFIG_MEMBER(rendering_low_quality)
    TOLVEK_IMPL_CONFIG_MEMBER(rendering_low_resolution)
    TOLVEK_IMPL_CONFIG_MEMBER(rendering_pixel_art_antialiasing)
    TOLVEK_IMPL_CONFIG_MEMBER(rendering_brightness_delta)
    TOLVEK_IMPL_CONFIG_MEMBER(rendering_contrast_delta)
    TOLVEK_IMPL_CONFIG_MEMBER(rendering_gamma_delta)
    TOLVEK_IMPL_CONFIG_MEMBER(backbuffer_width)
    TOLVEK_IMPL_CONFIG_MEMBER(backbuffer_height)
    TOLVEK_IMPL_CONFIG_MEMBER(application_rendered_cursor)
    TOLVEK_IMPL_CONFIG_MEMBER(screenshake_intensity)
    TOLVEK_IMPL_CONFIG_MEMBER(ui_inventory_icons_always_clickable)
    TOLVEK_IMPL_CONFIG_MEMBER(ui_report_damage)
    TOLVEK_IMPL_CONFIG_MEMBER(replay_recorder_enabled)
    TOLVEK_IMPL_CONFIG_MEMBER(replay_recorder_max_budget_mb)
    TOLVEK_IMPL_CONFIG_MEMBER(replay_recorder_max_resolution_x)
    TOLVEK_IMPL_CONFIG_MEMBER(replay_recorder_max_resolution_y)
    TOLVEK_IMPL_CONFIG_MEMBER(language)
    TOLVEK_IMPL_CONFIG_MEMBER(check_for_updates)
    TOLVEK_IMPL_CONFIG_MEMBER(last_started_game_version_hash)
    TOLVEK_IMPL_CONFIG_MEMBER(config_format_version)
}

void VisitTrailingMembers(kuvo::CXmlArchive* a, SelkorAppConfig& c)
{
    TOLVEK_IMPL_CONFIG_MEMBER(gamepad_number)
    TOLVEK_IMPL_CONFIG_MEMBER(single_threaded_loading)
    TOLVEK_IMPL_CONFIG_MEMBER(DEBUG_DONT_LOAD_OTHER_CONFIG)
}

#undef TOLVEK_IMPL_CONFIG_MEMBER

void VisitBindings(kuvo::CXmlArchive* archive, KeyBindingsConfig& bindings, const std::string& name)
{
    archive->SetFileName(__FILE__);
    archive->SetLine(__LINE__);
    if (archive->IsWriting()) {
        archive->WriteChild(bindings, name);
    } else if (archive->HasChild(name)) {
        archive->ReadChild(bindings, name);
    }
}

} // namespace

std::string GetBuildCaption()
{
    return std::string("Tolvek Early Access - Build ") + __DATE__ + " - " + __TIME__;
}

SelkorAppConfig::SelkorAppConfig() : audio_music_volume(AUDIO_MUSIC_VOLUME_DEFAULT)
{
    internal_size_w = 1280;
    internal_size_h = 720;
    framerate = 60;
    sounds = true;
    event_recorder_flush_every_frame = false;
    record_events = false;
    do_a_playback = false;
    playback_file.clear();
    report_fps = false;
    joysticks_enabled = false;
    joystick_rumble_intensity = 1.0f;
    graphics_settings.window_width = 1280;
    graphics_settings.window_height = 720;
    graphics_settings.fullscreen = 1;
    graphics_settings.caption = GetBuildCaption();
    graphics_settings.icon_bmp = "data/icon.bmp";
    graphics_settings.textures_resize_to_power_of_two = false;
    graphics_settings.textures_fix_alpha_channel = true;
    graphics_settings.vsync = 2;
    graphics_settings.display_id = 0;
}

void SelkorAppConfig::Visit(kuvo::CXmlArchive* archive)
{
    if (archive == nullptr || (!archive->IsReading() && !archive->IsWriting())) {
        return;
    }
    VisitEngineMembers(archive, *this);
    VisitGameMembers(archive, *this);
    VisitBindings(archive, keyboard_controls, "KeyboardControls");
    VisitBindings(archive, gamepad_controls, "GamepadControls");
    VisitTrailingMembers(archive, *this);
    if (archive->IsReading()) {
        MigrateFormat();
    }
}

void SelkorAppConfig::MigrateFormat()
{
    const unsigned int old = config_format_version;
    config_format_version = kFormatVersion;
    if (old >= kFormatVersion) {
        return;
    }
    logger << "SelkorAppConfig - Migrating config file to new format\n";
    if (screenshake_intensity == 1.0f) {
        logger << "SelkorAppConfig - setting screenshake to new default value\n";
        screenshake_intensity = 0.7f;
    }
    if (old <= 3) {
        logger << "SelkorAppConfig - forcing replay_recorder_max_budget_mb to a safer value\n";
        replay_recorder_max_budget_mb = 150;
    }
    if (old <= 2) {
        logger << "SelkorAppConfig - enabled pplication_rendered_cursor\n";
        application_rendered_cursor = true;
    }
    if (old <= 1) {
        logger << "SelkorAppConfig - keyboard_controls set to default\n";
        keyboard_controls = KeyBindingsConfig(true);
    }
    if (old == 0) {
        audio_music_volume = AUDIO_MUSIC_VOLUME_DEFAULT;
    }
}

bool LoadConfigXml(SelkorAppConfig& config, const std::string& path)
{
    return LoadXmlFile(config, path);
}

bool SaveConfigXml(const SelkorAppConfig& config, const std::string& path)
{
    return SaveXmlFile(config, path, "Config", true);
}

bool LoadStartupConfig(SelkorAppConfig& config, const std::string& config_file, bool no_extra_config)
{
    LoadConfigXml(config, config_file);
    const bool use_user_copy =
        config_file == "config.xml" && !no_extra_config && !config.DEBUG_DONT_LOAD_OTHER_CONFIG;
    if (use_user_copy) {
        LoadConfigXml(config, kUserConfigFile);
    }
    return use_user_copy;
}

bool SaveUserConfig(const SelkorAppConfig& config)
{
    return SaveConfigXml(config, kUserConfigFile);
}
