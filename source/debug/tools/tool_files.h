#pragma once
// The file system the developer tools read and write through: the platform's when it has one, else a
// plain one of the process (tests, and tool modes that run before the platform is up).

#include <string>
#include <vector>

namespace zoru {
class FileSystem;
}

zoru::FileSystem& ToolFileSystem();
// The lines of a text file without their line ends (a last line end starts no further line); false
// when the file cannot be opened.
bool ReadToolTextLines(const std::string& path, std::vector<std::string>& lines);
