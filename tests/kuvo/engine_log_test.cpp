/*
 * Tests kuvo::CLog and its file listener by writing real log files and reading them back. CLog
 * gathers text into lines and passes each finished line with its level to the registered
 * listeners, and CLogListenerForFile adds a tag and indentation and writes it to disk. Where the
 * file format does not matter, a listener that records in memory stands in. Many tests close the
 * log or listener in an inner scope before reading, because the summary is written on closing. The
 * file listener also remembers the last opened name across instances, so the order of openings
 * affects whether a file is truncated.
 */
#include "utils/log/log.h"
#include "utils/log/log_listener_for_file.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iomanip>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::pair<std::string, int>>;

// Keeps every line it hears.
class CRecordingListener : public kuvo::ILogListener
{
public:
    // Stores a copy of the text, so the record stays valid after the call returns.
    void OnLogMessage(const std::string& text, int level) override { lines.emplace_back(text, level); }

    // Pairs of text and level in order of arrival; the text includes its closing line feed.
    Lines lines;
};

// Gives each test its own temporary folder, so log files never land in the working directory.
class EngineLog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test name keep test processes running at the same time, and tests
        // within one process, out of each other's files.
        mFolder = std::filesystem::temp_directory_path() /
                  ("tolvek_engine_log_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left behind; a missing folder
        // is no error.
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
    }
    // Runs after the test body has ended, so logs and listeners local to it are already destroyed.
    void TearDown() override { std::filesystem::remove_all(mFolder); }

    std::string PathOf(const std::string& name) const { return (mFolder / name).string(); }

    static std::string Contents(const std::string& path)
    {
        // Binary mode keeps line ends as they are on disk, so the comparisons are exact to the
        // byte.
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        // A file that cannot be opened yields an empty string here, not an error.
        text << in.rdbuf();
        return text.str();
    }

    // The file without the header the first opening wrote (five lines).
    static std::string Body(const std::string& path)
    {
        const std::string text = Contents(path);
        // Moves to just past one line feed per round. A file with fewer than five line feeds gives
        // an empty body, as does one that ends right after the header.
        std::size_t at = 0;
        for (int line = 0; line < 5 && at != std::string::npos; ++line) {
            at = text.find('\n', at);
            // npos must stay as it is: adding 1 would wrap it to 0 and restart the search at the
            // top of the file.
            at = at == std::string::npos ? at : at + 1;
        }
        return at == std::string::npos ? std::string() : text.substr(at);
    }

    std::filesystem::path mFolder;
};

// Header lines carry the same "( ) " tag as ordinary lines of level 1.
const std::string kDashLine = "( ) " + std::string(62, '-') + "\n";

} // namespace

TEST_F(EngineLog, WriteSendsOnlyCompletedLinesJoined)
{
    kuvo::CLog log(PathOf("log.txt"));
    CRecordingListener listener;
    log.AddListener(&listener);

    // Without a line end the text stays buffered and no listener is called.
    log.Write("hello ");
    EXPECT_TRUE(listener.lines.empty());
    // The line feed completes "hello world", which goes out at level 1, while "next" waits in the
    // buffer.
    log.Write("world\nnext");
    EXPECT_EQ(listener.lines, (Lines{{"hello world\n", 1}}));
    log.Write("");
    // Ends the pending "next", which shows that the stream form shares its buffer with Write.
    log << std::endl;
    EXPECT_EQ(listener.lines, (Lines{{"hello world\n", 1}, {"next\n", 1}}));

    // Carriage return and NUL end lines too; each of "\r\n" ends one.
    log.Write(std::string("a\r\nb\0", 5));
    // Two earlier lines plus three new ones. The explicit length 5 keeps the NUL inside the
    // string, where it ends "b".
    EXPECT_EQ(listener.lines.size(), 5u);
    EXPECT_EQ(listener.lines[2].first, "a\n");
    EXPECT_EQ(listener.lines[3].first, "\n");
    EXPECT_EQ(listener.lines[4].first, "b\n");
    // The listener is declared after the log and so is destroyed first; removing it leaves no
    // dangling pointer in the log.
    log.RemoveListener(&listener);
}

