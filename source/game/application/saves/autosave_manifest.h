#pragma once
// The manifest of an autosave set: a title line, the frame of the save, one line per file (its size,
// its CRC-32 in hexadecimal and its path relative to the set) and an end line counting the files. It is
// read back from the save folder, so a reader refuses what it cannot trust whole: a cut or damaged
// manifest, and a path that would leave the set. Pure; any thread.

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

struct AutosaveManifestEntry
{
    uintmax_t size = 0;
    uint32_t crc = 0;
    std::string path; // relative to the set, "/" separators
};

std::string AutosaveManifestText(int64_t frame, const std::vector<AutosaveManifestEntry>& entries);
// The frame and the entries; false when the text is cut, damaged or names a path outside the set.
bool ReadAutosaveManifest(std::istream& in, int64_t& frame, std::vector<AutosaveManifestEntry>& entries);
