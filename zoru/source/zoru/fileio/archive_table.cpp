/*
 * Converts between the archive's plain bytes and its table, in both directions, and searches the
 * names. For reading, ReadArchiveHeader must succeed first, since ReadArchiveTable relies on its
 * entry count and data start; the sorted names that result are what ListArchiveNames searches. For
 * writing, BuildArchiveHead lays out the records with an empty check value, and
 * SetArchiveHeadChecksum fills it in once ArchiveChecksum has run over the table and data.
 * Ciphering is left to the callers, so the functions here expect deciphered bytes.
 */
#include "zoru/fileio/archive_table.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <zlib.h>

namespace zoru {

namespace {

// Assembling the word from single bytes makes the result independent of the machine's byte order
// and of alignment: 10 01 00 00 in hex gives 0x110, or 272. The caller must have checked that four
// bytes are there.
std::uint32_t ReadWord(const std::uint8_t* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void AppendWord(std::vector<std::uint8_t>& out, std::uint32_t word)
{
    // The lowest byte goes first, mirroring ReadWord: 272 becomes 10 01 00 00 in hex.
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(word >> shift));
    }
}

std::string RecordText(std::uint32_t index)
{
    return "record " + std::to_string(index);
}

// The name up to its first 0 byte.
std::string ReadName(const std::uint8_t* bytes, std::uint32_t length)
{
    const auto* text = reinterpret_cast<const char*>(bytes);
    const void* zero = std::memchr(text, 0, length);
    const std::size_t used = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - text) : length;
    return std::string(text, used);
}

// No two records may share data bytes: an entry is deciphered in place on first use, which would
// garble (and race with readers of) another entry laid over it.
bool CheckNoOverlap(std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges, std::string& out_error)
{
    std::sort(ranges.begin(), ranges.end());
    for (std::size_t i = 1; i < ranges.size(); ++i) {
        // Ranges exclude their end, so 100-150 followed by 150-180 passes, while 100-150 followed
        // by 140-180 is refused. Comparing neighbours is enough: after sorting, if each range
        // starts at or after the end of the one before, no two further apart can meet.
        if (ranges[i].first < ranges[i - 1].second) {
            out_error = "entry data at offset " + std::to_string(ranges[i].first) + " overlaps another entry";
            return false;
        }
    }
    return true;
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// A name that matches the prefix, for the binary search; an empty name never matches.
bool MatchesPrefix(const std::string& name, const std::string& prefix)
{
    return !name.empty() && StartsWith(name, prefix);
}

} // namespace

bool ReadArchiveHeader(const std::uint8_t* archive, std::size_t archive_size, ArchiveHeader& out_header,
                       std::string& out_error)
{
    if (archive == nullptr || archive_size < ARCHIVE_HEADER_SIZE) {
        out_error = "shorter than its " + std::to_string(ARCHIVE_HEADER_SIZE) + "-byte header";
        return false;
    }
    const std::uint32_t marker = ReadWord(archive);
    const std::uint32_t entry_count = ReadWord(archive + 4);
    const std::uint32_t data_start = ReadWord(archive + 8);
    const std::uint32_t checksum = ReadWord(archive + 12);
    // Both words must be 0 for an archive to count as an older one. A marker of 0 beside a
    // non-zero check value is refused below, not read unchecked.
    const bool unchecked = marker == 0 && checksum == 0;
    if (marker != ARCHIVE_CHECKED_MARKER && !unchecked) {
        out_error = "unknown format marker " + std::to_string(marker);
        return false;
    }
    // Both limits are themselves allowed: 16 means an empty table, and the archive's full size
    // means that no data follows the table.
    if (data_start < ARCHIVE_HEADER_SIZE || data_start > archive_size) {
        out_error = "table end " + std::to_string(data_start) + " lies outside the archive of " +
                    std::to_string(archive_size) + " bytes";
        return false;
    }
    out_header.entry_count = entry_count;
    out_header.data_start = data_start;
    out_header.checked = !unchecked;
    out_header.checksum = checksum;
    return true;
}

