/*
 * Turns bank and sound names into file paths and tests that they stay below kAudioFolder, working
 * on the text alone without touching the disk.
 */
#include "audio/bank_paths.h"

#include <algorithm>
#include <cstring>

std::string BankFileFromName(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ".bank";
}

bool IsInAudioFolder(const std::string& path)
{
    const std::size_t prefix = std::strlen(kAudioFolder);
    if (path.compare(0, prefix, kAudioFolder) != 0 || path.size() == prefix ||
        path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) {
        return false;
    }
    std::size_t start = prefix;
    // The <= gives a trailing '/' one more pass, whose empty part is refused, so
    // "data/audio/Desktop/ui/" fails.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::string ResolveBankSound(const std::string& bank_file, const std::string& sound)
{
    const std::size_t slash = bank_file.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : bank_file.substr(0, slash + 1);
    const std::string path = folder + sound;
    // The joined path is tested, so a ".." in the sound is refused even where it would lead back
    // inside the folder.
    return IsInAudioFolder(path) ? path : std::string();
}
