/*
 * Opens disk streams for paths that a FileSystem resolves, reads under the device's root and
 * writes under the location passed in. The stream's status decides whether the returned handle
 * gets the stream or stays empty.
 */
#include "zoru/fileio/disk_file_device.h"

#include "zoru/fileio/disk_stream.h"
#include "zoru/fileio/file_system.h"

#include <memory>

namespace zoru {

DiskFileDevice::DiskFileDevice(const std::string& root) : mRoot(root) {}

DiskFileDevice::DiskFileDevice(int location, const std::string& relative)
    : mRoot(FileSystem::MakeFullPath(location, relative))
{
}

const FileSystem& DiskFileDevice::Resolver() const
{
    // Asked on each call, so a device made early uses the platform's root names as soon as that
    // file system is set.
    if (const FileSystem* platform = GetPlatformFileSystem()) {
        return *platform;
    }
    return mOwner != nullptr ? *mOwner : *GetFileSystemSingleton();
}

ReadStream DiskFileDevice::OpenRead(const std::string& path)
{
    int status = 0;
    auto stream = std::make_unique<platform_impl::StreamInternal>(GetFullPath(path), true, status, 0);
    // The handle names this device even after a failed open; the missing stream marks the failure.
    return status == 1 ? ReadStream(this, std::move(stream)) : ReadStream(this, nullptr);
}

WriteStream DiskFileDevice::OpenWrite(int location, const std::string& path, std::uint32_t flags)
{
    int status = 0;
    const std::string full_path = Resolver().GetFullPath(location, path);
    auto stream = std::make_unique<platform_impl::StreamInternal>(full_path, false, status, flags);
    return status == 1 ? WriteStream(this, std::move(stream)) : WriteStream(this, nullptr);
}

std::string DiskFileDevice::GetFullPath(const std::string& path)
{
    return Resolver().GetFullPath(path, mRoot);
}

bool DiskFileDevice::DoesExist(const std::string& path)
{
    return OpenRead(path).IsOpen();
}

} // namespace zoru
