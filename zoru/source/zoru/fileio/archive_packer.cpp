/*
 * Builds the archive in memory and writes it out in one pass. CollectFiles fixes the order of the
 * files, and that order then serves as table order, data order and the index each entry is
 * enciphered with, so the list must not be reordered between steps. The bytes are read and summed
 * while plain, then enciphered in place as they are written. SelkorPak ends by opening the result
 * with the reading device, which tests the layout, cipher settings and check value together.
 */
#include "zoru/fileio/archive_packer.h"

#include "utils/logger/logger.h"
#include "utils/string/string_utils.h"
#include "zoru/fileio/archive_device.h"
#include "zoru/fileio/archive_table.h"
#include "zoru/fileio/file_system.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace zoru {

namespace {

constexpr const char* NAME_LIST_FILE = "temptemp/data_wak_files.txt";
// Streamed or localised at run time from their own files, so never packed.
constexpr std::array<const char*, 4> SKIPPED_FOLDERS = {"data/audio", "data/video", "data/fonts",
                                                        "data/translation"};

// The bytes are plain after ReadFiles and enciphered after WriteArchive, so later steps may rely
// on the names only.
struct PackedFile
{
    std::string source; // the path as listed, to read the file by
    std::string name;   // the lower-cased name stored in the table
    std::string bytes;
};

// By the exact name: a folder that differs in case is packed.
bool IsSkippedFolder(const std::string& folder)
{
    return std::any_of(SKIPPED_FOLDERS.begin(), SKIPPED_FOLDERS.end(),
                       [&](const char* skipped) { return folder == skipped; });
}

// The folder's files first, then its sub-folders, depth first.
void CollectFiles(FileSystem& file_system, const std::string& folder, std::vector<PackedFile>& out_files)
{
    for (const std::string& file : file_system.GetFiles(LOCATION_WORKING_DIR, folder)) {
        std::string name = kuvo::StringLower(file);
        // The lower-cased name is compared, so an earlier archive is left out of the new one
        // however its name is cased on disk.
        if (name != ARCHIVE_FILE_NAME) {
            out_files.push_back({file, std::move(name), {}});
        }
    }
    for (const std::string& sub_folder : file_system.GetDirectories(LOCATION_WORKING_DIR, folder)) {
        // Not descending into a skipped folder leaves out everything below it too.
        if (!IsSkippedFolder(sub_folder)) {
            CollectFiles(file_system, sub_folder, out_files);
        }
    }
}

// Every file is loaded before the output is opened, because the head needs all lengths and the
// checksum needs all bytes. A failed read therefore ends the run with the previous archive
// untouched.
bool ReadFiles(FileSystem& file_system, std::vector<PackedFile>& files)
{
    for (PackedFile& file : files) {
        if (file_system.ReadWholeFileAsString(file.source, file.bytes) != 1) {
            logger_error << "Error! SelkorPak - could not read " << file.source << "\n";
            return false;
        }
    }
    return true;
}

// The header and table, enciphered, followed by every entry enciphered with its record number.
bool WriteArchive(FileSystem& file_system, std::vector<PackedFile>& files,
                  const ArchiveCipherSettings& settings)
{
    std::vector<ArchiveRecordSpec> records;
    records.reserve(files.size());
    for (const PackedFile& file : files) {
        records.push_back({file.name, static_cast<std::uint32_t>(file.bytes.size())});
    }
    std::vector<std::uint8_t> head;
    std::string error;
    if (!BuildArchiveHead(records, head, error)) {
        logger_error << "Error! SelkorPak - " << error << "\n";
        return false;
    }
    // The sum starts with the table and continues through the files in record order, which equals
    // one CRC over everything after the header. It must be taken before anything is enciphered,
    // since the device compares it against deciphered bytes.
    std::uint32_t checksum =
        ArchiveChecksum(0, head.data() + ARCHIVE_HEADER_SIZE, head.size() - ARCHIVE_HEADER_SIZE);
    for (const PackedFile& file : files) {
        checksum = ArchiveChecksum(checksum, reinterpret_cast<const std::uint8_t*>(file.bytes.data()),
                                   file.bytes.size());
    }
    SetArchiveHeadChecksum(head, checksum);
    ArchiveCipher cipher(settings);
    // The device applies these same two calls to get the plain head back, so here they encipher
    // it. The checksum has to be in place by now, as it is stored as plain bytes.
    cipher.DecipherArchiveHeader(head.data(), ARCHIVE_HEADER_SIZE);
    cipher.DecipherArchiveTable(head.data() + ARCHIVE_HEADER_SIZE,
                                static_cast<std::uint32_t>(head.size()) - ARCHIVE_HEADER_SIZE);

    WriteStream out =
        file_system.Write(ARCHIVE_FILE_NAME, write_flags::WRITE | write_flags::RAW, LOCATION_WORKING_DIR);
    bool written = out.Write(head.data(), static_cast<std::uint32_t>(head.size())) == 1;
    for (std::uint32_t index = 0; written && index < files.size(); ++index) {
        std::string& bytes = files[index].bytes;
        const auto length = static_cast<std::uint32_t>(bytes.size());
        // The index must equal the record number in the table, because the device passes that
        // number when it deciphers the entry.
        cipher.CryptUnit(index, reinterpret_cast<std::uint8_t*>(bytes.data()), length);
        // An empty file counts as written without a call to Write.
        written = length == 0 || out.Write(bytes.data(), length) == 1;
    }
    // Close stands first so that it runs even after a failed write, and its own failure also makes
    // the result false.
    written = out.Close() && written;
    if (!written) {
        logger_error << "Error! SelkorPak - could not write " << ARCHIVE_FILE_NAME << "\n";
    }
    return written;
}

bool WriteNameList(FileSystem& file_system, const std::vector<PackedFile>& files)
{
    std::string text;
    for (const PackedFile& file : files) {
        text += file.name + "\n";
    }
    if (file_system.WriteWholeTextFile(NAME_LIST_FILE, text, write_flags::WRITE | write_flags::TEXT,
                                       LOCATION_WORKING_DIR) != 1) {
        logger_error << "Error! SelkorPak - could not write " << NAME_LIST_FILE << "\n";
        return false;
    }
    return true;
}

} // namespace

bool SelkorPak(FileSystem& file_system, const ArchiveCipherSettings& cipher_settings)
{
    std::vector<PackedFile> files;
    CollectFiles(file_system, ARCHIVE_PACKED_FOLDER, files);
    if (!ReadFiles(file_system, files) || !WriteArchive(file_system, files, cipher_settings)) {
        return false;
    }
    // A failed name list does not stop the check below, but it does make the result false although
    // the archive is already in place.
    const bool listed = WriteNameList(file_system, files);
    logger << "SelkorPak - done"
           << "\n";
    const SelkorPakFileDevice check(file_system, ARCHIVE_FILE_NAME, cipher_settings);
    return listed && check.IsOpen();
}

} // namespace zoru
