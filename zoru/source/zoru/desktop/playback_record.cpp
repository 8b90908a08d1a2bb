/*
 * Turns the text of one playback record into a PlaybackRecord, and writes key and button records
 * in the same form. ReadPlaybackRecord splits the text at spaces, finds the tag in a fixed table,
 * checks the number of fields and lets ReadFields pick the reader for that kind. The field readers
 * return an empty string on success or the phrase that ends the error message, and may leave the
 * record half filled when they fail. An empty text and an unknown tag both count as success.
 */
#include "zoru/desktop/playback_record.h"

#include "utils/string/string_utils.h"
#include "zoru/desktop/input_names.h"
#include "zoru/keyboard.h"
#include "zoru/mouse.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <sstream>
#include <vector>

namespace zoru {

namespace {
using Kind = PlaybackRecord::Kind;

// The field counts leave out the tag, so "kd 4 97" has two. The readers index their required
// fields without checking, so a minimum set too low would let them run past the end.
struct KindInfo
{
    Kind kind;
    size_t min_fields;
    size_t max_fields;
};

const std::map<std::string, KindInfo>& Kinds()
{
    static const std::map<std::string, KindInfo> kinds = {
        {"wf", {Kind::WINDOW_FOCUS, 1, 1}}, {"kd", {Kind::KEY_DOWN, 1, 2}},
        {"ku", {Kind::KEY_UP, 1, 2}},       {"mm", {Kind::MOUSE_MOVE, 2, 2}},
        {"md", {Kind::MOUSE_DOWN, 3, 3}},   {"mu", {Kind::MOUSE_UP, 3, 3}},
        {"tm", {Kind::TOUCH_MOVE, 3, 3}},   {"td", {Kind::TOUCH_DOWN, 3, 3}},
        {"tu", {Kind::TOUCH_UP, 3, 3}},     {"randomseed", {Kind::RANDOM_SEED, 1, 1}},
    };
    return kinds;
}

// A whole number in [low, high], written in decimal and nothing else.
bool ReadWhole(const std::string& text, long long low, long long high, long long& value)
{
    // strtoll would skip leading blanks, so they are refused here. The test below then turns away
    // "12x" by its end pointer and a number too long for 64 bits by errno.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end == text.c_str() + text.size() && value >= low && value <= high;
}

bool ReadCoordinate(const std::string& text, float& value)
{
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) {
        return false;
    }
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    // strtod accepts "nan" and "inf", which isfinite refuses. 1e39 fits a double but not a float,
    // so it is refused before the cast.
    if (end != text.c_str() + text.size() || !std::isfinite(number) ||
        std::fabs(number) > std::numeric_limits<float>::max()) {
        return false;
    }
    value = static_cast<float>(number);
    return true;
}

// A field read as a number rather than a name; "-" alone is the minus key.
bool LooksLikeNumber(const std::string& text)
{
    // "-5" counts as a number and then fails the range check, while "-" goes on to the name
    // lookup. A text starting with a digit is not tried as a name.
    const size_t first = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    return first < text.size() && std::isdigit(static_cast<unsigned char>(text[first]));
}

std::string ReadKey(const std::vector<std::string>& fields, PlaybackRecord& record)
{
    long long number = 0;
    if (LooksLikeNumber(fields[1])) {
        if (!ReadWhole(fields[1], 0, Keyboard::KEY_COUNT - 1, number)) {
            return "a key out of the range 0.." + std::to_string(Keyboard::KEY_COUNT - 1);
        }
        record.key = static_cast<int>(number);
    } else {
        record.key = KeyFromName(fields[1]);
        if (record.key < 0) {
            return "a key name that names no key";
        }
    }
    // With one field, as in "kd 4", the keycode comes from the key; in "kd 4 97" the second field
    // overrides it with 97.
    record.keycode = DefaultKeycode(record.key);
    if (fields.size() > 2) {
        if (!ReadWhole(fields[2], INT_MIN, INT_MAX, number)) {
            return "a keycode that is not a whole number";
        }
        record.keycode = static_cast<int>(number);
    }
    return std::string();
}

std::string ReadPosition(const std::vector<std::string>& fields, PlaybackRecord& record)
{
    if (!ReadCoordinate(fields[1], record.pos.x) || !ReadCoordinate(fields[2], record.pos.y)) {
        return "a position that is not a finite number";
    }
    return std::string();
}

std::string ReadButton(const std::string& field, PlaybackRecord& record)
{
    long long number = 0;
    if (LooksLikeNumber(field)) {
        if (!ReadWhole(field, 0, Mouse::BUTTON_COUNT - 1, number)) {
            return "a mouse button out of the range 0.." + std::to_string(Mouse::BUTTON_COUNT - 1);
        }
        record.button = static_cast<int>(number);
        return std::string();
    }
    record.button = MouseButtonFromName(field);
    return record.button < 0 ? "a mouse button name that names no button" : std::string();
}

std::string ReadTouchId(const std::string& field, PlaybackRecord& record)
{
    long long number = 0;
    if (!ReadWhole(field, INT_MIN, INT_MAX, number)) {
        return "a touch id that is not a whole number";
    }
    // The touch id shares the button field with the mouse records, so the record's kind decides
    // how to read it.
    record.button = static_cast<int>(number);
    return std::string();
}

std::string ReadFields(const std::vector<std::string>& fields, PlaybackRecord& record)
{
    long long number = 0;
    switch (record.kind) {
    case Kind::WINDOW_FOCUS:
        record.focus = fields[1] == "1";
        return ReadWhole(fields[1], 0, 1, number) ? std::string() : "a focus that is neither 0 nor 1";
    case Kind::KEY_DOWN:
    case Kind::KEY_UP:
        return ReadKey(fields, record);
    case Kind::MOUSE_MOVE:
        return ReadPosition(fields, record);
    case Kind::MOUSE_DOWN:
    case Kind::MOUSE_UP: {
        const std::string problem = ReadPosition(fields, record);
        return problem.empty() ? ReadButton(fields[3], record) : problem;
    }
    case Kind::TOUCH_MOVE:
    case Kind::TOUCH_DOWN:
    case Kind::TOUCH_UP: {
        const std::string problem = ReadPosition(fields, record);
        return problem.empty() ? ReadTouchId(fields[3], record) : problem;
    }
    case Kind::RANDOM_SEED:
        // A seed of 0 passes here; it is ReadPlaybackText that refuses it, as no seed.
        if (!ReadWhole(fields[1], 0, UINT32_MAX, number)) {
            return "a seed that is not a whole number of 32 bits";
        }
        record.seed = static_cast<std::uint32_t>(number);
        return std::string();
    default:
        return std::string();
    }
}

std::string FormatCoordinates(const InputPos& pos)
{
    std::ostringstream text;
    // The stream's default keeps six significant digits: 1234.567 is written as 1234.57.
    text << pos.x << ' ' << pos.y;
    return text.str();
}
} // namespace

