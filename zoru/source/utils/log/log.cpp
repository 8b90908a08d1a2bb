/*
 * Text from Write, Printf and the operators gathers in one pending line, and each line end sends
 * the finished line through Broadcast to the listeners. Block marks go to Broadcast directly, past
 * the pending line. The constructor registers the log's own file listener, which SetLogFile and
 * SetMinLevel then reach through mPrivate; other listeners are held as bare pointers and must stay
 * alive until removed.
 */
#include "utils/log/log.h"

#include "utils/log/log_listener_for_file.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <sstream>
#include <vector>

namespace {

constexpr std::size_t kPrintfCapacity = 1024; // 1023 characters and the NUL

// Shared by every engine log of the program.
std::string& PendingLine()
{
    static std::string line;
    return line;
}

std::string FormatArguments(const char* format, va_list arguments)
{
    char text[kPrintfCapacity];
    // The cut falls at the tail, so an over-long text loses its final "\n" and its line stays
    // pending.
    std::vsnprintf(text, sizeof(text), format, arguments);
    return text;
}

} // namespace

namespace kuvo {

struct CLog::CLogPrivate
{
    std::vector<ILogListener*> listeners;
    std::unique_ptr<CLogListenerForFile> default_listener;
};

CLog::CLog() : CLog("log.txt") {}

CLog::CLog(const std::string& file_name) : mPrivate(std::make_unique<CLogPrivate>())
{
    mPrivate->default_listener =
        std::make_unique<CLogListenerForFile>(file_name, "Zoru logger version 1.0.0", false);
    // The listener starts at level 1, which would drop detail lines.
    mPrivate->default_listener->SetMinLevel(kLogLevelDetail);
    AddListener(mPrivate->default_listener.get());
}

CLog::~CLog()
{
    RemoveListener(mPrivate->default_listener.get());
    if (mSingletonInstance == this) {
        mSingletonInstance = nullptr;
    }
}

void CLog::Write(const std::string& text)
{
    std::string& pending = PendingLine();
    for (const char c : text) {
        // Text "a\r\nb" sends "a\n" and then a bare "\n", and leaves "b" pending.
        if (c != '\n' && c != '\r' && c != '\0') {
            pending += c;
            continue;
        }
        // Emptied before the broadcast, so a listener that writes to the log starts a new line.
        const std::string line = pending + "\n";
        pending.clear();
        // The level is taken and reset before the broadcast too, so text written by a listener
        // goes out at level 1.
        const int level = mLevel;
        mLevel = kLogLevelNormal;
        Broadcast(line, level);
    }
}

void CLog::Printf(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string text = FormatArguments(format, arguments);
    va_end(arguments);
    Write(text);
}

CLog& CLog::operator()(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string text = FormatArguments(format, arguments);
    va_end(arguments);
    Write(text);
    return *this;
}

CLog& CLog::operator<<(std::ostream& (*manipulator)(std::ostream&))
{
    std::ostringstream stream;
    // std::endl leaves "\n" in the temporary stream, which completes the pending line; std::flush
    // leaves nothing, so the line stays as it was.
    manipulator(stream);
    Write(stream.str());
    return *this;
}

void CLog::BeginBlock()
{
    // Pending text is not completed first; when its line ends later, it is written at the new
    // depth.
    Broadcast("", kLogLevelBeginBlock);
}

void CLog::EndBlock()
{
    Broadcast("", kLogLevelEndBlock);
}

void CLog::Broadcast(const std::string& text, int level)
{
    // By index: a listener may add or remove listeners while it hears the line.
    for (std::size_t i = 0; i < mPrivate->listeners.size(); ++i) {
        mPrivate->listeners[i]->OnLogMessage(text, level);
    }
}

void CLog::AddListener(ILogListener* listener)
{
    if (listener != nullptr) {
        mPrivate->listeners.push_back(listener);
    }
}

void CLog::RemoveListener(ILogListener* listener)
{
    auto& listeners = mPrivate->listeners;
    const auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found != listeners.end()) {
        listeners.erase(found);
    }
}

void CLog::SetLogFile(const std::string& file_name)
{
    if (mPrivate->default_listener != nullptr) {
        mPrivate->default_listener->Open(file_name, "log.txt", true);
    }
}

void CLog::SetMinLevel(int level)
{
    if (mPrivate->default_listener != nullptr) {
        mPrivate->default_listener->SetMinLevel(level);
    }
}

} // namespace kuvo
