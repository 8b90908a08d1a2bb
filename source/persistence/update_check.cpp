/*
 * Compares the hash of the installed version with the one a server sends, and opens web pages in
 * an outside program. CheckForUpdates takes the local hash from a file, gets the remote one from
 * mVersionRequest when that is set and otherwise through HttpGetText, and keeps the outcome in
 * mUpdateAvailable. A failed request or an unknown local hash ends as no update. What is read from
 * local files is cached under mMutex, so each file is read at most once per object.
 */
#include "persistence/update_check.h"

#include "persistence/persistence_settings.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/file_system.h"

#include <algorithm>
#include <cctype>
#include <curl/curl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

constexpr size_t kReadPiece = 1024;
constexpr const char* kUpdatePath = "/updates/master/_version_hash.txt";

zoru::FileSystem& Files()
{
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    return files != nullptr ? *files : *zoru::GetFileSystemSingleton();
}

// A host name, an address or either with a port: nothing that could reach into the rest of a URL.
bool IsPlainHost(const std::string& host)
{
    // The parameter is unsigned char because isalnum is undefined for the negative values a plain
    // char can hold. Brackets and colons admit a bracketed IPv6 address with a port.
    return !host.empty() && std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
    });
}

struct Body
{
    std::string text;
    bool complete = false; // 1024 bytes or more arrived: the transfer is stopped on purpose
};

// Takes the bytes curl hands over in pieces of at most 1024 bytes, until 1024 or more have arrived.
size_t CollectBody(char* data, size_t size, size_t count, void* user)
{
    Body& body = *static_cast<Body*>(user);
    const size_t received = size * count;
    // The limit is tested between pieces, so the text can pass 1024 bytes: with 1000 held, a
    // delivery of 1500 adds one piece and stops at 2024. The most it can reach is 1023 + 1024 =
    // 2047.
    for (size_t at = 0; at < received && !body.complete;) {
        const size_t piece = std::min(kReadPiece, received - at);
        body.text.append(data + at, piece);
        at += piece;
        body.complete = body.text.size() >= kReadPiece;
    }
    return body.complete ? 0 : received; // 0 ends the transfer
}

// curl keeps pointers to the headers and the body, not copies, so both have to live until the
// transfer has ended; the URL string it copies.
void SetRequestOptions(CURL* curl, const std::string& url, Body& body, curl_slist* headers)
{
    const PersistenceSettings& settings = GetPersistenceSettings();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // curl_easy_setopt is variadic and reads numeric options as long, hence this cast and the L
    // suffixes.
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "");
    // An empty proxy string makes curl ignore the proxy variables of the environment too.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    // A redirect is not followed; its 3xx status reaches HttpGetText, which accepts nothing but
    // 200.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, settings.update_connect_timeout_ms);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, settings.update_total_timeout_ms);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CollectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
}

// The file read whole through the file system; false when it could not be read.
bool ReadTextFile(const std::string& path, std::string& text)
{
    text.clear();
    return Files().DoesExist(path) && Files().ReadWholeFileAsString(path, text) == 1;
}

} // namespace

std::string RemoveTrailingNewline(std::string text)
{
    // Only one line feed is removed. The local hash and the server's answer both pass through
    // here, so a final line feed in just one of them makes no difference.
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

std::string HttpGetText(bool secure, const std::string& host, const std::string& path)
{
    if (!IsPlainHost(host) || path.empty() || path[0] != '/') {
        return {};
    }
    static std::once_flag curl_ready;
    // curl_global_init has to run before the first handle is made; call_once keeps that true when
    // two threads arrive together.
    std::call_once(curl_ready, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        return {};
    }
    curl_slist* headers = curl_slist_append(nullptr, "Pragma: no-cache");
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
    Body body;
    SetRequestOptions(curl, std::string(secure ? "https://" : "http://") + host + path, body, headers);
    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    // A write error counts as an answer only when CollectBody caused it by stopping a full body;
    // any other one gives an empty string.
    const bool answered = result == CURLE_OK || (result == CURLE_WRITE_ERROR && body.complete);
    return answered && status == 200 ? body.text : std::string();
}

bool IsWebPageAddress(const std::string& address)
{
    const bool web = address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
    return web && std::none_of(address.begin(), address.end(),
                               [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

bool OpenWebPage(const std::string& address)
{
    if (!IsWebPageAddress(address)) {
        logger_error << "OpenWebPage - refused address '" << address << "'\n";
        return false;
    }
    const std::string opener = GetPersistenceSettings().web_page_opener;
    // The address travels as one argument without a shell, so characters such as & or ; in it have
    // no special meaning. The opener setting is likewise taken whole as the program's name and
    // cannot carry options.
    char* const arguments[] = {const_cast<char*>(opener.c_str()), const_cast<char*>(address.c_str()),
                               nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, opener.c_str(), nullptr, nullptr, arguments, environ) != 0) {
        logger_error << "OpenWebPage - could not start " << opener << "\n";
        return false;
    }
    // The opener may wait for the browser; it is reaped aside so that the game never waits for it.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}

bool OpenReleaseNotesPage()
{
    return OpenWebPage(GetPersistenceSettings().release_notes_page);
}

bool OpenPrivacyPolicyPage()
{
    return OpenWebPage(GetPersistenceSettings().privacy_policy_page);
}

std::string UpdateCheck::GetLocalVersionHash()
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mHashRead) {
        // Set before the read, so that a missing file is not tried again on later calls.
        mHashRead = true;
        std::string text;
        mHashKnown = ReadTextFile("_version_hash.txt", text) && text != " ";
        mLocalHash = mHashKnown ? RemoveTrailingNewline(text) : std::string();
    }
    return mLocalHash;
}

bool UpdateCheck::IsLocalHashKnown()
{
    // Called before the lock is taken: it locks the same std::mutex, which a thread must not lock
    // twice.
    GetLocalVersionHash();
    std::lock_guard<std::mutex> lock(mMutex);
    return mHashKnown;
}

const std::string& UpdateCheck::GetReleaseNotes()
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mNotesRead) {
        mNotesRead = true;
        ReadTextFile("_release_notes.txt", mReleaseNotes);
    }
    return mReleaseNotes;
}

void UpdateCheck::CheckForUpdates(bool check_for_updates)
{
    const std::string& server = GetPersistenceSettings().update_server;
    if (!check_for_updates || server.empty()) {
        mUpdateAvailable = false;
        return;
    }
    const std::string local = GetLocalVersionHash();
    // No lock is held here, so a slow server does not block other threads that ask for the local
    // hash or the release notes.
    const std::string response = RemoveTrailingNewline(
        mVersionRequest ? mVersionRequest(server) : HttpGetText(false, server, kUpdatePath));
    if (response.empty()) {
        mUpdateAvailable = false;
        return;
    }
    logger << "Got version response from backend: " << response << "\n";
    // An unknown local hash is an empty string and would differ from every answer, so the second
    // test is what prevents a false report.
    mUpdateAvailable = response != local && IsLocalHashKnown();
}

UpdateCheck& GetUpdateCheck()
{
    static UpdateCheck check;
    return check;
}
