/*
 * Serves files out of one archive held whole in memory. Construction runs Open, which reads the
 * archive, deciphers and parses the header, then the table, and for a checked archive deciphers
 * the entries and compares the check value. From then on the table's names and offsets stay fixed;
 * what can still change is an entry's flag and bytes, which Lookup turns plain under the mutex.
 * OpenRead and DoesExist both go through Lookup, while ListFiles works from the sorted names
 * alone.
 */
#include "zoru/fileio/archive_device.h"

#include "utils/logger/logger.h"
#include "utils/string/string_utils.h"
#include "zoru/fileio/file_system.h"
#include "zoru/fileio/memory_stream.h"

namespace zoru {

namespace {

void LogDamaged(const std::string& path, const std::string& reason)
{
    logger_error << "Error! PAK - damaged archive " << path << ": " << reason << "\n";
}

} // namespace

SelkorPakFileDevice::SelkorPakFileDevice(FileSystem& file_system, const std::string& path,
                                         const ArchiveCipherSettings& cipher_settings)
    : mCipher(cipher_settings)
{
    mIsOpen = Open(file_system, path);
    // Open can fail after mTable is filled, when the check value differs. Clearing the table makes
    // later lookups miss instead of pointing into a refused archive.
    if (!mIsOpen) {
        mBytes.reset();
        mLength = 0;
        mTable = ArchiveTable{};
    }
}

SelkorPakFileDevice::~SelkorPakFileDevice() = default;

bool SelkorPakFileDevice::Open(FileSystem& file_system, const std::string& path)
{
    char* buffer = nullptr;
    std::uint32_t length = 0;
    if (file_system.ReadWholeFile(path, buffer, length) != 1) {
        logger_error << "Error! PAK - could not read " << path << "\n";
        return false;
    }
    // Ownership is taken before the first size check, so the early returns below cannot leak the
    // buffer.
    mBytes.reset(buffer);
    mLength = length;
    auto* bytes = reinterpret_cast<std::uint8_t*>(mBytes.get());
    if (mLength < ARCHIVE_HEADER_SIZE) {
        LogDamaged(path, "shorter than its header");
        return false;
    }
    mCipher.DecipherArchiveHeader(bytes, ARCHIVE_HEADER_SIZE);
    ArchiveHeader header;
    std::string error;
    if (!ReadArchiveHeader(bytes, mLength, header, error)) {
        LogDamaged(path, error);
        return false;
    }
    // ReadArchiveHeader has made sure that data_start is at least 16 and at most the archive's
    // length, so this subtraction cannot wrap and the range stays inside the buffer.
    mCipher.DecipherArchiveTable(bytes + ARCHIVE_HEADER_SIZE, header.data_start - ARCHIVE_HEADER_SIZE);
    if (!ReadArchiveTable(bytes, mLength, header, mTable, error)) {
        LogDamaged(path, error);
        return false;
    }
    if (!header.checked) {
        logger_warning << "Warning: PAK - " << path
                       << " carries no check value (an older archive); read unchecked\n";
        return true;
    }
    return CheckWholeArchive(path, header);
}

// Deciphers every entry now, so that the check value can be compared before anything is read.
bool SelkorPakFileDevice::CheckWholeArchive(const std::string& path, const ArchiveHeader& header)
{
    auto* bytes = reinterpret_cast<std::uint8_t*>(mBytes.get());
    // This needs no lock, because it runs inside the constructor, before another thread can hold
    // the device.
    for (auto& [name, entry] : mTable.entries) {
        mCipher.CryptUnit(entry.index, bytes + entry.offset, entry.length);
        // The packer enciphers with the same CryptUnit call, so a flag left set would make Lookup
        // run the cipher over plain bytes.
        entry.enciphered = false;
    }
    const std::uint32_t checksum =
        ArchiveChecksum(0, bytes + ARCHIVE_HEADER_SIZE, mLength - ARCHIVE_HEADER_SIZE);
    if (checksum != header.checksum) {
        LogDamaged(path, "its bytes do not match its check value");
        return false;
    }
    return true;
}

SelkorPakFileDevice::Found SelkorPakFileDevice::Lookup(const std::string& path)
{
    const auto found = mTable.entries.find(kuvo::StringLower(path));
    if (found == mTable.entries.end()) {
        return {};
    }
    ArchiveEntry& entry = found->second;
    // An empty entry still gets a non-null pointer here, so null means "not in the archive" and an
    // empty file exists.
    char* data = mBytes.get() + entry.offset;
    {
        std::lock_guard lock(mDecipherMutex);
        if (entry.enciphered) {
            mCipher.CryptUnit(entry.index, reinterpret_cast<std::uint8_t*>(data), entry.length);
            entry.enciphered = false;
        }
    }
    // The pointer is used after the lock is released. That works because an entry's bytes no
    // longer change once its flag is clear, and no two entries share bytes.
    return {data, entry.length};
}

ReadStream SelkorPakFileDevice::OpenRead(const std::string& path)
{
    const Found found = Lookup(path);
    if (found.data == nullptr) {
        return ReadStream(this, nullptr);
    }
    return ReadStream(this, std::make_unique<platform_impl::MemoryStreamInternal>(found.data, found.length));
}

WriteStream SelkorPakFileDevice::OpenWrite(int, const std::string&, std::uint32_t)
{
    return WriteStream();
}

std::string SelkorPakFileDevice::GetFullPath(const std::string& path)
{
    logger << "PAK - GetFullPath " << path << "\n";
    return std::string();
}

void SelkorPakFileDevice::ListFiles(int, const std::string& path, std::vector<std::string>& out_files)
{
    ListArchiveNames(mTable.names, kuvo::StringLower(path), out_files);
}

bool SelkorPakFileDevice::DoesExist(const std::string& path)
{
    return Lookup(path).data != nullptr;
}

std::string SelkorPakFileDevice::GetFileTimeStamp(const std::string&)
{
    return "?";
}

bool SelkorPakFileDevice::HandlesListing(int location, const std::string& path) const
{
    // The slash keeps look-alike names out: "DATA/Maps/" matches, "database/" does not, and
    // neither does a bare "data".
    const std::string folder = std::string(ARCHIVE_PACKED_FOLDER) + "/";
    return location == LOCATION_WORKING_DIR && kuvo::StringLower(path).compare(0, folder.size(), folder) == 0;
}

std::unique_ptr<SelkorPakFileDevice> CreateSelkorPakFileDevice(FileSystem& file_system,
                                                               const ArchiveCipherSettings& cipher_settings)
{
    // Asking first lets a program without an archive go on without the read error that Open would
    // log.
    if (!file_system.DoesExist(ARCHIVE_FILE_NAME)) {
        return nullptr;
    }
    auto device = std::make_unique<SelkorPakFileDevice>(file_system, ARCHIVE_FILE_NAME, cipher_settings);
    if (!device->IsOpen()) {
        return nullptr;
    }
    return device;
}

} // namespace zoru
