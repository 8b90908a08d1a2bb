#pragma once
// Runs a test from the repository's root, so that the data set's own names ("data/biome/...") resolve
// for plain file reads and for the virtual file system (which gets a read device rooted there in
// front of its own: the platform's when there is one, as image and XML reads use it). Both are restored
// afterwards, the file systems' working directory too; nothing is created in shared folders.

#include "zoru/fileio/disk_file_device.h"
#include "zoru/fileio/file_system.h"
#include "zoru/image_file.h"

#include <filesystem>
#include <memory>
#include <vector>

class DataSetRoot
{
public:
    DataSetRoot()
        : mOldDir(std::filesystem::current_path()),
          mDevice(std::make_unique<zoru::DiskFileDevice>(
              std::filesystem::path(TOLVEK_DATA_DIR).parent_path().string()))
    {
        std::filesystem::current_path(std::filesystem::path(TOLVEK_DATA_DIR).parent_path());
        zoru::FileSystem* files = zoru::GetImageFileSystem();
        mOldDevices = files->GetDevices();
        std::vector<zoru::IFileDevice*> devices{mDevice.get()};
        devices.insert(devices.end(), mOldDevices.begin(), mOldDevices.end());
        files->SetDevices(devices);
    }
    ~DataSetRoot()
    {
        zoru::GetImageFileSystem()->SetDevices(mOldDevices);
        std::filesystem::current_path(mOldDir);
        // A file system made meanwhile took the repository's root as the working directory of every
        // file system (the base is one for the process): give them back the folder the test is in.
        zoru::FileSystem::CaptureWorkingDirectory();
    }
    DataSetRoot(const DataSetRoot&) = delete;
    DataSetRoot& operator=(const DataSetRoot&) = delete;

    // Where a test may write files that the file system reads back (the folder it started in).
    const std::filesystem::path& GetScratchFolder() const { return mOldDir; }

private:
    std::filesystem::path mOldDir;
    std::unique_ptr<zoru::DiskFileDevice> mDevice;
    std::vector<zoru::IFileDevice*> mOldDevices;
};
