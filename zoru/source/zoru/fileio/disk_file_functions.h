#pragma once
// Plain disk-file functions: full (or current-directory-relative) paths, straight to the disk,
// without devices, roots or the read cache. Failures go to logger_error.

#include "utils/safearray/safe_array.h"

#include <string>
#include <vector>

namespace zoru {

// Length of the file in bytes; 0 after logging when it does not open.
int GetDiskFileSize(const std::string& path);

// How ReadDiskFileToBuffer treats line ends.
enum class LineEndMode {
    KEEP = 0,  // the bytes unchanged
    LF = 1,    // every CR dropped
    CR_LF = 2, // a CR put before every LF that lacks one
};

// The whole file into `buffer`, exactly as long as the data, converting line ends by `mode`; any
// other mode value keeps nothing. A file that does not open leaves the buffer unchanged (logged).
void ReadDiskFileToBuffer(const std::string& path, kuvo::CSafeArray<char, int>& buffer, int mode);

// YYMMDDhhmmss of the file's last modification in local time; "" when it is not found.
std::string FileTimeStampText(const std::string& path);

// Moves or renames a file; an existing target is not replaced (logged).
void MoveFileKuvo(const std::string& from, const std::string& to);
// Moves a file, replacing an existing target; false after logging on failure.
bool RenameFile(const std::string& from, const std::string& to);

// Appends every line of the file, read in text mode; a final line end gives one empty line last.
void ReadLinesFromDiskFile(const std::string& path, std::vector<std::string>& lines);

} // namespace zoru
