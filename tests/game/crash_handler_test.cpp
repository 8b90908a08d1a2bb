/*
 * Raises a real fatal signal in a child process and reads the report it leaves behind, then checks
 * the debugger query for an ordinary run.
 */
#include "game/application/session/crash_handler.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

TEST(CrashHandler, FatalSignalWritesTheReportAndStillKillsTheProcess)
{
    // The report's folder does not exist yet, as on a first start.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("crash_folder_" + std::to_string(::getpid()));
    const std::filesystem::path report = folder / "crash_report.txt";
    std::filesystem::remove_all(folder);
    // The block runs in a child process, so this one survives to read the file.
    EXPECT_EXIT(
        {
            InstallCrashHandler(report.string());
            std::raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    std::ifstream in(report);
    std::stringstream text;
    text << in.rdbuf();
    // Searching back from position 0 makes this a starts-with test.
    EXPECT_EQ(text.str().rfind(CrashReportComment() + "\nsignal 11\n", 0), 0u) << text.str();
    std::filesystem::remove_all(folder);
}

TEST(CrashHandler, UntracedProcessHasNoDebugger)
{
    EXPECT_FALSE(IsDebuggerPresent());
}

} // namespace
