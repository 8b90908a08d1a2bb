#pragma once
// The update check: the build's "_version_hash.txt" against the one the update server names, by one
// plain HTTP/1.0 GET; and the release notes "_release_notes.txt". The server, the two web pages and the
// request's time limits are settings (persistence_settings.h); with no server set no request is made.
// The request has a connect and a total time limit, so the check, which runs while a world loads, can
// delay it by those limits at most.
//
// Web pages open through "xdg-open", started without a shell, and only http and https addresses.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <utility>

// The text without one trailing line feed.
std::string RemoveTrailingNewline(std::string text);

// One HTTP/1.0 GET of path from host (port 443 with TLS when secure, else 80), with no proxy, no cache
// and no redirects. The body of a 200 answer, read in pieces of at most 1024 bytes until 1024 or more
// have arrived (so at most 2047 bytes); "" for any other answer and on any failure.
std::string HttpGetText(bool secure, const std::string& host, const std::string& path);

// Whether address may be handed to the web browser: http or https, no white space or control bytes.
bool IsWebPageAddress(const std::string& address);
// Starts the desktop's opener (the setting web_page_opener, "xdg-open") with the address as its one
// argument, without a shell; false, logged, for an address that is refused or an opener that could not
// start.
bool OpenWebPage(const std::string& address);
bool OpenReleaseNotesPage();
bool OpenPrivacyPolicyPage();

class UpdateCheck
{
public:
    // The contents of "_version_hash.txt" without one trailing line feed, read on the first call; "" when
    // the file is missing or holds only a single space.
    std::string GetLocalVersionHash();
    bool IsLocalHashKnown();
    // "_release_notes.txt" as read on the first call; "" when missing.
    const std::string& GetReleaseNotes();

    // Asks the update server (when check_for_updates is on) and sets the update flag: raised only when
    // the server answered a hash that differs from a known local one.
    void CheckForUpdates(bool check_for_updates);
    bool IsUpdateAvailable() const { return mUpdateAvailable; }
    // How the check asks the server (its host) for the hash: HttpGetText unless replaced, as tests do
    // to reach no server; null puts HttpGetText back. Set while no check runs.
    using VersionRequest = std::function<std::string(const std::string& host)>;
    void SetVersionRequest(VersionRequest request) { mVersionRequest = std::move(request); }

private:
    std::mutex mMutex;
    bool mHashRead = false;
    bool mHashKnown = false;
    std::string mLocalHash;
    bool mNotesRead = false;
    std::string mReleaseNotes;
    std::atomic<bool> mUpdateAvailable{false};
    VersionRequest mVersionRequest;
};

// The process-wide check the loading and the menus share.
UpdateCheck& GetUpdateCheck();
