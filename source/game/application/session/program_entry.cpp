#include "game/application/session/program_entry.h"

#include "component_framework/entityserializer/component_schema.h"
#include "component_framework/game_utils.h"
#include "component_updators/component_registrations.h"
#include "debug/profiler/profiler_reports.h"
#include "debug/tools/benchmark_launcher.h"
#include "debug/tools/component_documentation.h"
#include "debug/tools/gun_actions_tool.h"
#include "debug/tools/joystick_test.h"
#include "debug/tools/statistics_report.h"
#include "game/application/game_state/command_line.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/room_wiring/debug_ui_install.h"
#include "game/application/session/capture_tools.h"
#include "game/application/session/crash_handler.h"
#include "game/application/session/death_match.h"
#include "game/application/session/loading_screen.h"
#include "game/application/session/pixel_scene_splice_app.h"
#include "game/application/session/relaunch.h"
#include "game/application/session/scenario_steering.h"
#include "game/application/session/world_loading.h"
#include "lua/gun_system.h"
#include "lua/script_sandbox.h"
#include "persistence/magic_numbers.h"
#include "persistence/selkor_app_config.h"
#include "procedural_utils/pixel_scenes/pixel_scene_splicer.h"
#include "utils/logger/logger.h"
#include "utils/string/string_cast.h"
#include "zoru/fileio/archive_packer.h"
#include "zoru/fileio/file_system.h"
#include "zoru/frame_profiler.h"
#include "zoru/igraphics.h"
#include "zoru/iplatform.h"
#include "zoru/run_zoru.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