std::string ReadPlaybackRecord(const std::string& text, PlaybackRecord& record)
{
    // A caller may reuse one record for many texts, as FirstSeed does, so old fields are wiped
    // first.
    record = PlaybackRecord();
    const std::vector<std::string> fields = kuvo::Split(" ", text);
    if (fields.empty()) {
        return std::string();
    }
    record.tag = fields[0];
    auto info = Kinds().find(fields[0]);
    if (info == Kinds().end()) {
        record.kind = Kind::UNKNOWN;
        return std::string();
    }
    record.kind = info->second.kind;
    const size_t count = fields.size() - 1;
    if (count < info->second.min_fields || count > info->second.max_fields) {
        return "record '" + text + "' has the wrong number of fields";
    }
    const std::string problem = ReadFields(fields, record);
    // The reader's phrase completes the sentence: "record 'mm a 5' holds a position that is not a
    // finite number".
    return problem.empty() ? problem : "record '" + text + "' holds " + problem;
}

std::string WriteKeyRecord(const char* tag, int key, int keycode)
{
    return std::string(tag) + " " + std::to_string(key) + " " + std::to_string(keycode);
}

// Tag "md" with button 1 at (10, 20) gives "md 10 20 1", the form that ReadPosition and ReadButton
// take apart.
std::string WriteButtonRecord(const char* tag, const InputPos& pos, int button)
{
    return std::string(tag) + " " + FormatCoordinates(pos) + " " + std::to_string(button);
}

} // namespace zoru
