#include "zoru/fileio/file_system.h"

#include "utils/kuvo_assert.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/disk_file_device.h"
#include "zoru/fileio/disk_file_functions.h"
#include "zoru/fileio/path_functions.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <unistd.h>

namespace zoru {

namespace {

// [SECTION] Process-wide base folders

// The folders are set at start-up and read from any thread. Function-local statics, so that a
// platform made by another file's static initialiser finds them constructed.
struct BaseFolders
{
    // Guards both strings; they are copied out under it and not handed out by reference.
    std::mutex mutex;
    std::string user_data;
    std::string working_directory;
};

BaseFolders& Bases()
{
    static BaseFolders folders;
    return folders;
}
// Held without ownership; the destructor of the file system it points to clears it.
std::atomic<FileSystem*> sPlatformFileSystem{nullptr};

// Location 1 is the directory the program started in, even if the current directory changes later.
const bool sWorkingDirectoryCaptured = [] {
    FileSystem::CaptureWorkingDirectory();
    return true;
}();

bool IsRootName(const std::string& path)
{
    return path.size() > 5 && path[0] == '?' && path[1] == '?';
}

// `base` and `relative` with exactly one "/" between them. Separators written as "\\" become "/",
// the separator of this platform. Nothing is ever cut off.
std::string JoinBase(const std::string& base, std::string relative)
{
    ToForwardSlashes(relative);
    // Leading separators go, so "/base" and "\\a\\b" give "/base/a/b" instead of a doubled slash.
    const std::size_t start = relative.find_first_not_of('/');
    relative = start == std::string::npos ? "" : relative.substr(start);
    if (base.empty() || relative.empty()) {
        // With one side empty the other is returned without an added separator, so an empty base
        // leaves a relative path.
        return base.empty() ? relative : base;
    }
    return base.back() == '/' ? base + relative : base + "/" + relative;
}

// False when `relative` is absolute, when its ".." climbs above the folder it is relative to, or when
// it holds a 0 byte: the system sees the path only up to that byte ("..\0x" is "..").
bool StaysInside(const std::string& relative, bool may_start_with_separator)
{
    if (relative.find('\0') != std::string::npos) {
        return false;
    }
    if (!relative.empty() && IsSeparator(relative[0]) && !may_start_with_separator) {
        return false;
    }
    if (relative.size() >= 2 && relative[1] == ':' && std::isalpha(static_cast<unsigned char>(relative[0]))) {
        return false; // a drive path
    }
    // Counts folders below the start: "a/../b" goes 1, 0, 1 and passes, while "a/../../b" goes 1,
    // 0, -1 and is refused, even though later parts might climb back in.
    int depth = 0;
    std::size_t start = 0;
    // The bound includes the size, so an empty path or a trailing separator yields one last empty
    // part, which changes nothing; the next start is then past the end.
    while (start <= relative.size()) {
        std::size_t end = start;
        while (end < relative.size() && !IsSeparator(relative[end])) {
            ++end;
        }
        const std::string_view part(relative.data() + start, end - start);
        if (part == "..") {
            if (--depth < 0) {
                return false;
            }
        } else if (!part.empty() && part != ".") {
            // Empty parts and "." stay in the same folder and are not counted; otherwise
            // "a/./../.." would seem to stay inside.
            ++depth;
        }
        start = end + 1;
    }
    return true;
}

// The path as the log shows it: a 0 byte as "\0", so that the line stays text.
std::string PrintablePath(const std::string& path)
{
    std::string text;
    for (const char c : path) {
        text += c == '\0' ? std::string("\\0") : std::string(1, c);
    }
    return text;
}

void ReportLeavingPath(const std::string& path)
{
    logger_error << "Error! Path leaves its root: " << PrintablePath(path) << "\n";
}

void ReportMissingProxy(int line)
{
    // Reported like a failed invariant, but resolution goes on with the path as it stands.
    std::printf("Assert failed: (%s) in %s at line %d\n", "false && \"Path proxy not found\"", __FILE__,
                line);
    // Pushed out at once, so the message is not lost in the buffer if the program stops soon
    // after.
    std::fflush(stdout);
}

// [SECTION] Per-thread read cache

struct ReadCache
{
    // Part of the key: two file systems may resolve the same path to different files.
    const FileSystem* owner = nullptr;
    std::string name;
    ReadStream stream;
};

// One per thread, so threads reading the same path do not move each other's position.
thread_local ReadCache tReadCache;

ReadStream& OpenCached(FileSystem& file_system, const std::string& path)
{
    // The path is compared as written, so two spellings of one file count as different. A file
    // that did not open is remembered as well, as an empty stream, until the cache is reset or
    // another key is asked for.
    if (tReadCache.owner != &file_system || tReadCache.name != path) {
        tReadCache.stream.Close();
        tReadCache.owner = &file_system;
        tReadCache.name = path;
        tReadCache.stream = file_system.Read(path);
    }
    return tReadCache.stream;
}

void ResetCache()
{
    tReadCache.stream.Close();
    tReadCache.owner = nullptr;
    tReadCache.name.clear();
}

} // namespace

// [SECTION] Construction

FileSystem::FileSystem()
{
    // Must come before the devices are made, since their constructors compute their roots from
    // this folder.
    CaptureWorkingDirectory();
    mWriteDevice = std::make_unique<DiskFileDevice>(LOCATION_WORKING_DIR, "");
    mReadDevice = std::make_unique<DiskFileDevice>(LOCATION_WORKING_DIR, "");
    // Lets the devices resolve paths with this object's root names while no platform file system
    // is set.
    mWriteDevice->mOwner = this;
    mReadDevice->mOwner = this;
    // Reads search this list, and the write device is not in it.
    mDevices.push_back(mReadDevice.get());
}

FileSystem::~FileSystem()
{
    // The cached stream points to a device that may die with this object, and a later file system
    // at the same address would match the key.
    if (tReadCache.owner == this) {
        ResetCache();
    }
    FileSystem* self = this;
    // Clears the platform pointer if it still names this object; destroying a temporary file
    // system leaves the platform's in place.
    sPlatformFileSystem.compare_exchange_strong(self, nullptr);
}

// [SECTION] Devices and roots

std::vector<IFileDevice*> FileSystem::GetDevices() const
{
    return mDevices;
}

void FileSystem::SetDevices(std::vector<IFileDevice*> devices)
{
    // Replaces the whole list, including the default read device. The order is the search order,
    // and the list does not own the devices, so they must outlive their use here.
    mDevices = std::move(devices);
}

void FileSystem::SetPathProxy(const std::string& name, int location, const std::string& folder)
{
    // ResolveRooted compares exactly the first 5 characters, so a name of another length would not
    // match correctly.
    KUVO_ASSERT(name.size() == 5);
    KUVO_ASSERT(name[0] == '?');
    KUVO_ASSERT(name[1] == '?');
    std::lock_guard lock(mProxyMutex);
    for (PathProxy& proxy : mProxies) {
        // A known name is redefined in place, which keeps names unique and lets the lookup stop at
        // the first match.
        if (proxy.name == name) {
            proxy.location = location;
            proxy.folder = folder;
            return;
        }
    }
    mProxies.push_back({name, location, folder});
}

void FileSystem::RemovePathProxy(const std::string& name)
{
    std::lock_guard lock(mProxyMutex);
    const auto found = std::find_if(mProxies.begin(), mProxies.end(),
                                    [&name](const PathProxy& proxy) { return proxy.name == name; });
    // Removing an unknown name does nothing.
    if (found != mProxies.end()) {
        mProxies.erase(found);
    }
}

// [SECTION] Paths

std::string FileSystem::ResolveRooted(const std::string& path, int location, const std::string* root) const
{
    if (path.empty()) {
        return "";
    }
    // Tried before the plain checks, because a root name replaces the location or device root that
    // the caller passed.
    if (IsRootName(path)) {
        std::unique_lock lock(mProxyMutex);
        for (const PathProxy& proxy : mProxies) {
            if (path.compare(0, 5, proxy.name) == 0) {
                // Copy the entry before unlocking: another thread may grow the table.
                const int location_of_root = proxy.location;
                const std::string relative = proxy.folder + path.substr(5);
                const std::string rest = path.substr(5);
                // Released before MakeFullPath takes the base folders' mutex, so the two locks are
                // not held together.
                lock.unlock();
                if (!StaysInside(rest, true)) {
                    ReportLeavingPath(path);
                    return "";
                }
                return MakeFullPath(location_of_root, relative);
            }
        }
        lock.unlock();
        // The path then goes through the ordinary check below and is treated as relative, question
        // marks included.
        ReportMissingProxy(__LINE__);
    }
    if (!StaysInside(path, false)) {
        ReportLeavingPath(path);
        return "";
    }
    // Device reads pass a root folder and everything else passes a location; the location is
    // ignored when a root is given.
    return root != nullptr ? JoinBase(*root, path) : MakeFullPath(location, path);
}

std::string FileSystem::GetFullPath(int location, const std::string& path) const
{
    return ResolveRooted(path, location, nullptr);
}

std::string FileSystem::GetFullPath(const std::string& path, const std::string& root) const
{
    return ResolveRooted(path, LOCATION_WORKING_DIR, &root);
}

std::string FileSystem::GetLocationBase(int location)
{
    std::lock_guard lock(Bases().mutex);
    // Values other than LOCATION_USER_DATA mean the working directory. The result is a copy made
    // while the lock is held.
    return location == LOCATION_USER_DATA ? Bases().user_data : Bases().working_directory;
}

std::string FileSystem::MakeFullPath(int location, const std::string& relative)
{
    return JoinBase(GetLocationBase(location), relative);
}

void FileSystem::CaptureWorkingDirectory()
{
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    std::lock_guard lock(Bases().mutex);
    // On an error the base becomes empty, and JoinBase then leaves paths relative to the current
    // directory.
    Bases().working_directory = error ? "" : current.generic_string();
}

void SetUserDataFolder(const std::string& name)
{
    std::string base;
    const char* data_home = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A relative XDG_DATA_HOME is ignored and HOME is used instead.
    if (data_home != nullptr && data_home[0] == '/') {
        base = data_home;
    } else if (home != nullptr && home[0] != '\0') {
        base = JoinBase(home, ".local/share");
    }
    std::lock_guard lock(Bases().mutex);
    // HOME "/home/u" and name "game" give "/home/u/.local/share/game/". With neither variable
    // usable the folder is empty.
    Bases().user_data = base.empty() ? "" : JoinBase(base, name) + "/";
}

// [SECTION] Devices at work

ReadStream FileSystem::Read(const std::string& path)
{
    for (IFileDevice* device : mDevices) {
        ReadStream stream = device->OpenRead(path);
        // The first device that opens the file wins, so earlier devices hide files of the same
        // name in later ones.
        if (stream.IsOpen()) {
            return stream;
        }
    }
    return {};
}

std::vector<ReadStream> FileSystem::ReadAll(const std::string& path)
{
    std::vector<ReadStream> streams;
    for (IFileDevice* device : mDevices) {
        ReadStream stream = device->OpenRead(path);
        if (stream.IsOpen()) {
            streams.push_back(std::move(stream));
        }
    }
    return streams;
}

WriteStream FileSystem::Write(const std::string& path, std::uint32_t flags, int location)
{
    return mWriteDevice->OpenWrite(location, path, flags);
}

bool FileSystem::DoesExist(const std::string& path)
{
    return std::any_of(mDevices.begin(), mDevices.end(),
                       [&path](IFileDevice* device) { return device->DoesExist(path); });
}

std::vector<std::string> FileSystem::GetFiles(int location, const std::string& path)
{
    std::vector<std::string> files;
    for (IFileDevice* device : mDevices) {
        // The first device that takes the listing answers alone; results of several devices are
        // not merged. The disk folder is read when none takes it.
        if (device->HandlesListing(location, path)) {
            device->ListFiles(location, path, files);
            return files;
        }
    }
    ListDiskFolder(GetFullPath(location, path), path, files, false);
    return files;
}

std::vector<std::string> FileSystem::GetDirectories(int location, const std::string& path)
{
    std::vector<std::string> folders;
    // Goes straight to the disk, without asking the devices; the last argument selects folders
    // instead of files.
    ListDiskFolder(GetFullPath(location, path), path, folders, true);
    return folders;
}

std::string FileSystem::GetFileTimeStamp(const std::string& path)
{
    for (IFileDevice* device : mDevices) {
        // A packed device ends the search with its own answer, whether or not it has the file, so
        // disk devices after it are not asked.
        if (device->IsPacked()) {
            return device->GetFileTimeStamp(path);
        }
        if (device->IsOnDisk() && device->OpenRead(path).IsOpen()) {
            return FileTimeStampText(device->GetFullPath(path));
        }
    }
    return "";
}

std::string FileSystem::FindFirstExisting(const std::string& path)
{
    for (IFileDevice* device : mDevices) {
        if (device->DoesExist(path)) {
            // Despite the method's name, the result is the time stamp of the file found and not
            // its path. Unlike in GetFileTimeStamp, a packed device without the file is passed
            // over.
            return device->IsOnDisk() ? FileTimeStampText(device->GetFullPath(path))
                                      : device->GetFileTimeStamp(path);
        }
    }
    return "";
}

// [SECTION] Whole files

int FileSystem::ReadWholeFile(const std::string& path, char*& out_buffer, std::uint32_t& out_length)
{
    const int result = OpenCached(*this, path).ReadWhole(out_buffer, out_length, false);
    // The stream now stands at its end; dropping it makes a following ReadLine on this path start
    // from the first line.
    ResetCache();
    return result;
}

int FileSystem::ReadWholeFileTerminated(const std::string& path, char*& out_buffer, std::uint32_t& out_length)
{
    const int result = OpenCached(*this, path).ReadWhole(out_buffer, out_length, true);
    ResetCache();
    return result;
}

int FileSystem::ReadWholeFileAsString(const std::string& path, std::string& out)
{
    // Drops a stream left open by ReadLine, so the file is opened again and its present length is
    // used.
    ResetCache();
    const int result = OpenCached(*this, path).ReadWholeToString(out);
    ResetCache();
    return result;
}

int FileSystem::ReadLine(const std::string& path, std::string& line)
{
    // The stream stays open between calls, so calls with the same path walk through the file.
    // Reading another path on this thread in between makes the next call start over.
    return OpenCached(*this, path).ReadLine(line);
}

int FileSystem::ReadLine(const std::string& path, char* buffer, std::uint32_t size)
{
    return OpenCached(*this, path).ReadLine(buffer, size);
}

int FileSystem::Read(const std::string& path, void* buffer, std::uint32_t size, std::uint32_t& out_read)
{
    // Uses the same cached stream as ReadLine, so each call continues after the previous one.
    return OpenCached(*this, path).Read(buffer, size, out_read);
}

std::vector<std::string> FileSystem::ReadTextFileLines(const std::string& path)
{
    std::vector<std::string> lines;
    ReadTextFileLines(path, lines);
    return lines;
}

void FileSystem::ReadTextFileLines(const std::string& path, std::vector<std::string>& lines)
{
    // Starts from the first line even if ReadLine was part way through this file.
    ResetCache();
    ReadStream& stream = OpenCached(*this, path);
    std::string line;
    // Lines are added after those already in the vector: "a\nb\n" from the disk adds "a", "b" and
    // "", and a file that does not open adds none.
    while (stream.ReadLine(line) == 1) {
        lines.push_back(line);
    }
    ResetCache();
}

int FileSystem::WriteWholeFile(const std::string& path, const void* data, std::uint32_t size,
                               std::uint32_t flags, int location)
{
    WriteStream stream = Write(path, flags, location);
    if (!stream.IsOpen()) {
        return 0;
    }
    const int written = stream.Write(data, size);
    // Closed even after a failed write, and its result counts, because an accepted write may still
    // be in the stream's buffer.
    const bool closed = stream.Close();
    return written == 1 && closed ? 1 : 0;
}

int FileSystem::WriteWholeTextFile(const std::string& path, const std::string& text, std::uint32_t flags,
                                   int location)
{
    // The text is written as it stands; in the disk stream the flag affects WriteLineEnd, not line
    // ends already in the data.
    return WriteWholeFile(path, text.data(), static_cast<std::uint32_t>(text.size()),
                          flags | write_flags::TEXT, location);
}

void FileSystem::DeleteFile(const std::string& path, int location)
{
    // A refused path comes back empty, so unlink fails and the refusal ends in the log without
    // touching a file.
    const std::string full_path = GetFullPath(location, path);
    if (::unlink(full_path.c_str()) != 0) {
        const int code = errno;
        logger_error << "DeleteFileImp(" << full_path << ") file failed - error code: " << code << "\n";
    }
}

bool FileSystem::RenameFile(const std::string& from, const std::string& to, int location)
{
    // The qualifier selects the free function; the plain name would find this method.
    return zoru::RenameFile(GetFullPath(location, from), GetFullPath(location, to));
}

// [SECTION] Shared file systems

FileSystem* GetFileSystemSingleton()
{
    static FileSystem* const sSingleton = new FileSystem(); // never destroyed: loaders may run at exit
    return sSingleton;
}

void SetPlatformFileSystem(FileSystem* file_system)
{
    // Stores the pointer without taking ownership; null returns callers to their fallbacks.
    sPlatformFileSystem.store(file_system);
}

FileSystem* GetPlatformFileSystem()
{
    return sPlatformFileSystem.load();
}

namespace {

// Runs `read` on the platform's file system, or on a file system made for this one call.
template <typename TRead> auto WithPlatformFileSystem(TRead read)
{
    if (FileSystem* platform = GetPlatformFileSystem()) {
        return read(*platform);
    }
    FileSystem temporary;
    // The temporary dies right after the call, so the result must not refer to it; both uses below
    // return plain values.
    return read(temporary);
}

} // namespace

void ReadFileToString(const std::string& path, std::string& out)
{
    // A file that does not open leaves the string untouched further down, so clearing it here is
    // what makes a missing file read as "".
    out.clear();
    WithPlatformFileSystem(
        [&](FileSystem& file_system) { return file_system.ReadWholeFileAsString(path, out); });
}

char* ReadFileForXml(const std::string& path, std::uint32_t& out_length)
{
    return WithPlatformFileSystem([&](FileSystem& file_system) {
        char* buffer = nullptr;
        // The caller frees the buffer with std::free. Its length includes the 0 byte, so an empty
        // file gives length 1 and a non-null buffer, while null means that the file was not read.
        return file_system.ReadWholeFileTerminated(path, buffer, out_length) == 1 ? buffer : nullptr;
    });
}

} // namespace zoru