namespace {

constexpr int kNotBuilt = 1;
constexpr const char* kComponentDocumentationFile = "docs/component_documentation.txt";

// The gun-actions tool works on the table the action-collection script builds.
int RunGunActionsTool(const std::vector<std::string>& args)
{
    InstallGunActionCollector();
    return GunActionsTool(args);
}

// "-stats_report <folder>": the report over the folder's session files; 1 without a folder.
int RunStatisticsReport(const std::vector<std::string>& args)
{
    const std::string folder = GetCommandLineOptionValue("-stats_report", args, "", false);
    if (folder.empty()) {
        logger_error << "-stats_report needs the folder of the session files\n";
        return 1;
    }
    if (!std::filesystem::is_directory(zoru::IPlatform::Instance()->GetFileSystem()->GetFullPath(folder))) {
        // The game's own statistics lie under a path root, not under the working folder.
        logger_error
            << "-stats_report - no folder " << folder
            << " (a folder under the working folder, or '??STA/' for the statistics this game saved)\n";
        return 1;
    }
    return WriteStatisticsReport(folder, std::cout) ? 0 : 1;
}

// A tool mode's result: one that logged an error, or wrote only part of its output, fails (said on
// standard error), so that a script running it sees the failure.
int ToolModeResult(int result, long errors_before)
{
    if (result < 0) {
        return result;
    }
    if (result == 0 && Logger::GetErrorLineCount() > errors_before) {
        result = 1;
    }
    if (result != 0) {
        std::fprintf(stderr, "Tolvek: the tool mode failed or logged errors (see logger.txt); its output "
                             "may be partial\n");
    }
    return result;
}

// The modes that end the program before the configuration is read; -1 when none was asked for.
int RunEarlyToolMode(const std::vector<std::string>& args)
{
    if (HasCommandLineOption("-gun_actions", args)) {
        return RunGunActionsTool(args);
    }
    if (HasCommandLineOption("-selkor_pak", args)) {
        return zoru::SelkorPak(*zoru::IPlatform::Instance()->GetFileSystem()) ? 0 : 1;
    }
    if (HasCommandLineOption("/?", args)) {
        std::printf("hello\n");
        return 0;
    }
    if (HasCommandLineOption("--help", args)) {
        std::printf("hello --help\n");
        return 0;
    }
    return -1;
}

// The value of a coordinate option; false (logged) when it is no int32 number.
bool ReadSpliceCoordinate(const std::string& option, const std::vector<std::string>& args, int32_t& out)
{
    const std::string text = GetCommandLineOptionValue(option, args, "0", false);
    if (worldgen::ParseSpliceCoordinate(text, out)) {
        return true;
    }
    logger_error << "Splicer - " << option << " '" << text
                 << "' is not a whole number from -2147483648 to 2147483647; nothing is written\n";
    return false;
}

// Cuts a large pixel scene into world-chunk pieces with a list that places them, as an application of
// the engine runner. Refused arguments, and pieces or a list not written, end it with 1.
int RunSplicePixelScene(const std::vector<std::string>& args, SelkorAppConfig& config)
{
    PixelSceneSpliceParameters& splice = GetPixelSceneSpliceParameters();
    splice.file = GetCommandLineOptionValue("-splice_pixel_scene", args, "", true);
    if (!ReadSpliceCoordinate("-x", args, splice.x) || !ReadSpliceCoordinate("-y", args, splice.y)) {
        return 1;
    }
    splice.debug = kuvo::CastFromString<bool>(GetCommandLineOptionValue("-debug", args, "0", false));
    std::printf("pos_x: %d\npos_y: %d\n", splice.x, splice.y);
    std::fflush(stdout);
    RunZoru<RunBreakDownAPixelScene>(config);
    // The runner leaves the platform standing; the game's exit destroys it, and so must this mode's.
    zoru::IPlatform::Instance()->Destroy();
    return splice.written ? 0 : 1;
}

// The modes that replace the game; -1 when none was asked for.
int RunReplacingToolMode(const std::vector<std::string>& args, SelkorAppConfig& config)
{
    if (HasCommandLineOption("-splice_pixel_scene", args)) {
        return RunSplicePixelScene(args, config);
    }
    if (HasCommandLineOption("-build_schemas_n_exit", args)) {
        return ComputeComponentSchemaHash(true) ? 0 : 1;
    }
    if (HasCommandLineOption("-write_documentation_n_exit", args)) {
        return WriteComponentDocumentation(kComponentDocumentationFile) ? 0 : 1;
    }
    if (HasCommandLineOption("-stats_report", args)) {
        return RunStatisticsReport(args);
    }
    return -1;
}

// The applications "-t" can run in this build.
constexpr const char* kKnownApplications = "DeathmatchTest, LoadingScreen, TestJoystick";

// Runs the named application; false, with an error naming the ones that run, when the name runs nothing.
bool RunApplication(const std::string& name, SelkorAppConfig& config)
{
    if (name == "DeathmatchTest") {
        InstallWorldLoading();
        InstallLoadingScreen();
        InstallDebugUI();
        InstallCaptureTools();
        RunZoru<DeathMatch>(config);
        return true;
    }
    if (name == "LoadingScreen") {
        RunZoru<LoadingScreen>(config);
        return true;
    }
    if (name == "TestJoystick") {
        InstallCaptureTools();
        RunZoru<TestJoystick>(config);
        return true;
    }
    logger_error << "Unknown application '" << name
                 << "' (-t); the known applications: " << kKnownApplications << "\n";
    return false;
}

// The settings the command line may change for one run, as the configuration files set them: "-play",
// "-fullscreen" and "-single_threaded_loading" are for this run, and written into the user's file they
// would hold for every later start.
struct RunOnlySettings
{
    bool do_a_playback = false;
    std::string playback_file;
    int fullscreen = 0;
    bool single_threaded_loading = false;
};

RunOnlySettings TakeRunOnlySettings(const SelkorAppConfig& config)
{
    return {config.do_a_playback, config.playback_file, config.graphics_settings.fullscreen,
            config.single_threaded_loading};
}

// The graphics settings go back into the user's file; a run that opened no window keeps the user's own.
// A window mode the run still has as the command line set it is the configured one again; one the
// player chose in the options since is kept.
void WriteBackUserConfig(SelkorAppConfig& config, bool window_opened, const RunOnlySettings& configured,
                         const RunOnlySettings& launched)
{
    zoru::IGraphics* graphics = zoru::IPlatform::Instance()->GetGraphics();
    if (window_opened && graphics) {
        config.graphics_settings = graphics->GetGraphicsSettings();
    }
    if (config.graphics_settings.fullscreen == launched.fullscreen) {
        config.graphics_settings.fullscreen = configured.fullscreen;
    }
    config.single_threaded_loading = configured.single_threaded_loading;
    config.do_a_playback = configured.do_a_playback;
    config.playback_file = configured.playback_file;
    SaveUserConfig(config);
}

} // namespace

