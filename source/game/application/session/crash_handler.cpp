/*
 * Gathers what a crash report needs while the program still runs normally, then writes it from the
 * signal handler. InstallCrashHandler fills two fixed buffers, which OnFatalSignal only reads, so
 * the handler builds no strings. IsDebuggerPresent is a separate question that the installation
 * does not ask; the caller decides.
 */
#include "game/application/session/crash_handler.h"

#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

constexpr size_t kMaxText = 512;
std::array<char, kMaxText> gReportPath{};
std::array<char, kMaxText> gComment{};
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void WriteText(int fd, const char* text)
{
    const ssize_t ignored = write(fd, text, std::strlen(text));
    (void)ignored;
}

void WriteNumber(int fd, int value)
{
    char digits[16];
    int n = 0;
    // Negative values are written as 0. Digits come out lowest first, so 12 is stored as '2', '1'
    // and reversed below; the limit of 15 leaves room for the terminator.
    unsigned v = value < 0 ? 0u : static_cast<unsigned>(value);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0 && n < 15);
    char out[16];
    for (int i = 0; i < n; ++i) {
        out[i] = digits[n - 1 - i];
    }
    out[n] = '\0';
    WriteText(fd, out);
}

void OnFatalSignal(int signal)
{
    // An earlier report at this path is overwritten. If opening fails, the signal is still raised
    // again below.
    const int fd = open(gReportPath.data(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        WriteText(fd, gComment.data());
        WriteText(fd, "\nsignal ");
        WriteNumber(fd, signal);
        WriteText(fd, "\n");
        void* frames[64];
        backtrace_symbols_fd(frames, backtrace(frames, 64), fd);
        close(fd);
    }
    // The default action must be back before the raise, or this handler would run again instead of
    // the process ending.
    std::signal(signal, SIG_DFL);
    raise(signal);
}

void CopyText(std::array<char, kMaxText>& to, const std::string& from)
{
    // Longer text is cut to 511 bytes, keeping the last place for the terminator.
    const size_t length = std::min(from.size(), kMaxText - 1);
    std::memcpy(to.data(), from.data(), length);
    to[length] = '\0';
}

} // namespace

bool IsDebuggerPresent()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("TracerPid:", 0) == 0) {
            // "TracerPid:" is 10 characters long, and strtol skips the blanks after it.
            return std::strtol(line.c_str() + 10, nullptr, 10) != 0;
        }
    }
    return false;
}

std::string CrashReportComment()
{
    return std::string("Tolvek-Early-Access-Build-") + __DATE__ + "-" + __TIME__;
}

void InstallCrashHandler(const std::string& report_path)
{
    // The handler cannot make folders; a first start has no user folder yet, and its report would be lost.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(report_path).parent_path(), ignored);
    CopyText(gReportPath, report_path);
    CopyText(gComment, CrashReportComment());
    // Load the unwinder now: its first use may allocate, which a signal handler must not do.
    void* frame[1];
    backtrace(frame, 1);
    // Registered last, so that the handler finds both buffers filled.
    for (int signal : kSignals) {
        std::signal(signal, OnFatalSignal);
    }
}
