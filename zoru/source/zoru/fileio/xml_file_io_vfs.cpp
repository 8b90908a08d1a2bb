#include "zoru/fileio/xml_file_io_vfs.h"

#include "zoru/fileio/file_system.h"

#include <memory>
#include <mutex>
#include <vector>

namespace zoru {

std::optional<std::string> XmlFileSystemIO::ReadWholeFile(const std::string& path)
{
    std::string bytes;
    if (mFileSystem.ReadWholeFileAsString(path, bytes) != 1) {
        return std::nullopt;
    }
    return bytes;
}

bool XmlFileSystemIO::WriteWholeFile(const std::string& path, const std::string& bytes)
{
    // The bytes are final (line ends chosen, maybe enciphered): written as they stand.
    return mFileSystem.WriteWholeFile(path, bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                                      write_flags::WRITE, LOCATION_WORKING_DIR) == 1;
}

namespace {

// Every hook ever installed stays alive: a reader on another thread, or a saver running at exit,
// may still hold one. There are only ever a few.
std::vector<std::unique_ptr<XmlFileSystemIO>>& InstalledHooks()
{
    static auto* hooks = new std::vector<std::unique_ptr<XmlFileSystemIO>>();
    return *hooks;
}

std::mutex sInstallMutex;

} // namespace

void InstallXmlFileIO(FileSystem& file_system)
{
    std::lock_guard lock(sInstallMutex);
    InstalledHooks().push_back(std::make_unique<XmlFileSystemIO>(file_system));
    kuvo::SetXmlFileIO(InstalledHooks().back().get());
}

void UninstallXmlFileIO()
{
    kuvo::SetXmlFileIO(nullptr);
}

} // namespace zoru
