/*
 * Turns an autosave set's frame and file list into manifest text and reads that text back. The two
 * functions mirror each other line for line, so a change of format has to be made in both. The
 * reader gives true only at an end line whose count matches the entries read, which is how a text
 * cut at a line break is noticed.
 */
#include "game/application/saves/autosave_manifest.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

constexpr char kManifestTitle[] = "Tolvek autosave set";

// "frame <n>": a whole number of frames, not negative, that fits (a longer one once read as the
// lowest number there is).
bool ReadFrame(const std::string& line, int64_t& frame)
{
    // Only digits may follow the prefix: "frame 120" gives 120, while "frame -5" and "frame 12x"
    // are refused and leave the output untouched.
    constexpr char kPrefix[] = "frame ";
    if (line.rfind(kPrefix, 0) != 0) {
        return false;
    }
    const std::string digits = line.substr(sizeof(kPrefix) - 1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    errno = 0;
    const long long value = std::strtoll(digits.c_str(), nullptr, 10);
    if (errno == ERANGE) {
        return false;
    }
    frame = value;
    return true;
}

} // namespace

std::string AutosaveManifestText(int64_t frame, const std::vector<AutosaveManifestEntry>& entries)
{
    std::ostringstream text;
    text << kManifestTitle << "\nframe " << frame << "\n";
    for (const AutosaveManifestEntry& entry : entries) {
        // Eight hexadecimal digits and the terminating zero.
        char crc[9];
        std::snprintf(crc, sizeof(crc), "%08x", static_cast<unsigned>(entry.crc));
        text << entry.size << " " << crc << " " << entry.path << "\n";
    }
    text << "end " << entries.size() << "\n";
    return text.str();
}

// Entries are appended and then counted, so the caller passes an empty vector; after a false,
// frame and entries may be partly filled.
bool ReadAutosaveManifest(std::istream& in, int64_t& frame, std::vector<AutosaveManifestEntry>& entries)
{
    std::string line;
    if (!std::getline(in, line) || line != kManifestTitle || !std::getline(in, line) || !ReadFrame(line, frame)) {
        return false;
    }
    while (std::getline(in, line)) {
        size_t count = 0;
        if (std::sscanf(line.c_str(), "end %zu", &count) == 1) {
            return count == entries.size();
        }
        AutosaveManifestEntry entry;
        unsigned long long size = 0;
        unsigned crc = 0;
        int used = 0;
        // The %n is not counted in sscanf's result, hence 2; it gives the offset where the path
        // begins, so a path with spaces stays whole.
        if (std::sscanf(line.c_str(), "%llu %8x %n", &size, &crc, &used) != 2 || used <= 0 ||
            static_cast<size_t>(used) >= line.size()) {
            return false;
        }
        entry.size = size;
        entry.crc = crc;
        entry.path = line.substr(static_cast<size_t>(used));
        if (entry.path.find("..") != std::string::npos || entry.path[0] == '/') {
            return false;
        }
        entries.push_back(entry);
    }
    return false;
}
