#include "zoru/desktop/playback_file.h"

#include "utils/string/string_utils.h"
#include "zoru/desktop/playback_record.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace zoru {

namespace {
// A month of frames at 60 a second: no recording gets there, so a bigger frame number is damage.
constexpr long long kMaxFrame = 60LL * 60 * 60 * 24 * 31;

// The lines of a text; the part after the last line end is a line too when not empty.
std::vector<std::string> SplitLines(const std::string& content)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < content.size()) {
        const size_t end = content.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(content.substr(start));
            break;
        }
        lines.push_back(content.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool ReadWhole(const std::string& text, long long low, long long high, long long& value)
{
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-')) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end == text.c_str() + text.size() && value >= low && value <= high;
}

// "<frame>, <ms> ms" (the time may be left out) into the line's first event; empty, or the problem.
std::string ReadLineHead(const std::string& head, PlaybackEvent& event)
{
    const std::vector<std::string> parts = kuvo::Split(",", head, true);
    long long number = 0;
    if (!ReadWhole(kuvo::RemoveWhiteSpace(parts[0]), 0, kMaxFrame, number)) {
        return "has no frame number from 0 to " + std::to_string(kMaxFrame);
    }
    event.frame = static_cast<int>(number);
    if (parts.size() > 2) {
        return "has more than a frame and a time before its ':'";
    }
    if (parts.size() == 2) {
        const std::vector<std::string> time = kuvo::Split(" ", TrimString(parts[1]));
        if (time.empty() || !ReadWhole(time[0], INT_MIN, INT_MAX, number)) {
            return "has a frame time that is not a whole number of ms";
        }
        event.ms = static_cast<int>(number);
    }
    return std::string();
}

// One line's records appended to `playbacks`; empty, or the problem naming the line or the record.
std::string ReadLine(const std::string& line, int number, std::vector<PlaybackEvent>& playbacks)
{
    const std::string name = "line " + std::to_string(number) + " '" + TrimString(line) + "' ";
    const std::vector<std::string> halves = kuvo::Split(":", line, true);
    if (halves.size() != 2) {
        return name + "needs one ':' between its frame and its records";
    }
    PlaybackEvent head;
    std::string problem = ReadLineHead(halves[0], head);
    if (!problem.empty()) {
        return name + problem;
    }
    if (!playbacks.empty() && head.frame < playbacks.back().frame) {
        return name + "comes after frame " + std::to_string(playbacks.back().frame);
    }
    // A line of no records adds nothing; one of blanks adds an empty record, as the recorder's
    // once-per-frame lines keep one entry per frame.
    for (const std::string& text : kuvo::Split(",", halves[1])) {
        PlaybackEvent event{head.frame, head.ms, TrimString(text)};
        PlaybackRecord record;
        problem = ReadPlaybackRecord(event.text, record);
        if (!problem.empty()) {
            return name + problem;
        }
        playbacks.push_back(event);
    }
    return std::string();
}

// The seed of the first "randomseed" record, or 0.
std::uint32_t FirstSeed(const std::vector<PlaybackEvent>& playbacks)
{
    PlaybackRecord record;
    for (const PlaybackEvent& event : playbacks) {
        if (ReadPlaybackRecord(event.text, record).empty() &&
            record.kind == PlaybackRecord::Kind::RANDOM_SEED) {
            return record.seed;
        }
    }
    return 0;
}

std::string ReadLines(const std::string& content, std::vector<PlaybackEvent>& playbacks)
{
    // A file appended event by event starts with an empty line and has no final line end; one
    // written a frame at a time ends every line, so a missing last line end means it was cut short.
    const bool appended_form = content.empty() || content[0] == '\n' || content.rfind("\r\n", 0) == 0;
    if (!appended_form && content.back() != '\n') {
        return "its last line is cut short";
    }
    const std::vector<std::string> lines = SplitLines(content);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string trimmed = TrimString(lines[i]);
        if (trimmed.empty() || trimmed[0] == '#') {
            continue;
        }
        // Untrimmed: a line ending in ": " holds one empty record, one ending in ":" none.
        const std::string problem = ReadLine(lines[i], static_cast<int>(i) + 1, playbacks);
        if (!problem.empty()) {
            return problem;
        }
    }
    return std::string();
}
} // namespace

std::string ReadPlaybackText(const std::string& content, std::vector<PlaybackEvent>& playbacks,
                             std::uint32_t& seed)
{
    playbacks.clear();
    std::string problem = ReadLines(content, playbacks);
    seed = problem.empty() ? FirstSeed(playbacks) : 0;
    if (problem.empty() && seed == 0) {
        problem = "it holds no random seed";
    }
    if (!problem.empty()) {
        playbacks.clear();
    }
    return problem;
}

} // namespace zoru
