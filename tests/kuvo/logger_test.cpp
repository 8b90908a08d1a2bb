/*
 * Drives the logger through its two outputs, captured standard output and a log file, and checks
 * the exact text that reaches them. The file name is static state of the class, so the fixture
 * saves it, points it at a file of its own for each test and puts it back. A test starts the
 * capture before its first write and ends it before the file is compared.
 */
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
        // Has to be read before SetFileName below replaces it, or TearDown would restore the
        // test's own path.
        mOld = Logger::GetFileName();
        // The process id and the test name keep test processes running side by side from writing
        // into one file.
        mPath = std::filesystem::temp_directory_path() /
                ("tolvek_logger_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
        // One test expects no file to exist yet. Removing a path that does not exist is not an
        // error.
        std::filesystem::remove(mPath);
        Logger::SetFileName(mPath.string());
    }
    void TearDown() override
    {
        Logger::SetFileName(mOld);
        std::filesystem::remove(mPath);
    }
    // Binary mode compares line ends byte for byte. If the file was never created, the result is
    // an empty string.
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

// The error logger drops a piece equal to the one it took just before, whatever other loggers wrote in
// between; a message of several pieces differs piece by piece and comes again whole. The other loggers
// drop nothing.
TEST_F(LoggerFile, TheErrorLoggerDropsAPieceEqualToItsLastOneTheOthersNothing)
{
    Logger errors(-2);
    Logger general(1);
    Logger warnings(0);
    testing::internal::CaptureStdout();
    errors << "";       // equal to the empty last piece of a new logger
    errors << "once\n"; // a one-piece message every frame
    errors << "once\n";
    general << "other\n";
    errors << "once\n";
    for (int i = 0; i < 300; ++i) {
        warnings << "warned\n";
    }
    // Three pieces: the text, the number and the line end. The second message starts after "\n",
    // so each piece differs from the one before it.
    errors << "Material on top of - " << 68 << "\n";
    errors << "Material on top of - " << 68 << "\n";
    // The third piece equals the second and is dropped, which leaves "a\n\n".
    errors << "a\n"
           << "\n"
           << "\n";
    general << "twice\n";
    general << "twice\n";
    // Taken back before the checks so that their failure messages are not captured too.
    const std::string out = testing::internal::GetCapturedStdout();
    std::string expected = "once\nother\n";
    for (int i = 0; i < 300; ++i) {
        expected += "warned\n";
    }
    expected += "Material on top of - 68\nMaterial on top of - 68\na\n\ntwice\ntwice\n";
    EXPECT_EQ(out, expected);
    EXPECT_EQ(Contents(), expected);
}

TEST_F(LoggerFile, APieceWithoutALineEndWaitsForTheRestOfItsLine)
{
    Logger errors(-2);
    Logger general(1);
    testing::internal::CaptureStdout();
    errors << "";
    general << "half";
    // "half" has no line end, so nothing may have been written by now.
    EXPECT_FALSE(std::filesystem::exists(mPath));
    general << " and the rest\n";
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Contents(), "half and the rest\n");
}

TEST_F(LoggerFile, ValuesUseDefaultStreamForms)
{
    Logger general(1);
    testing::internal::CaptureStdout();
    // Stream defaults print bool as 1 or 0 and keep six significant digits, so 3.14159265 becomes
    // 3.14159.
    general << true << " " << false << " " << 0.5f << " " << 3.14159265 << " " << -12 << " " << 7u << "\n";
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Contents(), "1 0 0.5 3.14159 -12 7\n");
}

TEST_F(LoggerFile, UnwritableFileStillReachesStandardOutput)
{
    // The folder does not exist, so the file cannot be opened.
    Logger::SetFileName("/nonexistent-folder/logger.txt");
    Logger errors(-2);
    testing::internal::CaptureStdout();
    errors << "a"
           << "a"
           << "b\n";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ab\n"); // the repeated piece is still dropped
}

TEST_F(LoggerFile, LinesFromManyThreadsAreWrittenWholeAlsoWhenMadeOfPieces)
{
    Logger general(1);
    testing::internal::CaptureStdout();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The logger is shared by reference and outlives the joins below; t is copied because the
        // loop goes on changing it.
        threads.emplace_back([&general, t] {
            for (int i = 0; i < 200; ++i) {
                // Five pieces per line, so pieces of another thread could slip in between if lines
                // were not gathered first.
                general << "01234" << t << "-" << i << "56789\n";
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
    const std::regex whole(R"(01234[0-3]-[0-9]+56789)");
    while (std::getline(lines, line)) {
        EXPECT_TRUE(std::regex_match(line, whole)) << line;
        ++count;
    }
    // 4 threads times 200 lines. The pattern alone would not notice a line that was lost.
    EXPECT_EQ(count, 800);
}

TEST(LoggerHeader, TitleBuildDateTimeStampAndDashes)
{
    // The day takes two characters, so both " 5" and "15" match.
    const std::regex form(R"(Tolvek \([A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4}\) - [0-9]{8}-[0-9]{6}\n-{43}\n)");
    EXPECT_TRUE(std::regex_match(MakeLogHeader(), form)) << MakeLogHeader();
}

TEST_F(LoggerFile, ARunBeginsTheFileAfresh)
{
    {
        // The inner scope closes the stream, so the old text is in the file before BeginFile runs.
        std::ofstream old(mPath, std::ios::binary);
        old << "the game played before\n";
    }
    Logger general(1);
    Logger::BeginFile();
    testing::internal::CaptureStdout();
    general << "this run\n";
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Contents(), MakeLogHeader() + "this run\n");
}

TEST_F(LoggerFile, TheHeaderOfARelativeFileGoesToTheFolderTheProcessStartedInLinesToTheCurrentOne)
{
    const std::filesystem::path start = std::filesystem::current_path();
    const std::filesystem::path moved = mPath.string() + "_folder";
    const std::string name = mPath.filename().string();
    std::filesystem::create_directories(moved);
    Logger::SetFileName(name);
    // The name was set before this move and BeginFile runs after it, yet the header is expected in
    // the starting folder.
    std::filesystem::current_path(moved);
    Logger general(1);
    Logger::BeginFile();
    testing::internal::CaptureStdout();
    general << "after the move\n";
    testing::internal::GetCapturedStdout();
    // The current folder belongs to the whole process, so it is put back before later tests run.
    std::filesystem::current_path(start);
    Logger::SetFileName(mPath.string());

    std::ifstream header_file(start / name, std::ios::binary);
    std::stringstream header;
    header << header_file.rdbuf();
    EXPECT_EQ(header.str(), MakeLogHeader());
    std::ifstream lines_file(moved / name, std::ios::binary);
    std::stringstream lines;
    lines << lines_file.rdbuf();
    EXPECT_EQ(lines.str(), "after the move\n");
    // TearDown removes just mPath, so the two extra places are cleaned up here.
    std::filesystem::remove(start / name);
    std::filesystem::remove_all(moved);
}
