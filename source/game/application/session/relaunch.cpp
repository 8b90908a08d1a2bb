/*
 * Holds the arguments of a restart in process memory until the program ends, then splits them into
 * words and starts the executable with them. SetPendingRelaunch stores the arguments;
 * RunPendingRelaunch takes them out and hands them to a starter, by default the one that replaces
 * the process image. Both starters build their words the same way, so they refuse the same command
 * lines. KeepStartOptionsForRelaunch has to run before RestartArguments for the kept options to
 * appear in its result.
 */
#include "game/application/session/relaunch.h"

#include "utils/logger/logger.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// An optional, because a restart in mode 0 has empty arguments and must still count as pending.
std::optional<std::string> gPendingArguments;
std::string gKeptOptions;

std::string FileNamePart(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string RunningExecutable()
{
    std::vector<char> buffer(4096);
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0) {
        return std::string();
    }
    // readlink writes no terminating zero, so the string is built from the returned length.
    return ProgramToRestart(std::string(buffer.data(), static_cast<size_t>(length)),
                            [](const std::string& path) { return access(path.c_str(), X_OK) == 0; });
}

std::string ProgramToRestart(const std::string& linked, bool (*runnable)(const std::string& path))
{
    // The system names a program file removed or replaced while it ran "<path> (deleted)": a build put
    // in its place is the game to start; with none, the running image is still there to start again.
    const std::string kDeleted = " (deleted)";
    // A name no longer than the suffix is returned as it is, which also keeps the subtraction
    // below from wrapping.
    if (linked.size() <= kDeleted.size() ||
        linked.compare(linked.size() - kDeleted.size(), kDeleted.size(), kDeleted) != 0) {
        return linked;
    }
    const std::string path = linked.substr(0, linked.size() - kDeleted.size());
    return runnable(path) ? path : std::string("/proc/self/exe");
}

std::string RestartArguments(int mode)
{
    if (mode == 0) {
        return "";
    }
    // For mode 4 with the workdir option kept this gives "-no_logo_splashes -daily_run
    // -always_store_userdata_in_workdir "; the blank at the end vanishes when the line is split.
    return (mode == 4 ? "-no_logo_splashes -daily_run " : "-no_logo_splashes ") + gKeptOptions;
}

void KeepStartOptionsForRelaunch(const std::vector<std::string>& args)
{
    gKeptOptions.clear();
    for (const char* option : {"-always_store_userdata_in_appdata", "-always_store_userdata_in_workdir"}) {
        if (std::find(args.begin(), args.end(), option) != args.end()) {
            gKeptOptions += std::string(option) + " ";
        }
    }
}

namespace {

// The argument vector of the command line (the path's file name, a blank, the arguments); empty when the
// command line is longer than the limit.
std::vector<std::string> CommandLineWords(const std::string& path, const std::string& arguments)
{
    std::string args = arguments;
    if (!args.empty() && args[0] != ' ') {
        args = " " + args;
    }
    const std::string command_line = FileNamePart(path) + args;
    // The file name and the blank count too: exactly 1024 characters still pass, 1025 do not.
    if (command_line.size() > static_cast<size_t>(kMaxRelaunchCommandLine)) {
        return {};
    }
    std::vector<std::string> words;
    std::istringstream stream(command_line);
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

// The pointers lead into the caller's strings, so words must outlive the result and stay
// unchanged; the closing null marks the end of the list for exec and spawn.
std::vector<char*> ArgumentVector(std::vector<std::string>& words)
{
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    return argv;
}

} // namespace

int RelaunchGame(const std::string& path, const std::string& arguments)
{
    std::vector<std::string> words = CommandLineWords(path, arguments);
    if (words.empty()) {
        return 1;
    }
    std::vector<char*> argv = ArgumentVector(words);
    pid_t child = 0;
    // posix_spawn returns the error number itself and does not wait for the child to finish.
    return posix_spawn(&child, path.c_str(), nullptr, nullptr, argv.data(), environ);
}

int ReplaceWithGame(const std::string& path, const std::string& arguments)
{
    std::vector<std::string> words = CommandLineWords(path, arguments);
    if (words.empty()) {
        return 1;
    }
    std::vector<char*> argv = ArgumentVector(words);
    // What this process printed must reach its readers before its image goes.
    std::fflush(nullptr);
    // On success execve does not return, so the errno below is always that of a failure.
    execve(path.c_str(), argv.data(), environ);
    return errno;
}

void SetPendingRelaunch(const std::string& arguments)
{
    gPendingArguments = arguments;
}

bool HasPendingRelaunch()
{
    return gPendingArguments.has_value();
}

int RunPendingRelaunch(const std::string& executable, RelaunchStarter start)
{
    if (!gPendingArguments) {
        return 0;
    }
    const std::string arguments = *gPendingArguments;
    // Cleared before the start, so a failed attempt is not repeated by a second call; the copy
    // above keeps the text alive.
    gPendingArguments.reset();
    if (executable.empty()) {
        logger_error << "Relaunch: the running executable could not be found\n";
        return ENOENT;
    }
    const int result = start(executable, arguments);
    if (result != 0) {
        logger_error << "Relaunch: " << executable << " could not be started (error " << result << ")\n";
    }
    return result;
}
