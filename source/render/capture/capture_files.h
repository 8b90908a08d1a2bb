#pragma once
// The small file and process helpers of the capture tools and the replay editor. Paths with the
// "??REC/" root are resolved through the platform's file system, so captures land in the recordings
// folder wherever it is. External programs are started with an argument vector (never a shell) and
// are not awaited; a program that cannot be started is logged and nothing else happens.

#include <string>
#include <vector>

namespace render {

// The path without a leading "??REC/"; other paths unchanged.
std::string StripRecordingsRoot(const std::string& path);
// The full disk path of a program path (roots resolved); "" when the file system refuses it.
std::string ResolveCapturePath(const std::string& path);
// The text before the last "/"; empty when there is none.
std::string GetDirectoryPart(const std::string& path);
// Lines of a text file, each trimmed of " \t\r\n", empty ones dropped; a missing file gives none.
std::vector<std::string> ReadNonEmptyLines(const std::string& disk_path);
bool DoesFileExist(const std::string& disk_path);
// stem + extension, or, when a file of that program path exists already, the first of stem + "_2",
// "_3", ... + extension that does not: a capture never replaces an earlier one that got the same name.
std::string FirstFreeCapturePath(const std::string& stem, const std::string& extension);
// Creates the disk folder and every missing parent; nothing for an empty or existing one.
void CreateDirectoryTree(const std::string& disk_path);
// Copies a file over any existing target; a failure logs the system error number. True on success.
bool CopyFileKuvo(const std::string& existing, const std::string& target, bool log_failure = true);
// CopyFileKuvo with both paths resolved through the file system.
bool CopyRecordingFile(const std::string& source, const std::string& destination, bool log_failure = true);

// Starts `program` (searched on PATH) with the arguments, detached; false, logged, when it cannot
// start. The game does not wait for it.
bool StartDetachedProcess(const std::string& program, const std::vector<std::string>& arguments);
// Opens the folder (roots resolved) in the desktop's file manager.
bool OpenFolderInShell(const std::string& path);

} // namespace render
