/*
 * Feeds argument vectors to the option code and checks what lands in the configuration, the
 * daily-run state, the game globals and the values handed back. Options are applied in two passes,
 * ApplyCommandLineOptions and then ApplyLateCommandLineOptions, and some results exist only after
 * the second. The daily-run state, the custom biome map and the game globals outlive a single
 * test, so the tests that touch them set them to a known value first and put them back afterwards
 * where a later test could see the change.
 */
#include "game/application/game_state/command_line.h"
#include "game/application/game_state/game_globals.h"
#include "persistence/selkor_app_config.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace {

// One table row: the arguments, then the values expected after both passes. Rows are filled by
// position, so reordering these fields silently changes what the rows mean wherever the types
// still fit.
struct OptionCase
{
    std::vector<std::string> args;
    std::string application;
    // 7 in a row means that no option touched the setting.
    int fullscreen;
    bool daily;
    std::string daily_name;
    std::string daily_folder;
    // Also decides the expected do_a_playback, which must be true exactly when this is not empty.
    std::string playback;
};

class CommandLineOptions : public ::testing::TestWithParam<OptionCase>
{
protected:
    void SetUp() override { GetDailyRunState() = DailyRunState{}; }
    void TearDown() override { GetDailyRunState() = DailyRunState{}; }
};

TEST_P(CommandLineOptions, SetTheConfigurationAndTheRunState)
{
    const OptionCase& c = GetParam();
    SelkorAppConfig config;
    // 7 is neither of the values the options write (0 for windowed, 1 for fullscreen), so it shows
    // whether they wrote at all.
    config.graphics_settings.fullscreen = 7;
    ApplyCommandLineOptions(c.args, config);
    ApplyLateCommandLineOptions(c.args, config);
    EXPECT_EQ(GetApplicationName(c.args), c.application);
    EXPECT_EQ(config.graphics_settings.fullscreen, c.fullscreen);
    EXPECT_EQ(GetDailyRunState().on, c.daily);
    EXPECT_EQ(GetDailyRunState().name, c.daily_name);
    EXPECT_EQ(GetDailyRunState().folder, c.daily_folder);
    EXPECT_EQ(config.playback_file, c.playback);
    EXPECT_EQ(config.do_a_playback, !c.playback.empty());
}

// Edge cases worth knowing: -windowed beats -fullscreen in either order. In "-daily_run -windowed"
// the second word is not taken as the name, so the name stays "unknown" and the window option
// still works. Spaces around " -play " do not stop the match, yet the value " rec.txt" keeps its
// own space. An empty value is passed over for a later "-play b.txt", and "-Play" does not match
// because case counts. Tests are named by row index, so a row inserted in the middle renames those
// after it.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineOptions,
    ::testing::Values(
        OptionCase{{}, "DeathmatchTest", 7, false, "unknown", "??STA/daily", ""},
        OptionCase{{"-t", "-windowed"}, "DeathmatchTest", 0, false, "unknown", "??STA/daily", ""},
        OptionCase{{"-t", "TestJoystick"}, "TestJoystick", 7, false, "unknown", "??STA/daily", ""},
        OptionCase{{"-fullscreen"}, "DeathmatchTest", 1, false, "unknown", "??STA/daily", ""},
        OptionCase{{"-fullscreen", "-windowed"}, "DeathmatchTest", 0, false, "unknown", "??STA/daily", ""},
        OptionCase{{"-windowed", "-fullscreen"}, "DeathmatchTest", 0, false, "unknown", "??STA/daily", ""},
        OptionCase{{"-daily_run", "-windowed"}, "DeathmatchTest", 0, true, "unknown", "??STA/daily", ""},
        OptionCase{
            {"-daily_run", "run7", "-daily_path", "runs"}, "DeathmatchTest", 7, true, "run7", "runs", ""},
        OptionCase{{"-daily_path", "runs"}, "DeathmatchTest", 7, false, "unknown", "??STA/daily", ""},
        OptionCase{{" -play ", " rec.txt"}, "DeathmatchTest", 7, false, "unknown", "??STA/daily", " rec.txt"},
        OptionCase{{"-play"}, "DeathmatchTest", 7, false, "unknown", "??STA/daily", ""},
        OptionCase{
            {"-play", "", "-play", "b.txt"}, "DeathmatchTest", 7, false, "unknown", "??STA/daily", "b.txt"},
        OptionCase{{"-Play", "a.txt"}, "DeathmatchTest", 7, false, "unknown", "??STA/daily", ""}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return "Case" + std::to_string(info.index); });

// The name goes into a folder path and a ";"-separated table: a name that could leave the folder or
// break the table is refused with a line, and the run keeps the name it had.
class DailyRunNames : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        GetDailyRunState() = DailyRunState{};
    }
    void TearDown() override
    {
        GetDailyRunState() = DailyRunState{};
        LogCapture::TearDown();
    }
};

