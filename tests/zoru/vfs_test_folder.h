#pragma once
// A fresh temporary folder per test for the file-system tests: "work" becomes the current (and so
// the working) directory, "user" the user-data home, and the loggers write into the folder. The
// file system is made after the folders, so its locations point into them.

#include "utils/logger/logger.h"
#include "zoru/fileio/file_system.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

// Sets an environment variable for the life of the object, then restores it.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const char* value) : mName(name)
    {
        if (const char* old = std::getenv(name)) {
            mOld = old;
        }
        value != nullptr ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnvironment() { mOld ? ::setenv(mName, mOld->c_str(), 1) : ::unsetenv(mName); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* mName;
    std::optional<std::string> mOld;
};

class VfsTestFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        mFolder =
            std::filesystem::temp_directory_path() / (std::string("tolvek_vfs_") + test->test_suite_name() +
                                                      "_" + test->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder / "work");
        std::filesystem::create_directories(mFolder / "user");
        mFolder = std::filesystem::canonical(mFolder);
        mPreviousDirectory = std::filesystem::current_path();
        std::filesystem::current_path(mFolder / "work");
        mPreviousLog = Logger::GetFileName();
        Logger::SetFileName((mFolder / "logger.txt").string());
        mDataHome.emplace("XDG_DATA_HOME", (mFolder / "user").c_str());
        zoru::SetUserDataFolder("Varrin_Games_Tolvek");
        fs = std::make_unique<zoru::FileSystem>();
        // The program's platform made its file system before the folder changed: the test's
        // file system, which sees the folders, stands in as the platform's.
        mPreviousPlatformFileSystem = zoru::GetPlatformFileSystem();
        zoru::SetPlatformFileSystem(fs.get());
    }

    void TearDown() override
    {
        zoru::SetPlatformFileSystem(mPreviousPlatformFileSystem);
        fs.reset();
        std::error_code ignored;
        std::filesystem::current_path(mPreviousDirectory, ignored);
        zoru::FileSystem::CaptureWorkingDirectory();
        Logger::SetFileName(mPreviousLog);
        mDataHome.reset();
        std::filesystem::remove_all(mFolder, ignored);
    }

    // The working directory (location 1) and the user-data folder (location 0), with "/" at the end.
    zoru::FileSystem* mPreviousPlatformFileSystem = nullptr;

    std::string WorkDir() const { return (mFolder / "work").string() + "/"; }
    std::string UserDir() const { return (mFolder / "user" / "Varrin_Games_Tolvek").string() + "/"; }
    std::filesystem::path Folder() const { return mFolder; }

    static void WriteFile(const std::filesystem::path& path, const std::string& bytes)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    static std::string ReadFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The names in a folder, sorted.
    static std::vector<std::string> NamesIn(const std::filesystem::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::unique_ptr<zoru::FileSystem> fs;

private:
    std::filesystem::path mFolder;
    std::filesystem::path mPreviousDirectory;
    std::string mPreviousLog;
    std::optional<ScopedEnvironment> mDataHome;
};
