/*
 * Reads, migrates and writes the game's configuration record. One Visit serves both directions,
 * passing each setting under its key and limit to the archive, and a read ends by bringing older
 * values up to the current format. At start-up the given file is read first and, for the default
 * name, the user's copy over it. The outcome is remembered in one flag, which tells later code
 * whether the user's copy may be written at exit, so LoadStartupConfig has to run before
 * IsUserConfigInUse means anything.
 */
#include "persistence/selkor_app_config.h"

#include "persistence/magic_numbers.h"
#include "persistence/settings_file.h"
#include "persistence/xml_attribute.h"
#include "reflection/xml_file.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/damaged_file.h"
#include "zoru/fileio/file_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace {

constexpr const char* kUserConfigFile = "??USR/config.xml";

// Ties an allowed range to a setting by the same string that names its attribute, so a key changed
// in a visit function must be changed in the table too, or the setting loses its range.
struct ConfigLimit
{
    const char* key;
    SettingLimit limit;
};

// The limits of the numeric settings, by key: what the platform, the renderer and the mixer can take
// (a size or frame rate of 0 stops the program on an assert; a negative size or an endless volume
// breaks the frame). Every other number need only be finite.
constexpr int kMaxPixels = 16384;
// The largest back buffer: every device the game runs on takes textures of this side, and the software
// renderer stalls for minutes on one of the larger sides it still allows.
constexpr int kMaxBackbufferPixels = 8192;
// The share of the machine's memory the replay recorder's budget may name: its frames take about twice
// their budget.
constexpr double kRecorderShareOfMemory = 0.125;
constexpr ConfigLimit kConfigLimits[] = {
    {"window_w", {1, kMaxPixels}},
    {"window_h", {1, kMaxPixels}},
    {"display_id", {0, 63}},
    {"internal_size_w", {1, kMaxPixels}},
    {"internal_size_h", {1, kMaxPixels}},
    {"framerate", {1, 1000}},
    {"joystick_rumble_intensity", {0, 1}},
    {"audio_music_volume", {0, 1}},
    {"audio_effects_volume", {0, 1}},
    {"rendering_brightness_delta", {-1, 1}},
    {"rendering_contrast_delta", {-1, 1}},
    {"rendering_gamma_delta", {-1, 1}},
    {"backbuffer_width", {1, kMaxBackbufferPixels}},
    {"backbuffer_height", {1, kMaxBackbufferPixels}},
    {"screenshake_intensity", {0, 1}},
    {"replay_recorder_max_budget_mb", {1, 4096}},
    {"replay_recorder_max_resolution_x", {1, kMaxPixels}},
    {"replay_recorder_max_resolution_y", {1, kMaxPixels}},
    {"gamepad_number", {-1, 63}},
};

// The machine's memory in megabytes; 0 when it cannot be told.
double PhysicalMemoryMegabytes()
{
    // sysconf gives -1 for a value it cannot tell, hence the test of both. They are multiplied as
    // doubles so that the byte count cannot overflow a long; 1048576 bytes make one megabyte.
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_size = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && page_size > 0
               ? static_cast<double>(pages) * static_cast<double>(page_size) / 1048576.0
               : 0.0;
}

// The key's limit on this machine: the table's, the recorder's budget narrowed to a share of memory.
std::optional<SettingLimit> FindConfigLimit(const char* key)
{
    for (const ConfigLimit& entry : kConfigLimits) {
        if (std::strcmp(entry.key, key) != 0) {
            continue;
        }
        SettingLimit limit = entry.limit;
        const double memory = PhysicalMemoryMegabytes();
        if (std::strcmp(key, "replay_recorder_max_budget_mb") == 0 && memory > 0.0) {
            // With 16384 MB of memory the cap is 2048; with 65536 MB the share is 8192, so the
            // table's 4096 holds. The outer max keeps the range from turning empty: 4 MB gives
            // floor(0.5) = 0, raised to the minimum of 1.
            limit.max = std::max(limit.min, std::min(limit.max, std::floor(memory * kRecorderShareOfMemory)));
        }
        return limit;
    }
    // No entry means no range, which PersistSetting passes on as a null pointer.
    return std::nullopt;
}

// Shared path of the engine and game settings in both directions. The limit is a local copy, and
// the pointer to it is good only during the call.
template <typename T> void PersistSetting(kuvo::CXmlArchive* archive, T& member, const char* key)
{
    const std::optional<SettingLimit> limit = FindConfigLimit(key);
    PersistLimitedMember(archive, member, key, limit ? &*limit : nullptr);
}

// The attributes before the bindings, in writing order.
void VisitEngineMembers(kuvo::CXmlArchive* a, zoru::AppConfig& c)
{
    // These keys are the names stored in the file, and they follow no single pattern: some carry
    // the "graphics_settings." prefix, others a short form such as "window_w" for window_width.
    // Renaming a member is harmless here, but changing a string cuts the setting off from files
    // already written. The caption and icon are not visited and keep the constructor's values.
    GraphicsSettings& g = c.graphics_settings;
    PersistSetting(a, g.window_width, "window_w");
    PersistSetting(a, g.window_height, "window_h");
    PersistSetting(a, g.fullscreen, "fullscreen");
    PersistSetting(a, g.textures_resize_to_power_of_two, "graphics_settings.textures_resize_to_power_of_two");
    PersistSetting(a, g.textures_fix_alpha_channel, "graphics_settings.textures_fix_alpha_channel");
    PersistSetting(a, g.vsync, "vsync");
    PersistSetting(a, g.display_id, "display_id");
    PersistSetting(a, c.sounds, "sounds");
    PersistSetting(a, c.internal_size_w, "internal_size_w");
    PersistSetting(a, c.internal_size_h, "internal_size_h");
    PersistSetting(a, c.framerate, "framerate");
    PersistSetting(a, c.event_recorder_flush_every_frame, "event_recorder_flush_every_frame");
    PersistSetting(a, c.record_events, "record_events");
    PersistSetting(a, c.do_a_playback, "do_a_playback");
    PersistSetting(a, c.playback_file, "playback_file");
    PersistSetting(a, c.report_fps, "report_fps");
    PersistSetting(a, c.joysticks_enabled, "joysticks_enabled");
    PersistSetting(a, c.joystick_rumble_intensity, "joystick_rumble_intensity");
}

