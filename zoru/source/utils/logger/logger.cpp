#include "utils/logger/logger.h"

#include <cstdio>
#include <ctime>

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
// The error logger's start-up duty: the file is begun before main runs.
[[maybe_unused]] const bool sHeaderWritten = (Logger::WriteHeaderOnce(), true);
} // namespace

void Logger::WriteHeaderOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { WriteToFile(MakeLogHeader(), "w"); });
}

Logger& Logger::operator<<(const std::string& piece)
{
    WriteHeaderOnce();
    std::lock_guard lock(mMutex);
    if (mMode == kErrorLoggerMode && piece == mLastMessage) {
        return *this;
    }
    std::fwrite(piece.data(), 1, piece.size(), stdout);
    WriteToFile(piece, "a");
    mLastMessage = piece;
    return *this;
}

void Logger::SetFileName(const std::string& file_name)
{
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
