// The update check against a small HTTP server on the loopback address, the local version files, and
// the web-page opener.

#include "persistence/persistence_settings.h"
#include "persistence/update_check.h"
#include "persistence_fixture.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>

namespace {

// Answers every connection with the same reply (or never answers, when silent), and keeps the last
// request it read.
class LoopbackServer
{
public:
    // The port is left at zero, so the system picks a free one, which is read back for Host(). The
    // socket already listens when the thread starts, so a client may connect as soon as the
    // constructor returns.
    explicit LoopbackServer(std::string reply, bool silent = false)
        : mReply(std::move(reply)), mSilent(silent)
    {
        mListener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        ::getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length);
        mPort = ntohs(address.sin_port);
        ::listen(mListener, 4);
        mThread = std::thread([this] { Serve(); });
    }
    ~LoopbackServer()
    {
        // The flag must be set before the join, or Serve() would never end. The listener is closed
        // only after the thread that polls it has finished.
        mStop = true;
        mThread.join();
        ::close(mListener);
    }
    std::string Host() const { return "127.0.0.1:" + std::to_string(mPort); }
    int Connections() const { return mConnections; }
    // Returns a copy under the lock. Serve() stores the request before it replies, so a caller
    // that has received the answer finds its own request here.
    std::string LastRequest()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mRequest;
    }

