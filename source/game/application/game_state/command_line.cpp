/*
 * Turns the argument list into settings: options are looked up by exact name, and their effects
 * land in the app config, the game globals and a few function-local statics. Those statics are
 * handed out by reference, so what the option passes store is what later callers read, such as the
 * biome map choice. The path roots are a separate step that depends only on the chosen location.
 * Options are independent of their order in the list; where two contradict each other, the one
 * tested later in the code wins.
 */
#include "game/application/game_state/command_line.h"

#include "debug/debug_settings.h"
#include "game/application/game_state/game_globals.h"
#include "persistence/selkor_app_config.h"
#include "utils/logger/logger.h"
#include "utils/string/string_utils.h"
#include "zoru/fileio/file_system.h"
#include "zoru/iplatform.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kMarkerName = "DONT PLACE ANY FILES HERE - THIS FOLDER MIGHT BE CLEARED BY THE GAME";

} // namespace

// Whitespace is removed from the argument before the comparison, so " -windowed " still matches;
// the option itself is compared as given.
bool HasCommandLineOption(const std::string& option, const std::vector<std::string>& args)
{
    for (const std::string& arg : args) {
        if (kuvo::RemoveWhiteSpace(arg) == option) {
            return true;
        }
    }
    return false;
}

// The value is the argument right after the option, returned with its whitespace intact. An
// unusable value does not end the search, so a later repeat of the option can still supply one.
// With reject_dash on, {"-play", "-steer", "a.txt"} yields the fallback for "-play" and "a.txt"
// for "-steer".
std::string GetCommandLineOptionValue(const std::string& option, const std::vector<std::string>& args,
                                      const std::string& fallback, bool reject_dash)
{
    // Writing the bound as i + 1 keeps an empty list from wrapping the unsigned size, and leaves
    // out a last argument, which has no value after it.
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (kuvo::RemoveWhiteSpace(args[i]) != option) {
            continue;
        }
        const std::string& value = args[i + 1];
        if (value.empty() || (reject_dash && value[0] == '-')) {
            continue;
        }
        return value;
    }
    return fallback;
}

int ChoosePathRootLocation(const std::vector<std::string>& args)
{
    int location = zoru::LOCATION_USER_DATA;
    if (HasCommandLineOption("-always_store_userdata_in_appdata", args)) {
        location = zoru::LOCATION_USER_DATA;
    }
    // Tested second, so the working directory wins when both options are given.
    if (HasCommandLineOption("-always_store_userdata_in_workdir", args)) {
        location = zoru::LOCATION_WORKING_DIR;
    }
    return location;
}

void SetUpPathRoots(int location)
{
    const bool in_workdir = location == zoru::LOCATION_WORKING_DIR;
    zoru::FileSystem* files = zoru::IPlatform::Instance()->GetFileSystem();
    files->SetPathProxy("??SAV", location, "save00");
    files->SetPathProxy("??USR", location, "save_shared");
    files->SetPathProxy("??REC", location, in_workdir ? "" : "save_rec");
    files->SetPathProxy("??STA", location, in_workdir ? "save_stats" : "save00/stats");
    files->WriteWholeTextFile(std::string("??SAV/world/") + kMarkerName, "", 1, zoru::LOCATION_USER_DATA);
    files->WriteWholeTextFile(std::string("??SAV/persistent/") + kMarkerName, "", 1,
                              zoru::LOCATION_USER_DATA);
}

// An empty name passes. The length counts bytes, not characters, and two dots in a row are refused
// anywhere: "run.1" passes, "run..1" does not.
bool IsUsableDailyRunName(const std::string& name)
{
    const bool printable = std::all_of(name.begin(), name.end(), [](char c) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and fail the
        // test, refusing UTF-8 names.
        return static_cast<unsigned char>(c) >= 0x20 && c != 0x7f;
    });
    return printable && name.size() <= kMostDailyRunNameLength && name.find_first_of("/\\;") == std::string::npos &&
           name.find("..") == std::string::npos;
}

