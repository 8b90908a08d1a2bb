#pragma once
// The engine log: assembles written text into lines and hands each line, with its level, to its
// listeners in registration order. A log starts with its own file listener on "log.txt" that
// writes every level from 0 up. The pending line is shared by all logs of the program; the log
// is for one thread.
//
//   kuvo::CLog::GetSingletonPtr()->Printf("loaded %d files\n", count);

#include "utils/functionptr/singleton.h"
#include "utils/log/log_listener.h"

#include <memory>
#include <ostream>
#include <string>

namespace kuvo {

class CLogListenerForFile;

class CLog : public CStaticSingleton<CLog>
{
public:
    CLog();
    // The default listener writes to file_name instead of "log.txt".
    explicit CLog(const std::string& file_name);
    virtual ~CLog();

    CLog(const CLog&) = delete;
    CLog& operator=(const CLog&) = delete;

    // Adds text to the pending line; "\n", "\r" and NUL each complete it, and the completed line
    // (with "\n") goes to every listener at the current level, which then returns to 1.
    void Write(const std::string& text);

    // printf-style; the formatted text is cut at 1023 characters.
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    CLog& operator()(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Writes what the manipulator puts into a stream: std::endl completes the line.
    CLog& operator<<(std::ostream& (*manipulator)(std::ostream&));

    // Indent, and stop indenting, the following lines in file listeners.
    void BeginBlock();
    void EndBlock();

    void Broadcast(const std::string& text, int level);

    // The log does not own added listeners. A null pointer is ignored; a listener added twice
    // hears every line twice.
    void AddListener(ILogListener* listener);
    // Removes the first occurrence only.
    void RemoveListener(ILogListener* listener);

    // Reopens the default listener on file_name, keeping warnings and errors for a summary.
    void SetLogFile(const std::string& file_name);
    // The default listener's minimum level.
    void SetMinLevel(int level);

private:
    struct CLogPrivate;

    std::unique_ptr<CLogPrivate> mPrivate;
    int mLevel = kLogLevelNormal;
};

} // namespace kuvo
