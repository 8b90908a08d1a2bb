#pragma once
// A fresh entity manager in the tests' working folder, emptied before each test, with the log captured.
// One folder serves the whole run: the process-wide file system keeps the working folder it first saw.

#include "entity_fixture.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/file_system.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

class EntityFileFixture : public EntityFixture
{
protected:
    void SetUp() override
    {
        mRoot = std::filesystem::temp_directory_path() / ("entity_file_tests_" + std::to_string(::getpid()));
        std::filesystem::remove_all(mRoot);
        std::filesystem::create_directories(mRoot / "work");
        mPrevious = std::filesystem::current_path();
        std::filesystem::current_path(mRoot / "work");
        zoru::FileSystem::CaptureWorkingDirectory();
        // A platform made before the folder changed keeps its old working folder: a file system made
        // now stands in as the platform's for the test.
        mFileSystem = std::make_unique<zoru::FileSystem>();
        mPreviousFileSystem = zoru::GetPlatformFileSystem();
        zoru::SetPlatformFileSystem(mFileSystem.get());
        mOldLog = Logger::GetFileName();
        Logger::SetFileName((mRoot / "log.txt").string());
    }
    void TearDown() override
    {
        Logger::SetFileName(mOldLog);
        zoru::SetPlatformFileSystem(mPreviousFileSystem);
        mFileSystem.reset();
        std::filesystem::current_path(mPrevious);
        zoru::FileSystem::CaptureWorkingDirectory();
        std::filesystem::remove_all(mRoot);
    }

    // Writes text to path, relative to the working folder. File names differ per test because the
    // template cache lives for the whole run.
    void WriteFile(const std::string& path, const std::string& text)
    {
        const std::filesystem::path full = mRoot / "work" / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << text;
    }

    std::string TakeLog()
    {
        std::ifstream in(mRoot / "log.txt", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string all = text.str();
        const std::string fresh = all.substr(std::min(mRead, all.size()));
        mRead = all.size();
        return fresh;
    }

    std::filesystem::path mRoot;

private:
    std::unique_ptr<zoru::FileSystem> mFileSystem;
    zoru::FileSystem* mPreviousFileSystem = nullptr;
    std::filesystem::path mPrevious;
    std::string mOldLog;
    std::size_t mRead = 0;
};
