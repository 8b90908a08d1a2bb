#include "game/application/game_state/game_globals.h"
#include "game/application/session/death_match.h"
#include "game/application/session/relaunch.h"
#include "support/log_capture.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Waits (without a time limit of its own: ctest's applies) for the child to create the file.
bool WaitForFile(const std::filesystem::path& path)
{
    for (int i = 0; i < 2000 && !std::filesystem::exists(path); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::filesystem::exists(path);
}

TEST(Relaunch, StartsTheExecutableWithItsArgumentsWithoutAShell)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("relaunch_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path a = dir / "a;b";
    const std::filesystem::path b = dir / "c";
    EXPECT_EQ(RelaunchGame("/usr/bin/touch", a.string() + " " + b.string()), 0);
    EXPECT_TRUE(WaitForFile(a));
    EXPECT_TRUE(WaitForFile(b));
    std::filesystem::remove_all(dir);
}

TEST(Relaunch, CommandLineOfMoreThan1024CharactersStartsNothing)
{
    // "true" and the blank before the arguments count.
    EXPECT_EQ(RelaunchGame("/bin/true", std::string(1024 - 5, 'x')), 0);
    EXPECT_EQ(RelaunchGame("/bin/true", std::string(1024 - 4, 'x')), 1);
    EXPECT_EQ(RelaunchGame("/bin/true", ""), 0);
    EXPECT_NE(RelaunchGame("/no/such/program", "-no_logo_splashes "), 0);
}

TEST(Relaunch, RestartArgumentsByMode)
{
    EXPECT_EQ(RestartArguments(0), "");
    EXPECT_EQ(RestartArguments(3), "-no_logo_splashes ");
    EXPECT_EQ(RestartArguments(4), "-no_logo_splashes -daily_run ");
    EXPECT_EQ(RestartArguments(5), "-no_logo_splashes ");
}

// A game started with its saves in the working folder restarts with them there: without the option
// the new game was saved in the user's folder, and the next start in the working folder found none.
TEST(Relaunch, RestartKeepsWhereTheSavesLive)
{
    KeepStartOptionsForRelaunch({"tolvek", "-play", "input.txt", "-always_store_userdata_in_workdir", "-x"});
    EXPECT_EQ(RestartArguments(3), "-no_logo_splashes -always_store_userdata_in_workdir ");
    EXPECT_EQ(RestartArguments(4), "-no_logo_splashes -daily_run -always_store_userdata_in_workdir ");
    EXPECT_EQ(RestartArguments(0), "");
    KeepStartOptionsForRelaunch({"tolvek", "-play", "input.txt"});
    EXPECT_EQ(RestartArguments(3), "-no_logo_splashes ");
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The restart at the program's end becomes the new game in this very process: a launcher that waits
// for the game it started (and then takes its display down) waits for the new one. A child of its own
// was orphaned there, and ended with the display. The program here is a script that notes its process
// id and arguments and ends with 7.
TEST(Relaunch, PendingRestartReplacesTheRunningProcess)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("relaunch_in_place_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path script = dir / "game.sh";
    std::ofstream(script) << "#!/bin/sh\necho \"$$ $*\" > \"" << (dir / "ran").string() << "\"\nexit 7\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SetPendingRelaunch("-no_logo_splashes -daily_run ");
        RunPendingRelaunch(script.string());
        _exit(99);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
    ASSERT_TRUE(WaitForFile(dir / "ran"));
    EXPECT_EQ(ReadFile(dir / "ran"), std::to_string(child) + " -no_logo_splashes -daily_run\n");
    std::filesystem::remove_all(dir);
}

// Each in a child of its own: a replacement that wrongly went ahead would end the test program.
TEST(Relaunch, ReplacingFailsForAMissingProgramOrATooLongLine)
{
    const struct
    {
        const char* program;
        std::string arguments;
        int expected;
    } kCases[] = {
        {"/bin/true", std::string(1024 - 4, 'x'), 1},
        {"/no/such/program", "-no_logo_splashes ", ENOENT},
    };
    for (const auto& replacing : kCases) {
        SCOPED_TRACE(replacing.program);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            _exit(ReplaceWithGame(replacing.program, replacing.arguments) == replacing.expected ? 42 : 43);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 42);
    }
}

TEST(Relaunch, AProgramReplacedWhileItRanRestartsAsTheBuildInItsPlaceOrAsItsOwnImage)
{
    const auto present = [](const std::string&) { return true; };
    const auto absent = [](const std::string&) { return false; };
    EXPECT_EQ(ProgramToRestart("/games/tolvek", absent), "/games/tolvek");
    EXPECT_EQ(ProgramToRestart("/games/tolvek (deleted)", present), "/games/tolvek");
    EXPECT_EQ(ProgramToRestart("/games/tolvek (deleted)", absent), "/proc/self/exe");
}

class DeathMatchExit : public LogCapture
{
protected:
    void TearDown() override
    {
        GetGameGlobals().restart_mode = 0;
        RunPendingRelaunch("/bin/true", RelaunchGame);
        LogCapture::TearDown();
    }
};

// The restart waits for the program's end, after everything was written.
TEST_F(DeathMatchExit, DailyRunRestartIsLeftPendingForTheProgramEnd)
{
    DeathMatch application;
    application.SetWorldLoaded(true);
    GetGameGlobals().restart_mode = 4;
    TakeLog();
    application.Exit();
    EXPECT_NE(TakeLog().find("Doing daily run!\n"), std::string::npos);
    ASSERT_TRUE(HasPendingRelaunch());
    EXPECT_EQ(RunPendingRelaunch("/bin/true", RelaunchGame), 0);
    EXPECT_FALSE(HasPendingRelaunch());
}

// Only the restart that keeps the world reads the herd relations again before it goes.
TEST_F(DeathMatchExit, ARestartKeepingTheWorldReadsTheHerdRelationsAgain)
{
    for (const int32_t mode : {2, 0}) {
        DeathMatch application;
        application.SetWorldLoaded(true);
        GetGameGlobals().restart_mode = mode;
        TakeLog();
        application.Exit();
        EXPECT_EQ(TakeLog().find("Loading genome_relations\n") != std::string::npos, mode == 2) << mode;
        RunPendingRelaunch("/bin/true", RelaunchGame);
    }
}

TEST_F(DeathMatchExit, NoWorldLoadedMeansNoRestart)
{
    DeathMatch application;
    GetGameGlobals().restart_mode = 3;
    application.Exit();
    EXPECT_FALSE(HasPendingRelaunch());
}

} // namespace
