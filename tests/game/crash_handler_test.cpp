#include "game/application/crash_handler.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

TEST(CrashHandler, FatalSignalWritesTheReportAndStillKillsTheProcess)
{
    const std::filesystem::path report =
        std::filesystem::temp_directory_path() / ("crash_report_" + std::to_string(::getpid()) + ".txt");
    std::filesystem::remove(report);
    EXPECT_EXIT(
        {
            InstallCrashHandler(report.string());
            std::raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    std::ifstream in(report);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().rfind(CrashReportComment() + "\nsignal 11\n", 0), 0u) << text.str();
    std::filesystem::remove(report);
}

TEST(CrashHandler, UntracedProcessHasNoDebugger)
{
    EXPECT_FALSE(IsDebuggerPresent());
}

} // namespace
