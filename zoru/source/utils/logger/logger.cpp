#include "utils/logger/logger.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace {

constexpr int kErrorLoggerMode = -2;

// One file name for all three loggers, guarded because any thread may log.
std::mutex& FileMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string& FileName()
{
    static std::string name = "logger.txt";
    return name;
}

void WriteToFile(const std::string& text, const char* open_mode)
{
    std::lock_guard lock(FileMutex());
    if (FILE* file = std::fopen(FileName().c_str(), open_mode)) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
}

} // namespace

constinit Logger logger(1);
constinit Logger logger_error(kErrorLoggerMode);
constinit Logger logger_warning(0);

namespace {

// The folder the process started in, taken during static initialisation (or at the first use, if
// another object's initialisation logs before this file's): the run's header is written there even when
// the process has changed folder before its first line.
const std::string& StartFolder()
{
    static const std::string folder = [] {
        std::error_code error;
        const std::filesystem::path current = std::filesystem::current_path(error);
        return error ? std::string() : current.string();
    }();
    return folder;
}
[[maybe_unused]] const bool sStartFolderTaken = (StartFolder(), true);

// The file the header goes to: the log's file, a relative name taken in the start folder.
std::string HeaderFileName()
{
    std::lock_guard lock(FileMutex());
    const std::filesystem::path name(FileName());
    if (name.is_absolute() || StartFolder().empty()) {
        return FileName();
    }
    return (std::filesystem::path(StartFolder()) / name).string();
}

} // namespace

void Logger::BeginFile()
{
    const std::string file_name = HeaderFileName();
    std::lock_guard lock(FileMutex());
    if (FILE* file = std::fopen(file_name.c_str(), "w")) {
        const std::string header = MakeLogHeader();
        std::fwrite(header.data(), 1, header.size(), file);
        std::fclose(file);
    }
}

void Logger::WriteHeaderOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { BeginFile(); });
}

namespace {

[[maybe_unused]] const bool sHeaderWritten = (Logger::WriteHeaderOnce(), true);

// The part of a line each thread has inserted so far, one per logger mode.
std::string& PendingLine(int mode)
{
    thread_local std::string pending[3];
    return pending[mode == kErrorLoggerMode ? 0 : (mode == 0 ? 1 : 2)];
}

std::atomic<long>& ErrorLineCount()
{
    static std::atomic<long> count{0};
    return count;
}

void WriteOut(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    WriteToFile(text, "a");
}

} // namespace

Logger& Logger::operator<<(const std::string& piece)
{
    WriteHeaderOnce();
    {
        std::lock_guard lock(mMutex);
        if (mMode == kErrorLoggerMode && piece == mLastPiece) {
            return *this;
        }
        mLastPiece = piece;
    }
    std::string& pending = PendingLine(mMode);
    pending += piece;
    size_t begin = 0;
    for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n', begin)) {
        WriteLine(pending.substr(begin, end + 1 - begin));
        begin = end + 1;
    }
    pending.erase(0, begin);
    return *this;
}

void Logger::WriteLine(const std::string& line)
{
    std::lock_guard lock(mMutex);
    if (mMode == kErrorLoggerMode) {
        ++ErrorLineCount();
    }
    WriteOut(line);
}

long Logger::GetErrorLineCount()
{
    return ErrorLineCount();
}

void Logger::SetFileName(const std::string& file_name)
{
    // The run's header belongs in the file the run began in.
    WriteHeaderOnce();
    std::lock_guard lock(FileMutex());
    FileName() = file_name;
}

std::string Logger::GetFileName()
{
    std::lock_guard lock(FileMutex());
    return FileName();
}

std::string MakeLogHeader()
{
    return std::string("Tolvek (") + __DATE__ + ") - " + GetLogHeaderTimeStamp() + "\n" +
           std::string(43, '-') + "\n";
}

std::string GetLogHeaderTimeStamp()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &local);
    return text;
}
