/*
 * Turns log lines into tagged, indented text and appends them to a file. CLogListenerForFile
 * filters by level and owns the current CLogFile, which does the writing and tracks block depth.
 * Constructing a CLogFile truncates or continues the file, and destroying it writes the summary
 * when lines are kept, so Open and the listener's destructor both end a log. The name last opened
 * is shared by all listeners.
 */
#include "utils/log/log_listener_for_file.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <vector>

namespace {

const std::string kDashes62(62, '-');
const std::string kDashes24(24, '-');
const std::string kVersionName = "Zoru 1.0.0";
const std::string kErrorMark = "[ERROR]";
const std::string kWarningMark = "[WARNING]";

// Shared by every listener of the run: the first opening of a name truncates it, a repeated one
// appends.
std::string& LastOpenedFileName()
{
    // Holds one name only: opening a, b and then a again truncates a the second time.
    static std::string name;
    return name;
}

std::tm LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

std::string FormatNow(const char* format)
{
    const std::tm local = LocalNow();
    char text[64];
    // strftime returns 0 when the result does not fit, which gives an empty string.
    const std::size_t length = std::strftime(text, sizeof(text), format, &local);
    return std::string(text, length);
}

// Unopenable files are skipped silently: the log must never stop the program.
void AppendToFile(const std::string& file_name, const std::string& text)
{
    std::ofstream file(file_name, std::ios::binary | std::ios::app);
    file << text;
}

} // namespace

namespace kuvo {

// The open log file of a file listener; the file itself is only open while a line is written.
class CLogFile
{
public:
    CLogFile(const std::string& file_name, const std::string& header_name, bool keep);
    ~CLogFile();

    CLogFile(const CLogFile&) = delete;
    CLogFile& operator=(const CLogFile&) = delete;

    void WriteLine(const std::string& text, int level);

private:
    void WriteHeader();
    void WriteSummary();

    std::string mFileName;
    std::string mHeaderName;
    bool mKeep;
    int mDepth = 0;
    std::string mIndentation = "  ";
    std::vector<std::string> mKeptLines;
    std::map<int, std::string> mTags;
};

CLogFile::CLogFile(const std::string& file_name, const std::string& header_name, bool keep)
    : mFileName(file_name), mHeaderName(header_name), mKeep(keep)
{
    mTags.emplace(kLogLevelError, "<!> ");
    mTags.emplace(kLogLevelWarning, "(!) ");
    mTags.emplace(kLogLevelNormal, "( ) ");
    mTags.emplace(kLogLevelDetail, "(d) ");
    mTags.emplace(kLogLevelEndBlock, "(-) ");
    mTags.emplace(kLogLevelBeginBlock, "(+) ");

    if (mFileName == LastOpenedFileName()) {
        // The temporary closes at once; it only makes sure the file exists. No second header is
        // written.
        std::ofstream(mFileName, std::ios::binary | std::ios::app);
        return;
    }
    std::ofstream(mFileName, std::ios::binary | std::ios::trunc);
    LastOpenedFileName() = mFileName;
    // Goes through WriteLine, so mTags must be filled by now.
    WriteHeader();
}

CLogFile::~CLogFile()
{
    if (mKeep) {
        WriteSummary();
    }
}

void CLogFile::WriteHeader()
{
    // Straight to WriteLine, so the listener's minimum level cannot drop the header.
    WriteLine(kDashes62 + "\n", kLogLevelNormal);
    WriteLine("New log created on " + FormatNow("%a,%b %d,%I:%M %p") + "\n", kLogLevelNormal);
    WriteLine("Using " + mHeaderName + "\n", kLogLevelNormal);
    WriteLine(std::string("Build in Unknown at ") + __DATE__ + " " + __TIME__ + "\n", kLogLevelNormal);
    WriteLine(kDashes62 + "\n", kLogLevelNormal);
}

void CLogFile::WriteLine(const std::string& text, int level)
{
    // Lines the listener dropped for their level never get here, so the summary leaves them out.
    if (mKeep && (level == kLogLevelWarning || level == kLogLevelError)) {
        const std::string& mark = level == kLogLevelError ? kErrorMark : kWarningMark;
        mKeptLines.push_back(FormatNow("%H:%M:%S") + " " + mark + " " + text);
    }
    const auto tag = mTags.find(level);
    if (level == kLogLevelBeginBlock) {
        ++mDepth;
    } else if (level == kLogLevelEndBlock) {
        --mDepth;
    }
    if (text.empty()) {
        return;
    }
    // Raised to 0 only when text arrives: after an unmatched end the depth is -1, and the next
    // line is written unindented.
    mDepth = std::max(mDepth, 0);
    std::string line = tag == mTags.end() ? std::string() : tag->second;
    // At depth 2 a normal line "x" becomes "( ) ", four spaces and "x"; a level missing from mTags
    // gets no tag.
    for (int i = 0; i < mDepth; ++i) {
        line += mIndentation;
    }
    AppendToFile(mFileName, line + text);
}

void CLogFile::WriteSummary()
{
    std::string summary = "\n" + kDashes24 + kVersionName + kDashes24 + "\n";
    int errors = 0;
    int warnings = 0;
    for (const std::string& kept : mKeptLines) {
        summary += kept + "\n";
        errors += kept.find(kErrorMark) != std::string::npos ? 1 : 0;
        warnings += kept.find(kWarningMark) != std::string::npos ? 1 : 0;
    }
    summary += "\n" + kVersionName + " - " + std::to_string(errors) + " error(s), " +
               std::to_string(warnings) + " warning(s)\n";
    AppendToFile(mFileName, summary);
}

CLogListenerForFile::CLogListenerForFile() = default;

CLogListenerForFile::CLogListenerForFile(const std::string& file_name, const std::string& header_name,
                                         bool keep)
{
    Open(file_name, header_name, keep);
}

// Defined here, where CLogFile is complete, because unique_ptr must be able to delete it.
CLogListenerForFile::~CLogListenerForFile() = default;

void CLogListenerForFile::OnLogMessage(const std::string& text, int level)
{
    // Block levels pass whatever the minimum, so the depth stays right when lines are dropped.
    if (mFile != nullptr && (level < 0 || level >= mMinLevel)) {
        mFile->WriteLine(text, level);
    }
}

void CLogListenerForFile::Open(const std::string& file_name, const std::string& header_name, bool keep)
{
    // Writes the old file's summary, if it keeps lines, before the new file is touched.
    mFile.reset();
    mFile = std::make_unique<CLogFile>(file_name, header_name, keep);
}

void CLogListenerForFile::SetMinLevel(int level)
{
    mMinLevel = level;
}

} // namespace kuvo