TEST_F(EngineLog, PrintfFormatsAndCutsAt1023Characters)
{
    kuvo::CLog log(PathOf("log.txt"));
    CRecordingListener listener;
    log.AddListener(&listener);

    log.Printf("%d files in %s\n", 3, "data");
    // The call operator can be chained, and both parts land in one line. "%05.1f" pads 2.5 with
    // zeros to five characters, giving "002.5".
    log("%05.1f", 2.5)("%c\n", '!');
    log.Printf("%s", std::string(2000, 'x').c_str());
    // Sent on its own, because a line feed at the end of the 2000 characters would have been cut
    // off with the rest.
    log.Write("\n");
    ASSERT_EQ(listener.lines.size(), 3u);
    EXPECT_EQ(listener.lines[0].first, "3 files in data\n");
    EXPECT_EQ(listener.lines[1].first, "002.5!\n");
    EXPECT_EQ(listener.lines[2].first, std::string(1023, 'x') + "\n");
    log.RemoveListener(&listener);
}

TEST_F(EngineLog, DefaultListenerWritesHeaderTagsAndBlocks)
{
    const std::string path = PathOf("log.txt");
    {
        kuvo::CLog log(path);
        log.Write("plain\n");
        log.BeginBlock();
        log.Write("inner\n");
        log.BeginBlock();
        // At depth 2 the text is indented by four blanks, two per open block, placed after the
        // tag.
        log.Broadcast("deep\n", 2);
        log.EndBlock();
        log.Broadcast("detail\n", 0);
        log.Broadcast("error\n", 3);
        log.EndBlock();
        log.Write("outer\n");
        log.EndBlock();
        log.EndBlock(); // below 0: the next line is not indented and the depth is 0 again
        log.Write("floor\n");
        // Proves the reset. Had the depth stayed at -2, this block would only raise it to -1 and
        // "again" would not be indented.
        log.BeginBlock();
        log.Write("again\n");
        // A level without a tag still gets the indentation of the open block.
        log.Broadcast("untagged\n", 7);
    }
    const std::string text = Contents(path);
    std::istringstream lines(text);
    std::string line;
    std::vector<std::string> header;
    for (int i = 0; i < 5 && std::getline(lines, line); ++i) {
        header.push_back(line + "\n");
    }
    ASSERT_EQ(header.size(), 5u);
    EXPECT_EQ(header[0], kDashLine);
    EXPECT_TRUE(header[1].starts_with("( ) New log created on ")) << header[1];
    EXPECT_EQ(header[2], "( ) Using Zoru logger version 1.0.0\n");
    const std::string build = "( ) Build in Unknown at ";
    EXPECT_TRUE(header[3].starts_with(build)) << header[3];
    // Compares the length alone, since the logger may have been compiled at another moment than
    // this test. Date and time have fixed widths: 11 + 1 + 8 + 1 = 21 characters.
    EXPECT_EQ(header[3].size(), build.size() + std::string(__DATE__ " " __TIME__ "\n").size()) << header[3];
    EXPECT_EQ(header[4], kDashLine);
    EXPECT_EQ(Body(path), "( ) plain\n"
                          "( )   inner\n"
                          "(!)     deep\n"
                          "(d)   detail\n"
                          "<!>   error\n"
                          "( ) outer\n"
                          "( ) floor\n"
                          "( )   again\n"
                          "  untagged\n"); // no summary: the default listener keeps nothing
}

