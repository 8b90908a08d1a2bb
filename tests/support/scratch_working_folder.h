#pragma once
// A fresh working folder for one test: made empty under the temporary folder, made the working folder,
// with a file system of its own standing in as the platform's. Everything is put back, and the folder
// removed, when it goes. The game's path roots lie in it, as in a game keeping its user data in the
// working directory.
#include "support/game_path_roots.h"
#include "zoru/fileio/file_system.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

class ScratchWorkingFolder
{
public:
    explicit ScratchWorkingFolder(const std::string& name)
        : mRoot(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(mRoot);
        std::filesystem::create_directories(mRoot);
        mPrevious = std::filesystem::current_path();
        std::filesystem::current_path(mRoot);
        zoru::FileSystem::CaptureWorkingDirectory();
        mFiles = std::make_unique<zoru::FileSystem>();
        SetGamePathRoots(*mFiles, zoru::LOCATION_WORKING_DIR);
        mPreviousFiles = zoru::GetPlatformFileSystem();
        zoru::SetPlatformFileSystem(mFiles.get());
    }
    ~ScratchWorkingFolder()
    {
        zoru::SetPlatformFileSystem(mPreviousFiles);
        mFiles.reset();
        std::filesystem::current_path(mPrevious);
        zoru::FileSystem::CaptureWorkingDirectory();
        std::filesystem::remove_all(mRoot);
    }
    ScratchWorkingFolder(const ScratchWorkingFolder&) = delete;
    ScratchWorkingFolder& operator=(const ScratchWorkingFolder&) = delete;

    const std::filesystem::path& Root() const { return mRoot; }
    zoru::FileSystem& Files() { return *mFiles; }

private:
    std::filesystem::path mRoot;
    std::filesystem::path mPrevious;
    std::unique_ptr<zoru::FileSystem> mFiles;
    zoru::FileSystem* mPreviousFiles = nullptr;
};
