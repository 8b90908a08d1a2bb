#pragma once
// Routes the XML layer's file reads and writes through a zoru::FileSystem, so XML files are found
// through its devices (the archive first) and its path roots.

#include "utils/xml/xml_file_io.h"

namespace zoru {

class FileSystem;

class XmlFileSystemIO final : public kuvo::IXmlFileIO
{
public:
    explicit XmlFileSystemIO(FileSystem& file_system) : mFileSystem(file_system) {}

    std::optional<std::string> ReadWholeFile(const std::string& path) override;
    // A raw file in the working directory unless the path names a root; the previous file survives a failure.
    bool WriteWholeFile(const std::string& path, const std::string& bytes) override;

private:
    FileSystem& mFileSystem;
};

// Makes the XML layer use `file_system` from now on. The file system must outlive its use;
// UninstallXmlFileIO restores plain disk files.
void InstallXmlFileIO(FileSystem& file_system);
void UninstallXmlFileIO();

} // namespace zoru
