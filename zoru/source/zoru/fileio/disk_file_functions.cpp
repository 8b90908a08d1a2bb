/*
 * Works on disk paths exactly as given: sizes, whole-file reads with line-end conversion, time
 * stamps, moves and line lists. Reads go through standard streams, while moves go through system
 * calls whose errno ends up in the log.
 */
#include "zoru/fileio/disk_file_functions.h"

#include "utils/logger/logger.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace zoru {

namespace {

void LogCannotOpen(const std::string& path)
{
    logger_error << "Error! Could not open " << path << " for reading\n";
}

// In CR_LF mode "a\nb" becomes "a\r\nb", while "a\r\nb" stays as it is because the LF already
// follows a CR.
std::string ConvertLineEnds(const std::string& bytes, int mode)
{
    std::string kept;
    kept.reserve(bytes.size());
    char previous = 0;
    for (const char c : bytes) {
        if (mode == static_cast<int>(LineEndMode::LF) && c != '\r') {
            kept.push_back(c);
        } else if (mode == static_cast<int>(LineEndMode::CR_LF)) {
            if (c == '\n' && previous != '\r') {
                kept.push_back('\r');
            }
            kept.push_back(c);
        }
        previous = c;
    }
    return kept;
}

// Moves without replacing, atomically where the file system allows it.
bool MoveWithoutReplacing(const std::string& from, const std::string& to)
{
    // The flag makes the test for an existing target and the move one step, so a file that appears
    // meanwhile is not overwritten.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // These two codes mean that the flag or the call is not supported here; other errors, such as
    // an existing target, are final.
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    struct stat info = {};
    if (::lstat(to.c_str(), &info) == 0) {
        // Set by hand because MoveFileKuvo logs errno, and the successful lstat reports no error.
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace

int GetDiskFileSize(const std::string& path)
{
    // Opened at the end, so the position is the length.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file.is_open()) {
        LogCannotOpen(path);
        return 0;
    }
    return static_cast<int>(file.tellg());
}

void ReadDiskFileToBuffer(const std::string& path, kuvo::CSafeArray<char, int>& buffer, int mode)
{
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        LogCannotOpen(path);
        return;
    }
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (mode != static_cast<int>(LineEndMode::KEEP)) {
        bytes = ConvertLineEnds(bytes, mode);
    }
    buffer.Resize(static_cast<int>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buffer.data());
}

std::string FileTimeStampText(const std::string& path)
{
    struct stat info = {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) {
        return "";
    }
    // This platform keeps no creation time in stat: the status-change time stands in for it.
    std::time_t when = info.st_mtime;
    // A modification time of 0 counts as not set.
    if (when == 0) {
        when = info.st_ctime != 0 ? info.st_ctime : info.st_atime;
    }
    std::tm local{};
    if (::localtime_r(&when, &local) == nullptr) {
        return "";
    }
    char text[32];
    // tm_year counts from 1900 and tm_mon from 0: 5 March 2024, 07:08:09, has year 124 and month 2
    // and gives "240305070809".
    std::snprintf(text, sizeof(text), "%02d%02d%02d%02d%02d%02d", local.tm_year + 1900 - 2000,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

void MoveFileKuvo(const std::string& from, const std::string& to)
{
    if (!MoveWithoutReplacing(from, to)) {
        // Copied first, since writing to the log may change errno.
        const int code = errno;
        logger_error << "MoveFileKuvo(" << from << ", " << to << ") file failed - error code: " << code
                     << "\n";
    }
}

bool RenameFile(const std::string& from, const std::string& to)
{
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        const int code = errno;
        logger_error << "RenameFile(" << from << ", " << to << ") failed - error code: " << code << "\n";
        return false;
    }
    return true;
}

void ReadLinesFromDiskFile(const std::string& path, std::vector<std::string>& lines)
{
    std::ifstream file(path);
    // Tested before the read, so "a\n" gives "a" and then "" from the read that finds the end. A
    // file that did not open adds nothing.
    while (file.good()) {
        std::string line;
        std::getline(file, line);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back(); // text mode reads CR LF as a line end
        }
        lines.push_back(line);
    }
}

} // namespace zoru
