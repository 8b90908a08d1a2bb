#include "utils/logger/logger.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

namespace {

// Points the loggers at a fresh file for the test and back afterwards.
class LoggerFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mOld = Logger::GetFileName();
        mPath = std::filesystem::temp_directory_path() /
                ("tolvek_logger_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
        std::filesystem::remove(mPath);
        Logger::SetFileName(mPath.string());
    }
    void TearDown() override
    {
        Logger::SetFileName(mOld);
        std::filesystem::remove(mPath);
    }
    std::string Contents() const
    {
        std::ifstream in(mPath, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path mPath;
    std::string mOld;
};

} // namespace

TEST_F(LoggerFile, ErrorLoggerDropsPieceEqualToItsLastOnly)
{
    Logger errors(-2);
    Logger general(1);
    testing::internal::CaptureStdout();
    errors << "same\n";
    errors << "same\n";   // dropped
    general << "other\n"; // another logger does not reset the comparison
    errors << "same\n";   // still dropped
    general << "twice\n"
            << "twice\n";
    errors << "word"
           << "\n"
           << "word"
           << "\n"; // each piece differs from its predecessor
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string expected = "same\nother\ntwice\ntwice\nword\nword\n";
    EXPECT_EQ(out, expected);
    EXPECT_EQ(Contents(), expected);
}

TEST_F(LoggerFile, EmptyFirstPieceIsDroppedByErrorLoggerOnly)
{
    Logger errors(-2);
    errors << "";
    EXPECT_FALSE(std::filesystem::exists(mPath));
    Logger general(1);
    general << "";
    EXPECT_TRUE(std::filesystem::exists(mPath));
    EXPECT_EQ(Contents(), "");
}

TEST_F(LoggerFile, ValuesUseDefaultStreamForms)
{
    Logger general(1);
    testing::internal::CaptureStdout();
    general << true << " " << false << " " << 0.5f << " " << 3.14159265 << " " << -12 << " " << 7u;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Contents(), "1 0 0.5 3.14159 -12 7");
}

TEST_F(LoggerFile, UnwritableFileStillReachesStandardOutput)
{
    Logger::SetFileName("/nonexistent-folder/logger.txt");
    Logger errors(-2);
    testing::internal::CaptureStdout();
    errors << "a"
           << "a"
           << "b";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ab");
}

TEST_F(LoggerFile, PiecesFromManyThreadsAreNeverTorn)
{
    Logger general(1);
    testing::internal::CaptureStdout();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                general << std::string("0123456789\n");
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    testing::internal::GetCapturedStdout();
    std::istringstream lines(Contents());
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        EXPECT_EQ(line, "0123456789");
        ++count;
    }
    EXPECT_EQ(count, 800);
}

TEST(LoggerHeader, TitleBuildDateTimeStampAndDashes)
{
    const std::regex form(R"(Tolvek \([A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4}\) - [0-9]{8}-[0-9]{6}\n-{43}\n)");
    EXPECT_TRUE(std::regex_match(MakeLogHeader(), form)) << MakeLogHeader();
}
