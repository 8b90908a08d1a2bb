#pragma once
// A fresh working folder for each test, with a file system whose save roots ("??SAV", "??STA",
// "??USR") lie below it, routed to the XML layer and standing in as the platform's; the log captured;
// and the tunables put back to the values they had before the test.

#include "persistence/magic_numbers.h"
#include "reflection/xml_member.h"
#include "support/log_capture.h"
#include "support/scratch_working_folder.h"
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
        mFolder = std::make_unique<ScratchWorkingFolder>("persistence_tests");
        mRoot = mFolder->Root();
        mFolder->Files().SetPathProxy("??SAV", zoru::LOCATION_WORKING_DIR, "save00");
        mFolder->Files().SetPathProxy("??STA", zoru::LOCATION_WORKING_DIR, "save_stats");
        mFolder->Files().SetPathProxy("??USR", zoru::LOCATION_WORKING_DIR, "save_shared");
        zoru::InstallXmlFileIO(mFolder->Files());
        mTunables = XmlCreateNode(GetMagicNumbersImpl(), "MagicNumbers");
    }
    void TearDown() override
    {
        ReadXmlNodeInto(mTunables, GetMagicNumbersImpl());
        kuvo::CXmlNode::FreeNode(mTunables);
        zoru::UninstallXmlFileIO();
        mFolder.reset();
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

    std::unique_ptr<ScratchWorkingFolder> mFolder;
    std::filesystem::path mRoot;
    kuvo::CXmlNode* mTunables = nullptr;
};