TEST_F(DailyRunNames, NamesThatCouldLeaveTheFolderOrSplitTheTableAreRefused)
{
    const struct
    {
        const char* name;
        bool kept;
    } cases[] = {{"run7", true},   {"2026-12-28 morning", true},
                 {"a.b", true},    {"../x", false},
                 {"..", false},    {"a/b", false},
                 {"a\\b", false},  {"/tmp", false},
                 {"run;7", false}, {"x..y", false},
                 {"two\nlines", false}, {"\x1b[2J", false}};
    for (const auto& c : cases) {
        // Without this reset a refused name would leave the previous row's name in place instead
        // of "unknown".
        GetDailyRunState() = DailyRunState{};
        SelkorAppConfig config;
        TakeLog();
        ApplyCommandLineOptions({"-daily_run", c.name}, config);
        const std::string log = TakeLog();
        // Refusing the name does not cancel the daily run; it only goes on under the old name.
        EXPECT_TRUE(GetDailyRunState().on) << c.name;
        EXPECT_EQ(GetDailyRunState().name, c.kept ? std::string(c.name) : "unknown") << c.name;
        // Compares two truths, so the line must be there for a refused name and must be missing
        // for a kept one.
        EXPECT_EQ(log.find("Refused the daily-run name '") != std::string::npos, !c.kept) << log;
        EXPECT_EQ(log.find_first_of("\x1b"), std::string::npos) << log; // echoed without its controls
    }
    // A long name is refused and shown cut.
    const std::string longest(kMostDailyRunNameLength, 'd');
    SelkorAppConfig config;
    ApplyCommandLineOptions({"-daily_run", longest}, config);
    // The limit is inclusive: a name of exactly kMostDailyRunNameLength characters is accepted.
    EXPECT_EQ(GetDailyRunState().name, longest);
    TakeLog();
    ApplyCommandLineOptions({"-daily_run", longest + std::string(100000, 'e')}, config);
    // The state is not reset between the two calls, so this shows that the refused name left the
    // earlier one standing.
    EXPECT_EQ(GetDailyRunState().name, longest);
    const std::string log = TakeLog();
    EXPECT_NE(log.find("Refused the daily-run name '" + longest + "...'"), std::string::npos) << log.substr(0, 300);
    // The argument is over 100000 characters long, so this bound fails if any line echoes it
    // whole.
    EXPECT_LT(log.size(), 1000u);
}

// With the default, "-5" is no value for "-x", and the search goes on to the second "-x" and finds
// "3". Passing false accepts the first, "-5". An absent option gives the fallback, and so does the
// last word "3", which has nothing after it.
TEST(CommandLine, ValuesRejectADashUnlessAskedNotTo)
{
    const std::vector<std::string> args = {"-x", "-5", "-y", "12", "-x", "3"};
    EXPECT_EQ(GetCommandLineOptionValue("-x", args, "0"), "3");
    EXPECT_EQ(GetCommandLineOptionValue("-x", args, "0", false), "-5");
    EXPECT_EQ(GetCommandLineOptionValue("-y", args, "0", false), "12");
    EXPECT_EQ(GetCommandLineOptionValue("-z", args, "0"), "0");
    EXPECT_EQ(GetCommandLineOptionValue("3", args, "none"), "none");
}

// 1 is the working directory and 0 the user folder, which is also the answer when no option is
// given.
TEST(CommandLine, WorkingDirectoryRootsWinOverTheUserFolder)
{
    EXPECT_EQ(ChoosePathRootLocation({}), 0);
    EXPECT_EQ(ChoosePathRootLocation({"-always_store_userdata_in_appdata"}), 0);
    EXPECT_EQ(ChoosePathRootLocation({"-always_store_userdata_in_workdir"}), 1);
    EXPECT_EQ(
        ChoosePathRootLocation({"-always_store_userdata_in_workdir", "-always_store_userdata_in_appdata"}),
        1);
}

TEST(CommandLine, ConfiguredPlaybackFileTurnsPlaybackOn)
{
    SelkorAppConfig config;
    config.playback_file = "rec.txt";
    ApplyCommandLineOptions({}, config);
    // The first pass leaves the flag alone even though a file is set; the late pass derives it
    // from playback_file, so it must run after the configuration has been filled.
    EXPECT_FALSE(config.do_a_playback);
    ApplyLateCommandLineOptions({}, config);
    EXPECT_TRUE(config.do_a_playback);
}

TEST(CommandLine, BiomeMapOptionTakesThePlaceOfTheTunable)
{
    const std::string tunable = "data/biome_impl/tunable_map.png";
    struct Case
    {
        std::vector<std::string> args;
        std::string expected;
    };
    const Case cases[] = {
        {{}, tunable},
        {{"-biome-map", "maps/mine.png"}, "maps/mine.png"},
        {{"-biome-map"}, "data/biome_impl/biome_map.png"}, // no value: the shipped map, not the tunable
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The chosen map is global, so the row without arguments would otherwise pick up a map
        // left by an earlier test.
        GetCustomBiomeMapFile().clear();
        SelkorAppConfig config;
        ApplyLateCommandLineOptions(c.args, config);
        EXPECT_EQ(ChooseBiomeMapFile(tunable), c.expected);
    }
    GetCustomBiomeMapFile().clear();
}

TEST(CommandLine, StartupFlagsReachTheGameGlobals)
{
    GameGlobals& globals = GetGameGlobals();
    // Both start false, so finding them true below can only come from the options.
    globals.no_logo_splashes = false;
    globals.load_test_save = false;
    SelkorAppConfig config;
    ApplyCommandLineOptions({"-no_logo_splashes", "-load_test_save", "-single_threaded_loading"}, config);
    EXPECT_TRUE(globals.no_logo_splashes);
    EXPECT_TRUE(globals.load_test_save);
    EXPECT_TRUE(config.single_threaded_loading);
    globals.no_logo_splashes = false;
    globals.load_test_save = false;
}

} // namespace
