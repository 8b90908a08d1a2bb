#pragma once
// SelkorPakFileDevice: a read-only file device over the packed data archive "data/data.wak".
//
// The whole archive is read into memory once (CPU memory, freed with the device); its header and table
// are deciphered and checked at once. An archive with a check value is deciphered whole at once and
// refused when its bytes do not match; in an older one each entry is deciphered in place the first
// time it is looked up. Installed at the front of the file system's device list, it shadows files on disk,
// lists the working directory's folders on its own, and stamps every path "?", so nothing is hot-reloaded.
//
// Lookups may run on any thread: the first deciphering of an entry is serialised by the device's own
// mutex. Streams opened from the device read its memory and must not outlive it.

#include "zoru/fileio/archive_cipher.h"
#include "zoru/fileio/archive_table.h"
#include "zoru/fileio/ifile_device.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zoru {

class FileSystem;

constexpr const char* ARCHIVE_FILE_NAME = "data/data.wak";
// The folder the archive is packed from: it holds nothing outside it.
constexpr const char* ARCHIVE_PACKED_FOLDER = "data";

class SelkorPakFileDevice final : public IFileDevice
{
public:
    // Reads the archive at `path` through the file system. A missing, unreadable or damaged archive
    // is logged and leaves a device that holds no entries (IsOpen false).
    SelkorPakFileDevice(FileSystem& file_system, const std::string& path,
                        const ArchiveCipherSettings& cipher_settings = {});
    ~SelkorPakFileDevice() override;
    SelkorPakFileDevice(const SelkorPakFileDevice&) = delete;
    SelkorPakFileDevice& operator=(const SelkorPakFileDevice&) = delete;

    // True when the archive was read and its table is sound.
    bool IsOpen() const { return mIsOpen; }

    // A memory stream over the entry's deciphered bytes; a handle without a stream when the path is
    // not in the archive. Paths are lower-cased and otherwise taken as they stand.
    ReadStream OpenRead(const std::string& path) override;
    // Always an empty handle: the archive is read-only.
    WriteStream OpenWrite(int location, const std::string& path, std::uint32_t flags) override;
    // Logs "PAK - GetFullPath <path>" and returns "": entries have no place on disk.
    std::string GetFullPath(const std::string& path) override;
    // Appends the entries directly inside the folder `path` (which ends with '/'); `location` is unused.
    void ListFiles(int location, const std::string& path, std::vector<std::string>& out_files) override;
    // True when the entry exists; deciphers it if that has not happened yet.
    bool DoesExist(const std::string& path) override;
    // "?" for every path.
    std::string GetFileTimeStamp(const std::string& path) override;
    bool IsPacked() const override { return true; }
    // Location 1 paths inside the packed folder (any case): a folder outside it, such as the test saves
    // beside data/, is never in the archive and is listed from the disk.
    bool HandlesListing(int location, const std::string& path) const override;

private:
    struct Found
    {
        const char* data = nullptr;
        std::uint32_t length = 0;
    };

    bool Open(FileSystem& file_system, const std::string& path);
    bool CheckWholeArchive(const std::string& path, const ArchiveHeader& header);
    // The entry's deciphered bytes, or a null pointer when the path is not in the archive.
    Found Lookup(const std::string& path);

    struct FreeBuffer
    {
        void operator()(char* buffer) const { std::free(buffer); }
    };

    std::unique_ptr<char, FreeBuffer> mBytes; // the whole archive, from the C heap
    std::uint32_t mLength = 0;
    ArchiveTable mTable;
    ArchiveCipher mCipher;
    std::mutex mDecipherMutex; // guards the entries' enciphered flags, their bytes until clear, mCipher
    bool mIsOpen = false;
};

// The archive device for "data/data.wak" when the file system finds that file and it opens soundly,
// else null. The caller owns the device and puts it at the front of the device list.
std::unique_ptr<SelkorPakFileDevice>
CreateSelkorPakFileDevice(FileSystem& file_system, const ArchiveCipherSettings& cipher_settings = {});

} // namespace zoru