// The key is the member's own spelling, so renaming a member visited through this macro also
// renames its attribute in the file.
#define TOLVEK_IMPL_CONFIG_MEMBER(NAME) PersistSetting(a, c.NAME, #NAME);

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
    // When reading, a missing child element leaves the bindings as they are, so a file without
    // them keeps the defaults or what an earlier file set.
    if (archive->IsWriting()) {
        archive->WriteChild(bindings, name);
    } else if (archive->HasChild(name)) {
        archive->ReadChild(bindings, name);
    }
}

zoru::FileSystem& ConfigFiles()
{
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    return files ? *files : *zoru::GetFileSystemSingleton();
}

} // namespace

std::string GetBuildCaption()
{
    // A fixed title rather than the compiler's clock, so every build captions and logs alike.
    return "Tolvek Early Access - Build Oct  1 2019 - 15:20:17";
}

// These values stand for each setting that the files read later do not name.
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
    // Any other archive mode is turned away here, before a member is touched or a migration runs.
    if (archive == nullptr || (!archive->IsReading() && !archive->IsWriting())) {
        return;
    }
    VisitEngineMembers(archive, *this);
    VisitGameMembers(archive, *this);
    VisitBindings(archive, keyboard_controls, "KeyboardControls");
    VisitBindings(archive, gamepad_controls, "GamepadControls");
    VisitTrailingMembers(archive, *this);
    // Migration comes after the last member, because it overrides values just read; run earlier,
    // the file's old values would replace its results.
    if (archive->IsReading()) {
        MigrateFormat();
    }
}

// Upgrades step by step, each test covering its version and all older ones. A file at version 2
// that gets past the first check has its replay budget set to 150 and the rendered cursor switched
// on, but keeps its keyboard bindings and music volume; version 0 takes every step.
void SelkorAppConfig::MigrateFormat()
{
    // The old number is taken before the member is overwritten, as the tests below depend on it.
    // The member is set even on the early return, so after a read the record is marked with the
    // current format.
    const unsigned int old = config_format_version;
    config_format_version = kFormatVersion;
    if (old >= kFormatVersion) {
        return;
    }
    logger << "SelkorAppConfig - Migrating config file to new format\n";
    // Only a value of exactly 1 is replaced; a setting such as 0.9 is kept.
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
    // A file that is absent and one that is damaged both give false; callers that must tell them
    // apart use ReadSettingsFile directly.
    return ReadSettingsFile(config, path) == SettingsFileRead::kRead;
}

bool SaveConfigXml(const SelkorAppConfig& config, const std::string& path)
{
    // The record in memory is in the current format (migrated when read, or built so): a file written
    // before any file was read must not be migrated again at the next start.
    SelkorAppConfig current = config;
    current.config_format_version = SelkorAppConfig::kFormatVersion;
    return SaveXmlFile(current, path, "Config", true);
}

// Returns whether the path is free to be written again. An empty name from the move means that the
// damaged file is still in place, and false then keeps the exit from replacing it.
bool MoveDamagedConfigAside(const std::string& path)
{
    const std::string aside = zoru::MoveDamagedFileAside(ConfigFiles(), path);
    if (aside.empty()) {
        logger_error << "Error! " + path +
                            " is damaged and could not be moved aside: the defaults are used " +
                            "and it is not written at exit\n";
        return false;
    }
    logger_error << "Error! " + path + " is damaged: moved aside as " + aside + "; the defaults are used\n";
    return true;
}

namespace {

// Set by LoadStartupConfig alone; false until it has run.
bool gUserConfigInUse = false;

bool ReadStartupConfig(SelkorAppConfig& config, const std::string& config_file, bool no_extra_config)
{
    // The result is ignored on purpose of the layering: a file that gives nothing leaves the
    // defaults, and the user's copy may still follow.
    LoadConfigXml(config, config_file);
    // Tested after the first read, so DEBUG_DONT_LOAD_OTHER_CONFIG can be set by config.xml
    // itself. A config file of another name is used alone, without the user's copy.
    const bool use_user_copy =
        config_file == "config.xml" && !no_extra_config && !config.DEBUG_DONT_LOAD_OTHER_CONFIG;
    if (!use_user_copy) {
        return false;
    }
    // Read into the same record, so what the user's copy holds wins over config.xml. Only damage
    // is singled out: a user's copy that does not exist yet also ends in true, which lets the exit
    // create it.
    if (ReadSettingsFile(config, kUserConfigFile) == SettingsFileRead::kDamaged) {
        return MoveDamagedConfigAside(kUserConfigFile);
    }
    return true;
}

} // namespace

bool LoadStartupConfig(SelkorAppConfig& config, const std::string& config_file, bool no_extra_config)
{
    gUserConfigInUse = ReadStartupConfig(config, config_file, no_extra_config);
    return gUserConfigInUse;
}

bool IsUserConfigInUse()
{
    return gUserConfigInUse;
}

// Writes without looking at gUserConfigInUse, so the caller asks IsUserConfigInUse first. The
// record is copied on the way, and the caller's own version number stays untouched.
bool SaveUserConfig(const SelkorAppConfig& config)
{
    return SaveConfigXml(config, kUserConfigFile);
}
