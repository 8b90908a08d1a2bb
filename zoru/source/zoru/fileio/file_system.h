#pragma once
// zoru::FileSystem: the engine's single door to files.
//
// Programs name files by a relative path with "/" ("data/materials.xml") or by a path that starts
// with a five-character path root ("??SAV/world_state.xml"). A path is resolved to a full path under
// one of two base folders (the locations: 0 the user-data folder, 1 the working directory); reads
// ask the devices in list order, writes always go to one disk device, and folders are listed either
// by the first device that claims them or from disk.
//
// Paths from data, saves and scripts cannot leave their base: a relative part that is absolute, or
// whose ".." climbs above its root or location base, is refused with a logged error, and every
// operation on it fails neutrally. Paths are never shortened.

#include "zoru/fileio/file_stream.h"
#include "zoru/fileio/ifile_device.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zoru {

class DiskFileDevice;

// One entry of the root table.
struct PathProxy
{
    std::string name; // exactly 5 characters, starting with "??"
    int location = LOCATION_WORKING_DIR;
    std::string folder; // below the location's base, "/" separators, may be empty
};

class FileSystem
{
public:
    // Captures the working directory; the device list holds one disk device rooted there.
    FileSystem();
    // Devices added by others are left to their owners.
    ~FileSystem();
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;

    // [SECTION] Devices and roots
    // A copy of the device list in search order. Not locked: set it during start-up only.
    std::vector<IFileDevice*> GetDevices() const;
    void SetDevices(std::vector<IFileDevice*> devices);

    // Adds a root or replaces the entry of that exact name (case-sensitive), keeping its place.
    // The name must be five characters starting with "??" (asserted).
    void SetPathProxy(const std::string& name, int location, const std::string& folder);
    void RemovePathProxy(const std::string& name);

    // [SECTION] Paths
    // The full path of `path`: "" for an empty or refused path; a known root's own location and folder
    // win over `location`. An unknown root is reported in the assertion format, without stopping, and
    // the path is then taken as an ordinary relative path.
    std::string GetFullPath(int location, const std::string& path) const;
    // GetFullPath under the working directory.
    std::string GetFullPath(const std::string& path) const { return GetFullPath(LOCATION_WORKING_DIR, path); }
    // The same, with paths without a root joined to the folder `root` instead of a location's base.
    std::string GetFullPath(const std::string& path, const std::string& root) const;

    // The user-data folder for 0, the working directory otherwise.
    static std::string GetLocationBase(int location);
    // The location's base joined with `relative`, one "/" between them.
    static std::string MakeFullPath(int location, const std::string& relative);
    // Takes the process's current directory as the working directory (location 1).
    static void CaptureWorkingDirectory();

    // [SECTION] Devices at work
    // The first device in list order that opens the file; an empty handle when none does.
    ReadStream Read(const std::string& path);
    // A handle from every device that opens the file.
    std::vector<ReadStream> ReadAll(const std::string& path);
    // Always the default disk device; a root in the path overrides `location`.
    WriteStream Write(const std::string& path, std::uint32_t flags, int location);
    bool DoesExist(const std::string& path);
    // Paths of the regular files of a folder, each `path` joined with the file name.
    std::vector<std::string> GetFiles(int location, const std::string& path);
    // Paths of the sub-folders of a disk folder.
    std::vector<std::string> GetDirectories(int location, const std::string& path);
    // YYMMDDhhmmss of the file's last write in local time; "" when missing; a packed device first in
    // the list answers for every path.
    std::string GetFileTimeStamp(const std::string& path);
    // The stamp of the file on the first device that has it: YYMMDDhhmmss for a disk device, the
    // device's own stamp otherwise; "" when no device has it.
    std::string FindFirstExisting(const std::string& path);

    // [SECTION] Whole files
    // Reads go through a per-thread cache of one open file (per file system): the line readers walk
    // through a file over consecutive calls with the same path; the whole-file reads reset it.

    // The file's bytes in a buffer from the C heap (free it with std::free), not terminated.
    int ReadWholeFile(const std::string& path, char*& out_buffer, std::uint32_t& out_length);
    // The same with a 0 byte after the data, counted in `out_length`.
    int ReadWholeFileTerminated(const std::string& path, char*& out_buffer, std::uint32_t& out_length);
    // The file's bytes; `out` is left as it was when the file does not open.
    int ReadWholeFileAsString(const std::string& path, std::string& out);
    // The next line of the file on this thread.
    int ReadLine(const std::string& path, std::string& line);
    int ReadLine(const std::string& path, char* buffer, std::uint32_t size);
    // ReadLine as a yes or no: false at the end of the file.
    bool ReadTextLine(const std::string& path, std::string& line) { return ReadLine(path, line) == 1; }
    // The next bytes of the file on this thread.
    int Read(const std::string& path, void* buffer, std::uint32_t size, std::uint32_t& out_read);
    std::vector<std::string> ReadTextFileLines(const std::string& path);
    // Appends the lines to `lines`.
    void ReadTextFileLines(const std::string& path, std::vector<std::string>& lines);

    // 1 when the file was written completely; 0 otherwise, and then the previous file is untouched.
    int WriteWholeFile(const std::string& path, const void* data, std::uint32_t size, std::uint32_t flags,
                       int location);
    // WriteWholeFile, under the name some callers use.
    int WriteBuffer(const std::string& path, const void* data, std::uint32_t size, std::uint32_t flags,
                    int location)
    {
        return WriteWholeFile(path, data, size, flags, location);
    }
    // WriteWholeFile in text mode ("\n" line ends).
    int WriteWholeTextFile(const std::string& path, const std::string& text, std::uint32_t flags,
                           int location);

    // Deletes the file on disk; failures are logged.
    void DeleteFile(const std::string& path, int location);
    // Moves a file onto another, replacing it; failures are logged and give false.
    bool RenameFile(const std::string& from, const std::string& to, int location);

private:
    std::string ResolveRooted(const std::string& path, int location, const std::string* root) const;

    std::vector<IFileDevice*> mDevices;
    std::vector<PathProxy> mProxies;
    mutable std::mutex mProxyMutex;
    std::unique_ptr<DiskFileDevice> mWriteDevice;
    std::unique_ptr<DiskFileDevice> mReadDevice;
};

// Sets the user-data folder: the per-user data folder ($XDG_DATA_HOME, else $HOME/.local/share),
// then `name`, then "/". Stays empty when neither variable is set. The folder is created when the
// first file under it is written.
void SetUserDataFolder(const std::string& name);

// A file system of its own, created on first use and never destroyed: no roots, no archive.
FileSystem* GetFileSystemSingleton();

// The platform's file system, which disk devices resolve paths through; null until the platform
// sets it. Set it during start-up; it must outlive its use.
void SetPlatformFileSystem(FileSystem* file_system);
FileSystem* GetPlatformFileSystem();

// The whole file into `out` through the platform's file system (a temporary one when there is
// none); a missing file leaves `out` empty.
void ReadFileToString(const std::string& path, std::string& out);
// The whole file, 0-terminated, in a buffer from the C heap, or null; `out_length` counts the 0.
char* ReadFileForXml(const std::string& path, std::uint32_t& out_length);

} // namespace zoru
