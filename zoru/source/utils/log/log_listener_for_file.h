#pragma once
// The engine log's file listener. Each line is appended to the file with a level tag and the
// block indentation; the file is opened and closed for every line, so it is complete at every
// moment. The first opening of a file name in a run truncates it and writes a header; opening
// the same name again appends. With the keep flag, warning and error lines are also kept and
// summed up at the end of the file when it is closed.

#include "utils/log/log_listener.h"

#include <memory>
#include <string>

namespace kuvo {

class CLogFile;

class CLogListenerForFile : public ILogListener
{
public:
    // Without a file: every line is ignored until Open.
    CLogListenerForFile();
    CLogListenerForFile(const std::string& file_name, const std::string& header_name, bool keep);
    ~CLogListenerForFile() override;

    CLogListenerForFile(const CLogListenerForFile&) = delete;
    CLogListenerForFile& operator=(const CLogListenerForFile&) = delete;

    // Writes lines whose level is negative or at least the minimum level.
    void OnLogMessage(const std::string& text, int level) override;

    // Closes the current file (with its summary when it keeps lines) and opens another.
    void Open(const std::string& file_name, const std::string& header_name, bool keep);

    // Lines below it are dropped; 1 at construction.
    void SetMinLevel(int level);

private:
    std::unique_ptr<CLogFile> mFile;
    int mMinLevel = kLogLevelNormal;
};

} // namespace kuvo
