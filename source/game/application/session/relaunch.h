#pragma once
// Starting the game again after a restart request: the executable is started with an argument vector,
// never through a shell.

#include <string>
#include <vector>

constexpr int kMaxRelaunchCommandLine = 1024;

// Starts the executable at path with the arguments (split at blanks). The command line (the path's
// file name, a blank, the arguments) may hold at most 1024 characters: a longer one returns 1 and
// starts nothing. 0 when the process started, else the error number.
int RelaunchGame(const std::string& path, const std::string& arguments);

// The arguments of a restart in the mode: none for 0; "-no_logo_splashes " otherwise, with
// "-daily_run " after it for mode 4, and then the kept options of the first start.
std::string RestartArguments(int mode);

// The first start's options that a restart keeps: those that say where the saves and settings live
// ("-always_store_userdata_in_workdir", "-always_store_userdata_in_appdata"), so that the new game is
// saved where the next start with the same options looks for it. Called once with the command line.
void KeepStartOptionsForRelaunch(const std::vector<std::string>& args);

// A relaunch asked for while the game exits; it is started only once this process has written
// everything, the user's configuration included (RunPendingRelaunch at the very end of the program).
void SetPendingRelaunch(const std::string& arguments);
bool HasPendingRelaunch();
// Runs the executable at path in place of this process (same process id, same parent, same terminal
// and display), with the command line RelaunchGame builds. Returns only when that failed: 1 for a
// command line too long, else the error number. Whoever started the game (a terminal, a launcher, a
// wrapper that owns the display) so keeps it: a new game started beside this one was orphaned when
// this process ended, and such a wrapper then took its display, and the game, away.
int ReplaceWithGame(const std::string& path, const std::string& arguments);

using RelaunchStarter = int (*)(const std::string& path, const std::string& arguments);
// Starts the executable with the pending arguments and forgets them; the starter's result (a failure
// is logged), or 0 when nothing was pending. The program's end replaces itself with the new game.
int RunPendingRelaunch(const std::string& executable, RelaunchStarter start = ReplaceWithGame);
// The path of the running program to start again; empty when it cannot be read.
std::string RunningExecutable();
// The program to start again for the running program's link `linked`: the link itself, or, for a file
// removed or replaced while it ran ("<path> (deleted)"), the path when a runnable program stands there
// again, else "/proc/self/exe" (the running image).
std::string ProgramToRestart(const std::string& linked, bool (*runnable)(const std::string& path));
