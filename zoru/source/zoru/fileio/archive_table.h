#pragma once
// The layout of the packed data archive, deciphered. All integers are 32-bit little-endian.
//
//   header, 16 bytes:  format marker | entry count N | data start | check value
//   table, data start - 16 bytes, N records:  offset | length | name length L (< 256) | L name bytes
//   entry data:  each entry's bytes, contiguous, in table order
//
// Offsets count from the archive's first byte; data start = 16 + the sum of (12 + L) over the records,
// and the records must end exactly there. Names are lower case, with "/", relative to the working
// directory, without a terminator.
//
// The format marker is ARCHIVE_CHECKED_MARKER, and the check value then the CRC-32 (zlib's) of every
// byte after the header, deciphered. Archives written before the check value have 0 in both words;
// they are still read (no single damaged byte turns one marker into the other), unchecked.
//
// The readers here take bytes that came from outside the program: every count, offset and length is
// checked against the archive's size before it is used, and a table that does not fit is refused
// with a reason rather than read. Nothing here logs or allocates beyond its results.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zoru {

constexpr std::uint32_t ARCHIVE_HEADER_SIZE = 16;
constexpr std::uint32_t ARCHIVE_RECORD_HEAD_SIZE = 12;
constexpr std::uint32_t ARCHIVE_MAX_NAME_LENGTH = 255;
// "TVK1" read as a little-endian word.
constexpr std::uint32_t ARCHIVE_CHECKED_MARKER = 0x314B5654;

struct ArchiveHeader
{
    std::uint32_t entry_count = 0;
    std::uint32_t data_start = ARCHIVE_HEADER_SIZE;
    bool checked = false;       // the archive carries a check value
    std::uint32_t checksum = 0; // CRC-32 of the deciphered bytes after the header, when checked
};

struct ArchiveEntry
{
    std::uint32_t offset = 0; // from the archive's first byte
    std::uint32_t length = 0;
    std::uint32_t index = 0; // record number in the table, the entry's counter selector
    bool enciphered = true;  // cleared once the bytes are deciphered in place
};

struct ArchiveTable
{
    // By name as stored; a name that occurs twice keeps the later record.
    std::map<std::string, ArchiveEntry> entries;
    // Every record's name (duplicates included), sorted by byte order.
    std::vector<std::string> names;
};

// Reads the deciphered header of an archive of `archive_size` bytes (at least the header must be
// there). Refuses an unknown format marker and a data start that lies before the table or past the
// archive.
bool ReadArchiveHeader(const std::uint8_t* archive, std::size_t archive_size, ArchiveHeader& out_header,
                       std::string& out_error);

// Reads the deciphered table of an archive whose header has been read with ReadArchiveHeader. Every
// record must lie inside the table, its name be shorter than 256 bytes, and its data lie inside the
// data area without overlapping another record's data; the last record must end at the data start.
// `out_table` is filled only on success.
bool ReadArchiveTable(const std::uint8_t* archive, std::size_t archive_size, const ArchiveHeader& header,
                      ArchiveTable& out_table, std::string& out_error);

// Appends to `out_files` the names (sorted by byte order) that start with `prefix` and hold no '/'
// after it: the files of one folder when `prefix` is the folder's path with its final '/'. The names
// come in search order: forwards from the first match the binary search meets, then backwards.
void ListArchiveNames(const std::vector<std::string>& sorted_names, const std::string& prefix,
                      std::vector<std::string>& out_files);

// One file to pack: its name in the table and its length.
struct ArchiveRecordSpec
{
    std::string name;
    std::uint32_t length = 0;
};

// The CRC-32 of `length` bytes continued from `crc` (0 to start).
std::uint32_t ArchiveChecksum(std::uint32_t crc, const std::uint8_t* bytes, std::size_t length);

// Stores the check value in a head built by BuildArchiveHead.
void SetArchiveHeadChecksum(std::vector<std::uint8_t>& head, std::uint32_t checksum);

// The deciphered header and table for the records, with the data laid out after the table in record
// order; the header carries the format marker and a check value of 0 until SetArchiveHeadChecksum.
// False with a reason when a name is 256 bytes or longer or the archive would exceed 4 GiB.
bool BuildArchiveHead(const std::vector<ArchiveRecordSpec>& records, std::vector<std::uint8_t>& out_head,
                      std::string& out_error);

} // namespace zoru
