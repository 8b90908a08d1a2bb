// libFuzzer target for the packed archive's table reader (scripts/fuzz-archive.sh builds and runs it;
// it is not part of the normal build). The input is a deciphered archive: deciphering is a bijection
// on the bytes, so every table a crafted file can produce is reachable this way.
//
// Besides the sanitizers' own checks, every accepted table is held to what the archive device relies
// on: each entry's bytes lie inside the archive (they are touched, so a bad bound shows as an
// out-of-bounds read) and listings give only names of the listed folder.

#include "zoru/fileio/archive_table.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

void Require(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

void CheckListing(const zoru::ArchiveTable& table, const std::string& prefix)
{
    std::vector<std::string> listed;
    zoru::ListArchiveNames(table.names, prefix, listed);
    for (const std::string& name : listed) {
        Require(name.compare(0, prefix.size(), prefix) == 0);
        Require(name.find('/', prefix.size()) == std::string::npos);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An exact-size heap copy, so that a read one byte past the archive is caught.
    std::unique_ptr<std::uint8_t[]> archive(new std::uint8_t[size > 0 ? size : 1]);
    if (size > 0) {
        std::memcpy(archive.get(), data, size);
    }
    zoru::ArchiveHeader header;
    zoru::ArchiveTable table;
    std::string error;
    if (!zoru::ReadArchiveHeader(archive.get(), size, header, error) ||
        !zoru::ReadArchiveTable(archive.get(), size, header, table, error)) {
        Require(!error.empty());
        return 0;
    }
    Require(std::is_sorted(table.names.begin(), table.names.end()));
    Require(table.names.size() >= table.entries.size());
    unsigned checksum = 0;
    for (const auto& [name, entry] : table.entries) {
        Require(name.size() <= zoru::ARCHIVE_MAX_NAME_LENGTH);
        Require(entry.offset >= header.data_start);
        Require(static_cast<std::uint64_t>(entry.offset) + entry.length <= size);
        if (entry.length > 0) {
            checksum += archive[entry.offset] + archive[entry.offset + entry.length - 1];
        }
    }
    CheckListing(table, "");
    if (!table.names.empty()) {
        const std::string& middle = table.names[table.names.size() / 2];
        CheckListing(table, middle.substr(0, middle.find('/') + 1));
        CheckListing(table, middle);
    }
    return checksum == 0xffffffffu ? 1 : 0; // keeps the reads from being optimised away
}