bool ReadArchiveTable(const std::uint8_t* archive, std::size_t archive_size, const ArchiveHeader& header,
                      ArchiveTable& out_table, std::string& out_error)
{
    if (archive == nullptr || header.data_start < ARCHIVE_HEADER_SIZE || header.data_start > archive_size) {
        out_error = "table lies outside the archive";
        return false;
    }
    const std::uint64_t table_end = header.data_start;
    // Records are gathered in a local table, so a refusal halfway through leaves the caller's
    // table as it was.
    ArchiveTable table;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
    std::uint64_t position = ARCHIVE_HEADER_SIZE;
    // The entry count is not used to reserve memory. A huge false count ends at the first record
    // that no longer fits, since each one takes at least 12 bytes of the table.
    for (std::uint32_t index = 0; index < header.entry_count; ++index) {
        if (position + ARCHIVE_RECORD_HEAD_SIZE > table_end) {
            out_error =
                RecordText(index) + " of " + std::to_string(header.entry_count) + " runs past the table";
            return false;
        }
        const std::uint8_t* head = archive + position;
        ArchiveEntry entry{ReadWord(head), ReadWord(head + 4), index, true};
        const std::uint32_t name_length = ReadWord(head + 8);
        if (name_length > ARCHIVE_MAX_NAME_LENGTH) {
            out_error = RecordText(index) + " has a name of " + std::to_string(name_length) + " bytes";
            return false;
        }
        position += ARCHIVE_RECORD_HEAD_SIZE;
        if (position + name_length > table_end) {
            out_error = RecordText(index) + "'s name runs past the table";
            return false;
        }
        // The sum is made in 64 bits because it can pass 32: offset 0xFFFFFFF0 plus length 0x20 is
        // 0x100000010, which is refused, where a 32-bit sum would wrap to 0x10 and pass the size
        // check.
        const std::uint64_t data_end = static_cast<std::uint64_t>(entry.offset) + entry.length;
        if (entry.offset < header.data_start || data_end > archive_size) {
            out_error = RecordText(index) + "'s data (offset " + std::to_string(entry.offset) + ", length " +
                        std::to_string(entry.length) + ") lies outside the data area";
            return false;
        }
        // An empty entry has no bytes that deciphering could garble, so its offset may coincide
        // with another entry's data.
        if (entry.length > 0) {
            ranges.emplace_back(entry.offset, data_end);
        }
        std::string name = ReadName(archive + position, name_length);
        // The step uses the stored length, not the length of the text ReadName returned, which is
        // shorter when the name holds a 0 byte. Otherwise the next record would be read from the
        // wrong place.
        position += name_length;
        table.entries[name] = entry;
        table.names.push_back(std::move(name));
    }
    // A lowered count or a longer table would otherwise drop or hide records without a word.
    if (position != table_end) {
        out_error = "the " + std::to_string(header.entry_count) + " records end at byte " +
                    std::to_string(position) + ", not at the data start " + std::to_string(table_end);
        return false;
    }
    if (!CheckNoOverlap(std::move(ranges), out_error)) {
        return false;
    }
    // ListArchiveNames depends on this order for its binary search.
    std::sort(table.names.begin(), table.names.end());
    out_table = std::move(table);
    return true;
}

