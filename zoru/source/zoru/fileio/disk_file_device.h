#pragma once
// zoru::DiskFileDevice: files in a folder on disk. Reads of paths without a root are taken relative
// to the device's root folder; writes resolve their path under the location they are given. Path
// resolution goes through the platform's file system, or, before the platform sets one, through the
// file system that owns the device.

#include "zoru/fileio/ifile_device.h"

#include <string>

namespace zoru {

class FileSystem;

class DiskFileDevice final : public IFileDevice
{
public:
    // Rooted at the folder `root`.
    explicit DiskFileDevice(const std::string& root);
    // Rooted at FileSystem::MakeFullPath(location, relative).
    DiskFileDevice(int location, const std::string& relative);

    ReadStream OpenRead(const std::string& path) override;
    // Creates the file's missing folders first.
    WriteStream OpenWrite(int location, const std::string& path, std::uint32_t flags) override;
    std::string GetFullPath(const std::string& path) override;
    // True when the file opens for reading (a folder does not).
    bool DoesExist(const std::string& path) override;
    bool IsOnDisk() const override { return true; }

    const std::string& GetRoot() const { return mRoot; }

private:
    friend class FileSystem;
    const FileSystem& Resolver() const;

    std::string mRoot;
    const FileSystem* mOwner = nullptr; // resolves paths while the platform has no file system
};

} // namespace zoru
