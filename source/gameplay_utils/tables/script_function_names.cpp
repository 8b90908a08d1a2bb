/*
 * Extracts function names from script text by matching line beginnings, with no parsing of the
 * script's syntax.
 */
#include "gameplay_utils/tables/script_function_names.h"

#include "zoru/fileio/file_system.h"

#include <sstream>

std::vector<std::string> ScriptFunctionNamesOfText(const std::string& text)
{
    static const std::string kPrefix = "function ";
    std::vector<std::string> names;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t bracket = line.find('(');
        // The prefix must start at column 0, so indented and "local function" lines are skipped.
        // In "function foo(a)" the bracket is at 12 and the prefix is 9 long, giving the 3
        // characters "foo"; a space before the bracket would stay in the name.
        if (line.rfind(kPrefix, 0) != 0 || bracket == std::string::npos || bracket < kPrefix.size()) {
            continue;
        }
        names.push_back(line.substr(kPrefix.size(), bracket - kPrefix.size()));
    }
    return names;
}

std::vector<std::string> ReadScriptFunctionNames(const std::string& path)
{
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    if (!files) {
        files = zoru::GetFileSystemSingleton();
    }
    std::string text;
    if (!files->DoesExist(path)) {
        return {};
    }
    files->ReadWholeFileAsString(path, text);
    return ScriptFunctionNamesOfText(text);
}