void ListArchiveNames(const std::vector<std::string>& sorted_names, const std::string& prefix,
                      std::vector<std::string>& out_files)
{
    // Signed indexes let high become -1, for an empty list or when the search runs off the front,
    // and so end the loop.
    std::ptrdiff_t low = 0;
    std::ptrdiff_t high = static_cast<std::ptrdiff_t>(sorted_names.size()) - 1;
    std::ptrdiff_t match = -1;
    while (low <= high) {
        const std::ptrdiff_t middle = low + (high - low) / 2;
        const std::string& name = sorted_names[static_cast<std::size_t>(middle)];
        // Any match will do, because names that share a prefix stand next to each other in sorted
        // order. With "data/a/1", "data/a/2", "data/a/b/3", "data/c" and the prefix "data/a/", the
        // first middle is 1, a match. The walk forwards adds "data/a/2" and passes over
        // "data/a/b/3", which lies in a sub-folder; the walk backwards adds "data/a/1".
        if (MatchesPrefix(name, prefix)) {
            match = middle;
            break;
        }
        if (name < prefix) {
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    if (match < 0) {
        return;
    }
    const auto append_if_in_folder = [&](const std::string& name) {
        if (name.find('/', prefix.size()) == std::string::npos) {
            out_files.push_back(name);
        }
    };
    const auto count = static_cast<std::ptrdiff_t>(sorted_names.size());
    for (std::ptrdiff_t i = match;
         i < count && MatchesPrefix(sorted_names[static_cast<std::size_t>(i)], prefix); ++i) {
        append_if_in_folder(sorted_names[static_cast<std::size_t>(i)]);
    }
    // Starting one below the match keeps it from being listed twice.
    for (std::ptrdiff_t i = match - 1;
         i >= 0 && MatchesPrefix(sorted_names[static_cast<std::size_t>(i)], prefix); --i) {
        append_if_in_folder(sorted_names[static_cast<std::size_t>(i)]);
    }
}

std::uint32_t ArchiveChecksum(std::uint32_t crc, const std::uint8_t* bytes, std::size_t length)
{
    uLong value = crc;
    // zlib takes at most 4 GiB - 1 per call.
    constexpr std::size_t kPiece = std::size_t{1} << 30;
    // Each call continues from the previous value, so the cuts do not alter the result: 2.5 GiB is
    // summed as 1, 1 and 0.5 GiB. A length of 0 returns crc unchanged.
    for (std::size_t at = 0; at < length; at += kPiece) {
        const std::size_t piece = std::min(kPiece, length - at);
        value = crc32(value, bytes + at, static_cast<uInt>(piece));
    }
    return static_cast<std::uint32_t>(value);
}

void SetArchiveHeadChecksum(std::vector<std::uint8_t>& head, std::uint32_t checksum)
{
    if (head.size() < ARCHIVE_HEADER_SIZE) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        // Byte 12 is where ReadArchiveHeader looks for the check value, lowest byte first:
        // 0x11223344 is stored as 44 33 22 11.
        head[12 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(checksum >> (8 * i));
    }
}

bool BuildArchiveHead(const std::vector<ArchiveRecordSpec>& records, std::vector<std::uint8_t>& out_head,
                      std::string& out_error)
{
    // The table is measured in a pass of its own, because the first offset depends on the length
    // of every name. Two names of 10 and 11 bytes give 16 + 22 + 23 = 61; files of 5 and 7 bytes
    // then start at 61 and 66, and the archive ends at 73.
    std::uint64_t data_start = ARCHIVE_HEADER_SIZE;
    for (const ArchiveRecordSpec& record : records) {
        if (record.name.size() > ARCHIVE_MAX_NAME_LENGTH) {
            out_error = "the name " + record.name + " is longer than " +
                        std::to_string(ARCHIVE_MAX_NAME_LENGTH) + " bytes";
            return false;
        }
        data_start += ARCHIVE_RECORD_HEAD_SIZE + record.name.size();
    }
    // Past this check the casts below keep their values. That covers the record count too, as each
    // record adds at least 12 bytes to the sum.
    if (data_start > UINT32_MAX) {
        out_error = "the table would exceed 4 GiB";
        return false;
    }
    std::uint64_t offset = data_start;
    std::vector<std::uint8_t> head;
    head.reserve(static_cast<std::size_t>(data_start));
    AppendWord(head, ARCHIVE_CHECKED_MARKER);
    AppendWord(head, static_cast<std::uint32_t>(records.size()));
    AppendWord(head, static_cast<std::uint32_t>(data_start));
    AppendWord(head, 0);
    for (const ArchiveRecordSpec& record : records) {
        // Testing the end of the data, not just its start, keeps the finished archive's size
        // within 32 bits as well as its offsets.
        if (offset + record.length > UINT32_MAX) {
            out_error = "the archive would exceed 4 GiB at " + record.name;
            return false;
        }
        AppendWord(head, static_cast<std::uint32_t>(offset));
        AppendWord(head, record.length);
        AppendWord(head, static_cast<std::uint32_t>(record.name.size()));
        head.insert(head.end(), record.name.begin(), record.name.end());
        offset += record.length;
    }
    out_head = std::move(head);
    return true;
}

} // namespace zoru
