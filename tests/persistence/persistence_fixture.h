#pragma once
// A fresh working folder for each test, with a file system whose save roots ("??SAV", "??STA",
// "??USR") lie below it, routed to the XML layer and standing in as the platform's; the log captured;
// and the tunables put back to the values they had before the test.

#include "persistence/magic_numbers.h"
#include "reflection/xml_member.h"
#include "support/log_capture.h"
#include "zoru/fileio/file_system.h"
#include "zoru/fileio/xml_file_io_vfs.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

class PersistenceFixture : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        mRoot = std::filesystem::temp_directory_path() / ("persistence_tests_" + std::to_string(::getpid()));
        std::filesystem::remove_all(mRoot);
        std::filesystem::create_directories(mRoot);
        mPrevious = std::filesystem::current_path();
        std::filesystem::current_path(mRoot);
        zoru::FileSystem::CaptureWorkingDirectory();
        mFiles = std::make_unique<zoru::FileSystem>();
        mFiles->SetPathProxy("??SAV", zoru::LOCATION_WORKING_DIR, "save00");
        mFiles->SetPathProxy("??STA", zoru::LOCATION_WORKING_DIR, "save_stats");
        mFiles->SetPathProxy("??USR", zoru::LOCATION_WORKING_DIR, "save_shared");
        mPreviousFiles = zoru::GetPlatformFileSystem();
        zoru::SetPlatformFileSystem(mFiles.get());
        zoru::InstallXmlFileIO(*mFiles);
        mTunables = XmlCreateNode(GetMagicNumbersImpl(), "MagicNumbers");
    }
    void TearDown() override
    {
        ReadXmlNodeInto(mTunables, GetMagicNumbersImpl());
        kuvo::CXmlNode::FreeNode(mTunables);
        zoru::UninstallXmlFileIO();
        zoru::SetPlatformFileSystem(mPreviousFiles);
        mFiles.reset();
        std::filesystem::current_path(mPrevious);
        zoru::FileSystem::CaptureWorkingDirectory();
        std::filesystem::remove_all(mRoot);
        LogCapture::TearDown();
    }

    // Paths below the working folder; the roots map "??SAV" to "save00", "??STA" to "save_stats" and
    // "??USR" to "save_shared".
    std::filesystem::path Path(const std::string& relative) const { return mRoot / relative; }
    void WriteFile(const std::string& relative, const std::string& text) const
    {
        const std::filesystem::path full = Path(relative);
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << text;
    }
    std::string ReadFile(const std::string& relative) const
    {
        std::ifstream in(Path(relative), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(Path(relative)); }
    // A file of the repository (the shipped data and config.xml).
    static std::filesystem::path RepositoryFile(const std::string& relative)
    {
        return std::filesystem::path(TOLVEK_TEST_DATA).parent_path().parent_path().parent_path() / relative;
    }

    std::filesystem::path mRoot;
    std::filesystem::path mPrevious;
    std::unique_ptr<zoru::FileSystem> mFiles;
    zoru::FileSystem* mPreviousFiles = nullptr;
    kuvo::CXmlNode* mTunables = nullptr;
};