private:
    void Serve()
    {
        while (!mStop) {
            pollfd waiting{mListener, POLLIN, 0};
            // Waits at most 20 ms at a time, so that the loop sees mStop even when nobody
            // connects; a blocking accept would hang the destructor's join.
            if (::poll(&waiting, 1, 20) <= 0) {
                continue;
            }
            const int client = ::accept(mListener, nullptr, nullptr);
            ++mConnections;
            char buffer[2048];
            const ssize_t read = ::recv(client, buffer, sizeof(buffer), 0);
            {
                std::lock_guard<std::mutex> lock(mMutex);
                // A failed or closed read leaves an empty request instead of turning -1 into a
                // huge length.
                mRequest.assign(buffer, read > 0 ? static_cast<size_t>(read) : 0);
            }
            // A silent server holds the connection open until its destructor sets mStop. The reply
            // is sent only then, perhaps to a client that has gone, and MSG_NOSIGNAL keeps that
            // from ending the test process with SIGPIPE.
            while (mSilent && !mStop) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            ::send(client, mReply.data(), mReply.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }

    std::string mReply;
    bool mSilent;
    int mListener = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::atomic<int> mConnections{0};
    std::mutex mMutex;
    std::string mRequest;
    std::thread mThread;
};

// The length is counted from the body, line ends included: "abc\n" is announced as 4 bytes.
std::string Answer(const std::string& status, const std::string& body)
{
    return "HTTP/1.0 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

class UpdateCheckTest : public PersistenceFixture
{
protected:
    void SetUp() override
    {
        PersistenceFixture::SetUp();
        // The settings are shared by the whole process, so each test changes them freely and
        // TearDown() puts this copy back.
        mSaved = GetPersistenceSettings();
        GetPersistenceSettings().update_connect_timeout_ms = 5000;
        GetPersistenceSettings().update_total_timeout_ms = 5000;
    }
    void TearDown() override
    {
        GetPersistenceSettings() = mSaved;
        PersistenceFixture::TearDown();
    }
    PersistenceSettings mSaved;
};

} // namespace

TEST_F(UpdateCheckTest, GetReadsTheBodyOfA200AnswerOnly)
{
    LoopbackServer ok(Answer("200 OK", "abc\n"));
    EXPECT_EQ(HttpGetText(false, ok.Host(), "/updates/master/_version_hash.txt"), "abc\n");
    const std::string request = ok.LastRequest();
    // Searching backwards from position 0 can match only at the very start, so 0 means that the
    // request begins with this line.
    EXPECT_EQ(request.rfind("GET /updates/master/_version_hash.txt HTTP/1.0\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("Pragma: no-cache"), std::string::npos);

    LoopbackServer missing(Answer("404 Not Found", "abc"));
    EXPECT_EQ(HttpGetText(false, missing.Host(), "/x"), "");
    // The redirect is not followed: its answer counts as no text, like the 404.
    LoopbackServer moved("HTTP/1.0 302 Found\r\nLocation: http://example.invalid/\r\n\r\n");
    EXPECT_EQ(HttpGetText(false, moved.Host(), "/x"), "");
    LoopbackServer silent(Answer("200 OK", "late"), true);
    // Far below the usual 5000 ms, as this server answers only when it is destroyed.
    GetPersistenceSettings().update_total_timeout_ms = 200;
    EXPECT_EQ(HttpGetText(false, silent.Host(), "/x"), "") << "the total time limit ends the request";

    GetPersistenceSettings().update_total_timeout_ms = 5000;
    const std::string long_body(3000, 'h');
    LoopbackServer large(Answer("200 OK", long_body));
    const std::string cut = HttpGetText(false, large.Host(), "/x");
    // The 3000-byte body comes back cut. The exact length is left open between 1024 and 2047, but
    // what arrives must be the unchanged beginning.
    EXPECT_GE(cut.size(), 1024u);
    EXPECT_LE(cut.size(), 2047u);
    EXPECT_EQ(cut, long_body.substr(0, cut.size()));

    // A host that would reach into the rest of the address is never asked.
    EXPECT_EQ(HttpGetText(false, ok.Host() + "/evil?", "/x"), "");
    // In a web address, what stands before '@' is a user name and not part of the host.
    EXPECT_EQ(HttpGetText(false, "user@" + ok.Host(), "/x"), "");
    // Only the first request reached this server; the two refused hosts caused no connection.
    EXPECT_EQ(ok.Connections(), 1);
}

TEST_F(UpdateCheckTest, UpdateOnlyForAKnownLocalHashThatDiffers)
{
    struct Case
    {
        const char* local_file; // nullptr: no file
        std::string answer;
        bool update;
    };
    // A carriage return counts as a difference, a local file holding just a space counts as
    // unknown, and an empty answer is never an update.
    const Case cases[] = {
        {"abc\n", "abc\n", false},   {"abc\n", "abc\r\n", true}, {"abc", "newer\n", true},
        {nullptr, "newer\n", false}, {" ", "newer\n", false},    {"abc\n", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Without this, the nullptr case would find the file written by the case before it.
        std::filesystem::remove(Path("_version_hash.txt"));
        if (c.local_file != nullptr) {
            WriteFile("_version_hash.txt", c.local_file);
        }
        LoopbackServer server(Answer("200 OK", c.answer));
        GetPersistenceSettings().update_server = server.Host();
        UpdateCheck check;
        check.CheckForUpdates(true);
        EXPECT_EQ(check.IsUpdateAvailable(), c.update);
        EXPECT_EQ(check.IsLocalHashKnown(), c.local_file != nullptr && std::string(c.local_file) != " ");
    }
    EXPECT_NE(TakeLog().find("Got version response from backend: newer\n"), std::string::npos);
}

TEST_F(UpdateCheckTest, SwitchedOffOrWithoutAServerNoRequestIsMade)
{
    WriteFile("_version_hash.txt", "abc\n");
    LoopbackServer server(Answer("200 OK", "newer"));
    UpdateCheck check;
    GetPersistenceSettings().update_server = server.Host();
    // The first check must find an update, so that the switched-off check has a result to clear.
    check.CheckForUpdates(true);
    ASSERT_TRUE(check.IsUpdateAvailable());
    check.CheckForUpdates(false);
    EXPECT_FALSE(check.IsUpdateAvailable());
    GetPersistenceSettings().update_server.clear();
    check.CheckForUpdates(true);
    EXPECT_FALSE(check.IsUpdateAvailable());
    EXPECT_EQ(server.Connections(), 1);
}

TEST_F(UpdateCheckTest, LocalFilesAreReadOnceAsTheyStand)
{
    // Just one of the two newlines is dropped from the hash, while the release notes keep theirs.
    WriteFile("_version_hash.txt", "abc\n\n");
    WriteFile("_release_notes.txt", "Line one\r\nLine two\n");
    UpdateCheck check;
    EXPECT_EQ(check.GetLocalVersionHash(), "abc\n");
    EXPECT_EQ(check.GetReleaseNotes(), "Line one\r\nLine two\n");
    WriteFile("_version_hash.txt", "changed");
    EXPECT_EQ(check.GetLocalVersionHash(), "abc\n");
    // Created while the notes still exist, so the empty result shows that they are read when first
    // asked for, not on construction.
    UpdateCheck without_files;
    std::filesystem::remove(Path("_release_notes.txt"));
    EXPECT_EQ(without_files.GetReleaseNotes(), "");
    EXPECT_EQ(RemoveTrailingNewline("a\r\n"), "a\r");
    EXPECT_EQ(RemoveTrailingNewline(""), "");
}

TEST_F(UpdateCheckTest, OnlyWebAddressesGoToTheOpenerAsOneArgument)
{
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "", "-help", "https://a b",
                                "http://x\n", "HTTP://upper.case"}) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(IsWebPageAddress(address));
    }
    // Shell characters are allowed, because the opener gets the address as an argument and no
    // shell expands it.
    EXPECT_TRUE(IsWebPageAddress("https://example.org/notes?a=1&b=$(x)"));

    // A stand-in opener that writes what it was given.
    WriteFile("opener.sh", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$(dirname \"$0\")/opened.tmp\"\n"
                           "mv \"$(dirname \"$0\")/opened.tmp\" \"$(dirname \"$0\")/opened.txt\"\n");
    std::filesystem::permissions(Path("opener.sh"), std::filesystem::perms::owner_all);
    GetPersistenceSettings().web_page_opener = Path("opener.sh").string();
    GetPersistenceSettings().release_notes_page = "https://example.org/notes?a=1&b=$(x)";
    ASSERT_TRUE(OpenReleaseNotesPage());
    // The opener runs on its own, so the test waits up to 500 x 10 ms = 5 s. The script renames
    // its finished file into place, so opened.txt never appears half written.
    for (int wait = 0; wait < 500 && !Exists("opened.txt"); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The leading 1 is the script's argument count, and $(x) arrives unexpanded.
    EXPECT_EQ(ReadFile("opened.txt"), "1|https://example.org/notes?a=1&b=$(x)");

    GetPersistenceSettings().privacy_policy_page = "file:///etc/passwd";
    EXPECT_FALSE(OpenPrivacyPolicyPage());
    EXPECT_NE(TakeLog().find("OpenWebPage - refused address 'file:///etc/passwd'"), std::string::npos);
}