TEST_F(EngineLog, MinimumLevelFiltersAllButNegativeLevels)
{
    const std::string path = PathOf("filtered.txt");
    {
        // A listener built directly starts at minimum level 1, so the "detail" line of level 0 is
        // dropped.
        kuvo::CLogListenerForFile listener(path, "test", false);
        listener.OnLogMessage("detail\n", 0);
        listener.OnLogMessage("normal\n", 1);
        // Level -2 writes no line but opens a block, which is why "low" and "error" come out
        // indented.
        listener.OnLogMessage("", -2);
        // A negative level passes the filter although it is below the minimum, and it is written
        // without a tag.
        listener.OnLogMessage("low\n", -5);
        listener.SetMinLevel(3);
        listener.OnLogMessage("warning\n", 2);
        listener.OnLogMessage("error\n", 3);
    }
    EXPECT_EQ(Body(path), "( ) normal\n  low\n<!>   error\n");

    kuvo::CLogListenerForFile closed;
    closed.OnLogMessage("nowhere\n", 3); // a listener without a file drops every line

    // The log's own listener starts at minimum level 0; SetMinLevel moves it.
    const std::string log_path = PathOf("log.txt");
    {
        kuvo::CLog log(log_path);
        log.Broadcast("seen\n", 0);
        log.SetMinLevel(2);
        log.Broadcast("dropped\n", 1);
        // The limit is inclusive: level 2 passes a minimum of 2.
        log.Broadcast("kept\n", 2);
    }
    EXPECT_EQ(Body(log_path), "(d) seen\n(!) kept\n");
}

TEST_F(EngineLog, KeptWarningsAndErrorsAreSummedUpOnClose)
{
    const std::string path = PathOf("kept.txt");
    {
        // The last argument turns on keeping, which makes the destructor append the summary of
        // levels 2 and 3.
        kuvo::CLogListenerForFile listener(path, "tool", true);
        listener.OnLogMessage("first warning\n", 2);
        listener.OnLogMessage("a line\n", 1);
        listener.OnLogMessage("the error\n", 3);
        listener.OnLogMessage("second warning\n", 2);
    }
    const std::string body = Body(path);
    const std::string summary_head = "\n" + std::string(24, '-') + "Zoru 1.0.0" + std::string(24, '-') + "\n";
    const std::size_t at = body.find(summary_head);
    ASSERT_NE(at, std::string::npos) << body;
    EXPECT_EQ(body.substr(0, at), "(!) first warning\n( ) a line\n<!> the error\n(!) second warning\n");

    std::istringstream rest(body.substr(at + summary_head.size()));
    // Kept lines come back in order of arrival, not grouped by level.
    const char* const expected[] = {"[WARNING] first warning", "[ERROR] the error",
                                    "[WARNING] second warning"};
    std::string line;
    for (const char* kept : expected) {
        ASSERT_TRUE(std::getline(rest, line));
        // hh:mm:ss, a blank, the mark and the line as written (with its own line end).
        ASSERT_GE(line.size(), 9u);
        // The time varies, so just its separators are checked: colons at positions 2 and 5 and a
        // blank at 8.
        EXPECT_EQ(line.substr(2, 1) + line.substr(5, 1) + line.substr(8, 1), ":: ") << line;
        EXPECT_EQ(line.substr(9), kept);
        // The kept text brings its own line feed and the summary adds another, which leaves a
        // blank line after each entry.
        ASSERT_TRUE(std::getline(rest, line));
        EXPECT_EQ(line, "");
    }
    std::string tail;
    // With NUL as the delimiter, getline reads all the remaining text, line feeds included.
    std::getline(rest, tail, '\0');
    EXPECT_EQ(tail, "\nZoru 1.0.0 - 1 error(s), 2 warning(s)\n");
}

TEST_F(EngineLog, SameFileNameIsTruncatedAndHeadedOnlyOnce)
{
    const std::string path = PathOf("shared.txt");
    const std::string other = PathOf("other.txt");
    {
        // The temporary stream is destroyed at the end of this statement, so the old text is on
        // disk before the listener opens the file.
        std::ofstream(path) << "left from an earlier run\n";
    }
    {
        kuvo::CLogListenerForFile first(path, "one", false);
        first.OnLogMessage("from first\n", 1);
        kuvo::CLogListenerForFile second(path, "two", false);
        second.OnLogMessage("from second\n", 1);
    }
    EXPECT_EQ(Body(path), "( ) from first\n( ) from second\n");
    // The second opening appends without a header, so its program name does not appear.
    EXPECT_EQ(Contents(path).find("Using two"), std::string::npos);

    // Opening another name in between makes the next opening truncate again.
    kuvo::CLogListenerForFile listener(other, "x", false);
    listener.Open(path, "three", false);
    listener.OnLogMessage("fresh\n", 1);
    // Read while the listener is still open, so this also requires written lines to reach the disk
    // at once.
    EXPECT_NE(Contents(path).find("( ) Using three\n"), std::string::npos);
    EXPECT_EQ(Body(path), "( ) fresh\n");
}