namespace {

// A refused name as the log shows it: its control characters as '?', cut after the longest name.
std::string LoggedName(const std::string& name)
{
    std::string shown = name.substr(0, kMostDailyRunNameLength);
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            c = '?';
        }
    }
    return name.size() > kMostDailyRunNameLength ? shown + "..." : shown;
}

} // namespace

DailyRunState& GetDailyRunState()
{
    static DailyRunState state;
    return state;
}

std::string& GetCustomBiomeMapFile()
{
    static std::string file;
    return file;
}

std::string& GetSteeringScriptOption()
{
    static std::string file;
    return file;
}

std::string ChooseBiomeMapFile(const std::string& tunable)
{
    const std::string& custom = GetCustomBiomeMapFile();
    return custom.empty() ? tunable : custom;
}

void ApplyCommandLineOptions(const std::vector<std::string>& args, SelkorAppConfig& config)
{
    const std::string play = GetCommandLineOptionValue("-play", args);
    if (!play.empty()) {
        logger << "Doing playback " << play << "\n";
        config.do_a_playback = true;
        config.playback_file = play;
    }
    const std::string steer = GetCommandLineOptionValue("-steer", args);
    // Only the -play option counts here, not a playback file already in the config.
    if (!steer.empty() && play.empty()) {
        logger_error << "-steer " << steer << " is refused: a steering script needs -play\n";
    } else if (!steer.empty()) {
        logger << "Steering with " << steer << "\n";
        GetSteeringScriptOption() = steer;
    }
    if (HasCommandLineOption("-daily_run", args)) {
        DailyRunState& daily = GetDailyRunState();
        daily.on = true;
        // The current name is the fallback, so a bare -daily_run keeps it. A refused name also
        // leaves it in place, and the daily run stays on either way.
        const std::string name = GetCommandLineOptionValue("-daily_run", args, daily.name);
        if (IsUsableDailyRunName(name)) {
            daily.name = name;
        } else {
            logger_error << "Refused the daily-run name '" << LoggedName(name)
                         << "': it may not hold '/', '\\', '..', ';' or control characters, nor be longer than "
                         << kMostDailyRunNameLength << " characters (the run is recorded as '" << daily.name << "')\n";
        }
        daily.folder = GetCommandLineOptionValue("-daily_path", args, daily.folder);
    }
    if (HasCommandLineOption("-fullscreen", args)) {
        config.graphics_settings.fullscreen = 1;
    }
    if (HasCommandLineOption("-windowed", args)) {
        config.graphics_settings.fullscreen = 0;
    }
    if (HasCommandLineOption("-single_threaded_loading", args)) {
        config.single_threaded_loading = true;
    }
    GameGlobals& globals = GetGameGlobals();
    if (HasCommandLineOption("-no_logo_splashes", args)) {
        globals.no_logo_splashes = true;
    }
    if (HasCommandLineOption("-recording_load_saved_scene", args)) {
        globals.recording_load_saved_scene = true;
        LoadDebugSettings();
    }
    if (HasCommandLineOption("-load_test_save", args)) {
        globals.load_test_save = true;
    }
}

void ApplyLateCommandLineOptions(const std::vector<std::string>& args, SelkorAppConfig& config)
{
    // Given without a value, the option still stores the default map path, and ChooseBiomeMapFile
    // then prefers that to the tunable.
    if (HasCommandLineOption("-biome-map", args)) {
        GetCustomBiomeMapFile() =
            GetCommandLineOptionValue("-biome-map", args, "data/biome_impl/biome_map.png");
        std::printf("Using custom biome map: '%s'\n", GetCustomBiomeMapFile().c_str());
    }
    // A playback file that came from elsewhere in the config switches playback on even without
    // -play.
    if (!config.playback_file.empty()) {
        config.do_a_playback = true;
    }
}

std::string GetApplicationName(const std::vector<std::string>& args)
{
    const std::string name = GetCommandLineOptionValue("-t", args);
    return name.empty() ? "DeathmatchTest" : name;
}
