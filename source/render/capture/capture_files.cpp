/*
 * Turns program paths into disk paths and does small file and process work on them.
 * ResolveCapturePath is the bridge: helpers that take program paths call it themselves, while
 * those with a disk_path parameter use it as it stands, so the caller must resolve it first. No
 * state is kept between calls.
 */
#include "render/capture/capture_files.h"

#include "utils/logger/logger.h"
#include "zoru/fileio/file_system.h"
#include "zoru/iplatform.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace render {

namespace {

constexpr const char* kRecordingsRoot = "??REC/";

std::string TrimCaptureLine(const std::string& line)
{
    // "\r" is in the set because the file is read in binary mode, where a "\r\n" ending leaves it
    // on the line.
    const char* blanks = " \t\r\n";
    const std::size_t first = line.find_first_not_of(blanks);
    // A line of blanks ends here; substr from npos would throw.
    if (first == std::string::npos) {
        return "";
    }
    const std::size_t last = line.find_last_not_of(blanks);
    return line.substr(first, last - first + 1);
}

} // namespace

std::string StripRecordingsRoot(const std::string& path)
{
    const std::string root = kRecordingsRoot;
    // compare stops at the path's end, so a path shorter than the root simply counts as different.
    return path.compare(0, root.size(), root) == 0 ? path.substr(root.size()) : path;
}

std::string ResolveCapturePath(const std::string& path)
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    zoru::FileSystem* files = platform ? platform->GetFileSystem() : nullptr;
    if (!files) {
        return StripRecordingsRoot(path);
    }
    return files->GetFullPath(path);
}

std::string GetDirectoryPart(const std::string& path)
{
    // "a/b/c.png" gives "a/b"; "/tmp" gives "", which ends the recursion in CreateDirectoryTree.
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::vector<std::string> ReadNonEmptyLines(const std::string& disk_path)
{
    std::vector<std::string> lines;
    std::ifstream file(disk_path, std::ios::binary);
    for (std::string line; std::getline(file, line);) {
        std::string trimmed = TrimCaptureLine(line);
        if (!trimmed.empty()) {
            lines.push_back(std::move(trimmed));
        }
    }
    return lines;
}

bool DoesFileExist(const std::string& disk_path)
{
    struct stat info = {};
    // stat succeeds for folders too, and CreateDirectoryTree relies on that.
    return !disk_path.empty() && stat(disk_path.c_str(), &info) == 0;
}

std::string FirstFreeCapturePath(const std::string& stem, const std::string& extension)
{
    std::string path = stem + extension;
    // The resolved path is tested but the program path is returned. Nothing is created, so a
    // second call before the file is written gives the same name.
    for (int number = 2; DoesFileExist(ResolveCapturePath(path)); ++number) {
        path = stem + "_" + std::to_string(number) + extension;
    }
    return path;
}

void CreateDirectoryTree(const std::string& disk_path)
{
    if (disk_path.empty() || DoesFileExist(disk_path)) {
        return;
    }
    // mkdir makes one level only, so parents come first: "/a/b" recurses to "/a", then "", and the
    // folders are made on the way back.
    CreateDirectoryTree(GetDirectoryPart(disk_path));
    mkdir(disk_path.c_str(), 0755);
}

bool CopyFileKuvo(const std::string& existing, const std::string& target, bool log_failure)
{
    std::error_code error;
    std::filesystem::copy_file(existing, target, std::filesystem::copy_options::overwrite_existing, error);
    if (error && log_failure) {
        logger << "CopyFileKuvo(" << existing << ", " << target
               << ") file failed - error code: " << error.value() << "\n";
    }
    return !error;
}

bool CopyRecordingFile(const std::string& source, const std::string& destination, bool log_failure)
{
    return CopyFileKuvo(ResolveCapturePath(source), ResolveCapturePath(destination), log_failure);
}

bool StartDetachedProcess(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<std::string> words;
    words.push_back(program);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must be complete before this loop; a later
    // push_back could move them.
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int result = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (result != 0) {
        // posix_spawnp returns its error number, so result is read here and not errno.
        logger_error << "Error! couldn't start '" << program << "': " << std::strerror(result) << "\n";
        return false;
    }
    // Reaped by a waiting thread, so the game never blocks on it and leaves no zombie.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}

bool OpenFolderInShell(const std::string& path)
{
    const std::string folder = ResolveCapturePath(path);
    CreateDirectoryTree(folder);
    // True means only that xdg-open was started, not that a window opened.
    return StartDetachedProcess("xdg-open", {folder});
}

} // namespace render