TEST_F(EngineLog, SetLogFileReopensWithSummary)
{
    const std::string first = PathOf("log.txt");
    const std::string second = PathOf("moved.txt");
    {
        kuvo::CLog log(first);
        log.Write("before\n");
        // Reopening turns keeping on: the warning below ends up in a summary, while the first file
        // gets none.
        log.SetLogFile(second);
        log.Broadcast("careful\n", 2);
    }
    EXPECT_EQ(Body(first), "( ) before\n");
    const std::string moved = Contents(second);
    // The header names "log.txt" although the file is now "moved.txt".
    EXPECT_NE(moved.find("( ) Using log.txt\n"), std::string::npos);
    EXPECT_NE(moved.find("(!) careful\n"), std::string::npos);
    EXPECT_NE(moved.find("[WARNING] careful"), std::string::npos);
    EXPECT_TRUE(moved.ends_with("Zoru 1.0.0 - 0 error(s), 1 warning(s)\n")) << moved;
}

TEST_F(EngineLog, ListenersHearLinesInRegistrationOrder)
{
    kuvo::CLog log(PathOf("log.txt"));
    std::vector<std::string> order;
    struct COrdered : kuvo::ILogListener
    {
        COrdered(std::vector<std::string>& order, std::string name) : order(order), name(std::move(name)) {}
        void OnLogMessage(const std::string& text, int) override { order.push_back(name + ":" + text); }
        // Shared by the three listeners, so their calls land in one sequence and the order between
        // them shows.
        std::vector<std::string>& order;
        std::string name;
    };
    COrdered a(order, "a");
    COrdered b(order, "b");
    COrdered never(order, "never");

    log.AddListener(&a);
    log.AddListener(nullptr);
    log.AddListener(&b);
    // Registering a listener twice is allowed, and it then hears each line twice.
    log.AddListener(&a);
    log.Write("one\n");
    EXPECT_EQ(order, (std::vector<std::string>{"a:one\n", "b:one\n", "a:one\n"}));

    order.clear();
    log.RemoveListener(&never);
    // Of a, b, a this leaves b, a, which reverses the order for the next line.
    log.RemoveListener(&a); // the first occurrence only
    log.Write("two\n");
    EXPECT_EQ(order, (std::vector<std::string>{"b:two\n", "a:two\n"}));

    order.clear();
    log.RemoveListener(&a);
    log.RemoveListener(&b);
    log.Write("three\n");
    EXPECT_TRUE(order.empty());
    // Removing the added listeners does not touch the log's own file listener, which keeps
    // writing.
    EXPECT_NE(Contents(PathOf("log.txt")).find("( ) three\n"), std::string::npos);
}

TEST_F(EngineLog, DeletedSingletonIsMadeAfreshOnNextRequest)
{
    // The singleton writes "log.txt" in the working directory.
    const std::filesystem::path old_directory = std::filesystem::current_path();
    // Must come before the first request, because creating the singleton opens its file relative
    // to the working directory.
    std::filesystem::current_path(mFolder);
    kuvo::CLog::GetSingletonPtr()->Write("first\n");
    delete kuvo::CLog::GetSingletonPtr();
    // A stale instance pointer would be used after its deletion here.
    kuvo::CLog::GetSingletonPtr()->Write("second\n");
    // Closes the second instance's file before it is read below.
    delete kuvo::CLog::GetSingletonPtr();
    // Goes back before TearDown removes the folder the process is working in.
    std::filesystem::current_path(old_directory);
    // The second instance opens the same name again, so it appends to the first one's file.
    EXPECT_EQ(Body(PathOf("log.txt")), "( ) first\n( ) second\n");
}
