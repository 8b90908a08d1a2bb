#pragma once
// The program's options: the argument list is searched by exact comparison after trimming blanks,
// tabs, carriage returns and line feeds from both ends of each argument; an option's value is the
// argument after it, taken as written.

#include <string>
#include <vector>

class SelkorAppConfig;

// True when an argument, trimmed, equals option.
bool HasCommandLineOption(const std::string& option, const std::vector<std::string>& args);
// The argument after the first match that has a non-empty one (with reject_dash, one that does not
// begin with "-"); fallback when there is none.
std::string GetCommandLineOptionValue(const std::string& option, const std::vector<std::string>& args,
                                      const std::string& fallback = "", bool reject_dash = true);

// [SECTION] Path roots
// 0: the per-user data folder; 1: the working directory ("-always_store_userdata_in_workdir").
int ChoosePathRootLocation(const std::vector<std::string>& args);
// "??SAV", "??USR", "??REC" and "??STA" at that location, and the two warning marker files.
void SetUpPathRoots(int location);

// [SECTION] Daily run, kept for the process
struct DailyRunState
{
    bool on = false;
    std::string name = "unknown";
    std::string folder = "??STA/daily";
    // Set when "-daily_run" found a saved game of another world, which then continues as it is.
    bool saved_game_kept = false;
};
DailyRunState& GetDailyRunState();
// The name names the run's folder and is a field of the ";"-separated table of runs: false when it
// holds a path separator ("/" or "\\"), "..", ";" or a control character, or is longer than the
// longest name. A refused name leaves the previous one.
inline constexpr std::size_t kMostDailyRunNameLength = 64;
bool IsUsableDailyRunName(const std::string& name);

// The custom biome map ("-biome-map"); empty for the built-in one.
std::string& GetCustomBiomeMapFile();
// The steering script "-steer" named beside "-play"; empty without one (the program hands it to the
// scenario steering).
std::string& GetSteeringScriptOption();
// The biome map a new game world is built from: the custom one when set, else `tunable` (BIOME_MAP).
std::string ChooseBiomeMapFile(const std::string& tunable);

// [SECTION] Options applied over the configuration
// "-play", "-daily_run"/"-daily_path", "-fullscreen"/"-windowed", "-single_threaded_loading", the
// game globals' start-up flags, "-biome-map", and playback from a configured file.
void ApplyCommandLineOptions(const std::vector<std::string>& args, SelkorAppConfig& config);
// The value of "-t", "DeathmatchTest" when it has none.
std::string GetApplicationName(const std::vector<std::string>& args);
// After the replacing tool modes: "-biome-map", then playback turned on by a configured file.
void ApplyLateCommandLineOptions(const std::vector<std::string>& args, SelkorAppConfig& config);
