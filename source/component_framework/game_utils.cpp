/*
 * Stateless helpers for play-time text, picking among resolved file names and turning program
 * arguments into strings.
 */
#include "component_framework/game_utils.h"

#include "component_framework/entityserializer/file_access.h"

namespace {

std::string TwoDigits(int value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

} // namespace

std::string FormatFramesAsTime(int frames)
{
    // 219900 frames are 3665 seconds: 1 hour, 61 - 60 = 1 minute and 5 seconds, giving "1:01:05";
    // leftover frames are dropped.
    const int seconds = frames / 60;
    const int hours = seconds / 3600;
    const int minutes = seconds / 60 - hours * 60;
    return std::to_string(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds % 60);
}

std::string GreatestResolvedName(const std::vector<std::string>& names)
{
    if (names.empty()) {
        return std::string();
    }
    zoru::FileSystem& files = ZEF::impl::EntityFiles();
    std::string greatest = files.FindFirstExisting(names.front());
    for (std::size_t i = 1; i < names.size(); ++i) {
        const std::string resolved = files.FindFirstExisting(names[i]);
        // Strings compare byte by byte, not as numbers: "a10" is less than "a9".
        if (resolved > greatest) {
            greatest = resolved;
        }
    }
    return greatest;
}

std::vector<std::string> CommandLineToList(int argc, const char* const* argv)
{
    std::vector<std::string> list;
    for (int i = 1; i < argc && argv; ++i) {
        // A null argument becomes an empty string, so later arguments keep their positions.
        list.emplace_back(argv[i] ? argv[i] : "");
    }
    return list;
}
