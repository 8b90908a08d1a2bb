#pragma once
// Points the loggers at a fresh file for one test and reads back what was logged.

#include "utils/logger/logger.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

class LogCapture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mOld = Logger::GetFileName();
        mPath = std::filesystem::temp_directory_path() /
                ("tolvek_log_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
        std::filesystem::remove(mPath);
        Logger::SetFileName(mPath.string());
    }
    void TearDown() override
    {
        Logger::SetFileName(mOld);
        std::filesystem::remove(mPath);
    }
    // What was logged since the last call.
    std::string TakeLog()
    {
        std::ifstream in(mPath, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string all = text.str();
        const std::string fresh = all.substr(std::min(mRead, all.size()));
        mRead = all.size();
        return fresh;
    }

private:
    std::filesystem::path mPath;
    std::string mOld;
    std::size_t mRead = 0;
};
