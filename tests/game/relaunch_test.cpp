#include "game/application/game_state/game_globals.h"
#include "game/application/session/death_match.h"
#include "game/application/session/relaunch.h"
#include "support/log_capture.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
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

class DeathMatchExit : public LogCapture
{
protected:
    void TearDown() override
    {
        GetGameGlobals().restart_mode = 0;
        RunPendingRelaunch("/bin/true");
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
    EXPECT_EQ(RunPendingRelaunch("/bin/true"), 0);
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
        RunPendingRelaunch("/bin/true");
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