int RunProgramEntry(int argc, char** argv)
{
    const std::vector<std::string> args = CommandLineToList(argc, argv);
    zoru::SetUserDataFolder("Varrin_Games_Tolvek");
    SetUpPathRoots(ChoosePathRootLocation(args));
    KeepStartOptionsForRelaunch(args);
    if (!IsDebuggerPresent()) {
        // The report goes where the user's files are, so it is found next to the configuration.
        InstallCrashHandler(
            zoru::IPlatform::Instance()->GetFileSystem()->GetFullPath("??USR/crash_report.txt"));
    }
    MarkMainThread();
    RegisterGameComponents();

    const long errors_before_tools = Logger::GetErrorLineCount();
    const int early = ToolModeResult(RunEarlyToolMode(args), errors_before_tools);
    if (early >= 0) {
        return early;
    }
    const std::string magic_numbers = GetCommandLineOptionValue("-magic_numbers", args);
    if (!magic_numbers.empty()) {
        GetGameGlobals().GetMagicNumbers()->SetFile(0, magic_numbers);
    }

    SelkorAppConfig config;
    config.graphics_settings.caption = GetBuildCaption();
    config.graphics_settings.icon_bmp = "data/icon.bmp";
    config.graphics_settings.vsync = 2;
    config.framerate = 60;
    config.graphics_settings.textures_resize_to_power_of_two = false;
    config.random_seed_callback = SeedGlobalRandomGenerators;
    const std::string config_file = GetCommandLineOptionValue("-config", args, "config.xml");
    const bool user_config =
        LoadStartupConfig(config, config_file, HasCommandLineOption("-no_extra_config", args));
    const RunOnlySettings configured = TakeRunOnlySettings(config);

    ApplyCommandLineOptions(args, config);
    if (!GetSteeringScriptOption().empty()) {
        SetScenarioSteeringScript(GetSteeringScriptOption());
    }
    const RunOnlySettings launched = TakeRunOnlySettings(config);
    const long errors_before_replacing = Logger::GetErrorLineCount();
    const int replacing = ToolModeResult(RunReplacingToolMode(args, config), errors_before_replacing);
    if (replacing >= 0) {
        return replacing;
    }
    ApplyLateCommandLineOptions(args, config);
    const std::string application = GetApplicationName(args);
    const std::string benchmark = GetCommandLineOptionValue("-bench", args);
    if (!benchmark.empty()) {
        const long errors_before_bench = Logger::GetErrorLineCount();
        return ToolModeResult(RunBenchmark(benchmark, BenchmarkSampleCount(GetCommandLineOptionValue(
                                                          "-bench_num_samples", args))),
                              errors_before_bench);
    }
    logger << "playback file: " << config.playback_file << "\n";
    logger << "do_a_playback: " << (config.do_a_playback ? 1 : 0) << "\n";
    // A playback's scripts must stop, or not, at the same instruction on a loaded machine as on a fast
    // one; a player's game keeps the clock, which ends a hanging script within seconds on any machine.
    SetScriptCallTimeLimitCounted(config.do_a_playback);

    const bool ran = RunApplication(application, config);
    // The profiler's reports of the run, when asked for: a report not written fails the run, as a tool
    // mode's partial output does.
    const std::string profiler_file = GetCommandLineOptionValue("-profiler_file", args);
    const bool reported = profiler_file.empty() || WriteProfilerReports(profiler_file);
    const std::string bench_sample = GetCommandLineOptionValue("-bench_sample", args);
    if (!bench_sample.empty()) {
        const long errors_before_sample = Logger::GetErrorLineCount();
        return ToolModeResult(RunBenchmarkSample(bench_sample), errors_before_sample);
    }
    if (user_config) {
        WriteBackUserConfig(config, ran, configured, launched);
    }
    zoru::IPlatform::Instance()->Destroy();
    if (RunPendingRelaunch(RunningExecutable()) != 0) {
        // The old game is saved and gone, and no new one runs: say so, and end as failed.
        std::cerr << "Tolvek: the new game could not be started (see logger.txt); start the game again\n";
        return 1;
    }
    if (!ran) {
        return kNotBuilt;
    }
    return reported ? 0 : ToolModeResult(1, 0);
}
