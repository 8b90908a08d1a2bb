#pragma once
// A source of files the file system asks in turn: a folder on disk, or a packed archive.
//
// Paths are narrow, written with "/", and may start with a path root such as "??SAV". Full paths
// on this platform are narrow too, with "/" separators.

#include "zoru/fileio/file_stream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zoru {

// Locations choose a base folder: 0 the user-data folder, any other value the working directory.
constexpr int LOCATION_USER_DATA = 0;
constexpr int LOCATION_WORKING_DIR = 1;

// Bits of the flags given to FileSystem::Write and IFileDevice::OpenWrite. Callers pass 1 or 5
// (raw file), 9 (text file), 2 (raw append) and 10 (text append).
namespace write_flags {
constexpr std::uint32_t WRITE = 1;  // set by most callers; not tested
constexpr std::uint32_t APPEND = 2; // append to an existing file instead of replacing it
constexpr std::uint32_t RAW = 4;    // raw bytes, the default; not tested
constexpr std::uint32_t TEXT = 8;   // text mode: line ends are written as "\n"
} // namespace write_flags

class IFileDevice
{
public:
    virtual ~IFileDevice() = default;

    // A handle that holds this device, and a stream when the file opened.
    virtual ReadStream OpenRead(const std::string& path) = 0;
    virtual WriteStream OpenWrite(int location, const std::string& path, std::uint32_t flags) = 0;
    // The full path of a file; "" when the device has no such notion.
    virtual std::string GetFullPath(const std::string& path) = 0;
    // Appends the files of a folder to `out_files`; only for devices that answer HandlesListing.
    virtual void ListFiles(int location, const std::string& path, std::vector<std::string>& out_files);
    virtual bool DoesExist(const std::string& path) = 0;
    // The change stamp hot reloading compares; "" when unknown.
    virtual std::string GetFileTimeStamp(const std::string& path);
    virtual bool IsPacked() const { return false; }
    virtual bool IsOnDisk() const { return false; }
    // True when this device, not the disk, lists the folder.
    virtual bool HandlesListing(int location, const std::string& path) const;
};

} // namespace zoru
