#pragma once
// A fresh temporary working directory for the archive, hot-reload and image-cache tests: created and
// entered on construction, left and removed on destruction. A zoru::FileSystem made while it is
// entered takes it as location 1.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>

class PakTestFolder
{
public:
    PakTestFolder()
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string name = std::string("tolvek_pak_") + test->test_suite_name() + "_" + test->name() +
                                 "_" + std::to_string(::getpid());
        mFolder = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
        mPrevious = std::filesystem::current_path();
        std::filesystem::current_path(mFolder);
    }

    ~PakTestFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(mPrevious, ignored);
        std::filesystem::remove_all(mFolder, ignored);
    }

    PakTestFolder(const PakTestFolder&) = delete;
    PakTestFolder& operator=(const PakTestFolder&) = delete;

    std::filesystem::path Path(const std::string& relative) const { return mFolder / relative; }

    void Write(const std::string& relative, const std::string& bytes) const
    {
        const std::filesystem::path path = Path(relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    std::string Read(const std::string& relative) const
    {
        std::ifstream in(Path(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Moves the file's last-write time by `seconds`, so that its one-second stamp surely changes
    // without waiting for the clock.
    void ShiftWriteTime(const std::string& relative, int seconds) const
    {
        const std::filesystem::path path = Path(relative);
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) +
                                                   std::chrono::seconds(seconds));
    }

private:
    std::filesystem::path mFolder;
    std::filesystem::path mPrevious;
};
