/*
 * Picks the file system shared by the developer tools and reads text files through it as lines,
 * for files with either Unix or Windows line ends.
 */
#include "debug/tools/tool_files.h"

#include "utils/string/string_utils.h"
#include "zoru/fileio/file_system.h"

zoru::FileSystem& ToolFileSystem()
{
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    return files ? *files : *zoru::GetFileSystemSingleton();
}

bool ReadToolTextLines(const std::string& path, std::vector<std::string>& lines)
{
    zoru::ReadStream stream = ToolFileSystem().Read(path);
    if (!stream.IsOpen()) {
        return false;
    }
    std::string text;
    stream.ReadWholeToString(text);
    lines = kuvo::Split("\n", text, true);
    // Text ending in a line end splits into one extra empty piece; "a\r\nb\r\n" must give just "a"
    // and "b".
    if (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    for (std::string& line : lines) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
    }
    return true;
}
