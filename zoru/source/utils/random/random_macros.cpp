/*
 * Expands the macros in one scan: the text between the brackets is cut at its hyphens, the first
 * two pieces become the bounds, and one draw picks the number. The generator outlives the call, so
 * a result depends on how many macros earlier calls have expanded. Malformed input is logged and
 * still yields a text.
 */
#include "utils/random/random_macros.h"

#include "utils/logger/logger.h"
#include "utils/random/random.h"

#include <cstdint>
#include <sstream>
#include <vector>

namespace {

// The non-empty pieces between the hyphens.
std::vector<std::string> SplitAtHyphens(const std::string& text)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    // With <=, an empty text or one ending in a hyphen gets a last round that finds no piece;
    // start then passes the size and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find('-', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > start) {
            pieces.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return pieces;
}

// The leading int of the text, or the fallback when there is none or it does not fit an int.
int LeadingIntOr(const std::string& text, int fallback)
{
    std::istringstream in(text);
    int value = 0;
    if (!(in >> value)) {
        return fallback;
    }
    return value;
}

void LogParseError()
{
    logger_error << "Error in parsing, no end in sight"
                 << "\n";
}

int MacroValue(const std::string& inner, kuvo::RandomGenerator& generator)
{
    const std::vector<std::string> pieces = SplitAtHyphens(inner);
    // Only the number of pieces is tested: in "a-3" the first bound reads as 0 with no log line,
    // and pieces after the second are ignored.
    if (pieces.size() < 2) {
        LogParseError();
        return 0;
    }
    const int lo = LeadingIntOr(pieces[0], 0);
    const int hi = LeadingIntOr(pieces[1], 0);
    // Working in double keeps hi - lo + 1 from overflowing an int. For "1-3" the span is 3, and a
    // draw of 0.5 gives 1 + int(1.5) = 2.
    const double span = static_cast<double>(hi) - lo + 1.0;
    return static_cast<int>(lo + static_cast<int64_t>(generator.Next() * span));
}

} // namespace

std::string ExpandRandomRangeMacros(const std::string& text)
{
    static kuvo::RandomGenerator generator = [] {
        kuvo::RandomGenerator seeded;
        seeded.SetSeed(948761247.91276);
        return seeded;
    }();
    if (text.find('$') == std::string::npos) {
        return text;
    }
    // One pass, left to right: a "$" that opens no macro is kept as it stands.
    std::string result;
    size_t position = 0;
    for (;;) {
        const size_t open = text.find("$[", position);
        if (open == std::string::npos) {
            break;
        }
        const size_t close = text.find(']', open + 2);
        if (close == std::string::npos) {
            LogParseError();
            break;
        }
        result.append(text, position, open - position);
        result += std::to_string(MacroValue(text.substr(open + 2, close - open - 2), generator));
        // Moving past the bracket means the inserted number is not scanned again.
        position = close + 1;
    }
    // After either break, position still marks the end of the last macro, so an unclosed "$[" is
    // copied with the tail.
    result.append(text, position, std::string::npos);
    return result;
}
