#pragma once
// A fresh temporary folder standing in for "??SAV", with the log captured, for tests of the world's
// save files.

#include "support/log_capture.h"
#include "zoru/fileio/file_system.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

class SaveFolderTest : public LogCapture
{
protected:
    SaveFolderTest()
    {
        mFolder = std::filesystem::temp_directory_path() / ("tolvek_save_" + std::to_string(::getpid()));
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder / "world");
        // The file system takes the working directory as its base: the temporary folder stands in.
        mOldDir = std::filesystem::current_path();
        std::filesystem::current_path(mFolder);
        mFiles = std::make_unique<zoru::FileSystem>();
        mFiles->SetPathProxy("??SAV", zoru::LOCATION_WORKING_DIR, "");
        mOldPlatformFiles = zoru::GetPlatformFileSystem();
        zoru::SetPlatformFileSystem(mFiles.get());
    }
    ~SaveFolderTest() override
    {
        zoru::SetPlatformFileSystem(mOldPlatformFiles);
        mFiles.reset();
        std::filesystem::current_path(mOldDir);
        // The base is every file system's: the next test must not resolve paths in a removed folder.
        zoru::FileSystem::CaptureWorkingDirectory();
        std::filesystem::remove_all(mFolder);
    }

    // The bytes of a "??SAV/..." file, and writing them back as they are.
    std::string FileBytes(const std::string& path)
    {
        std::string bytes;
        mFiles->ReadWholeFileAsString(path, bytes);
        return bytes;
    }
    void PutFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream(mFolder / path.substr(6), std::ios::binary) << bytes;
    }

    std::filesystem::path mFolder;
    std::unique_ptr<zoru::FileSystem> mFiles;

private:
    std::filesystem::path mOldDir;
    zoru::FileSystem* mOldPlatformFiles = nullptr;
};
