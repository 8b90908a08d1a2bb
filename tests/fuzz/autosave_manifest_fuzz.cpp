// libFuzzer target for the manifest of an autosave set, which is read back from the save folder at a
// start after a killed session (scripts/fuzz-autosave-manifest.sh builds and runs it; the normal build
// replays its corpus). The input is the manifest's text.
//
// Besides the sanitizers' own checks: an accepted manifest names only paths inside the set (not empty,
// not absolute, never a step up), and its entries written again read back the same.

#include "game/application/saves/autosave_manifest.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

void Require(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

bool SameEntries(const std::vector<AutosaveManifestEntry>& a, const std::vector<AutosaveManifestEntry>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].size != b[i].size || a[i].crc != b[i].crc || a[i].path != b[i].path) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    int64_t frame = 0;
    std::vector<AutosaveManifestEntry> entries;
    if (!ReadAutosaveManifest(in, frame, entries)) {
        return 0;
    }
    for (const AutosaveManifestEntry& entry : entries) {
        Require(!entry.path.empty() && entry.path[0] != '/');
        Require(entry.path.find("..") == std::string::npos);
        Require(entry.path.find('\n') == std::string::npos);
    }
    std::istringstream again(AutosaveManifestText(frame, entries));
    int64_t frame_again = 0;
    std::vector<AutosaveManifestEntry> entries_again;
    Require(ReadAutosaveManifest(again, frame_again, entries_again));
    Require(frame_again == frame && SameEntries(entries, entries_again));
    return 0;
}
