/*
 * Turns a position and a world seed into repeatable draws, and uses draws to fill in number ranges
 * inside text. The two public expansion functions share ExpandRanges and differ only in the
 * generator they hand it: a fresh one for each range, or the caller's own, which advances.
 */
#include "procedural_utils/position_random.h"

#include "procedural_utils/noise/noise_functions.h"
#include "utils/logger/logger.h"
#include "utils/string/string_utils.h"

#include <cstdlib>

namespace worldgen {

namespace {

// Reads the leading number, so "12abc" gives 12 and text without leading digits gives 0.
int32_t ReadIntOrZero(const std::string& text)
{
    return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

} // namespace

PositionSeededRandom::PositionSeededRandom(double x, double y, uint32_t seed)
{
    // The low 12 seed bits shift x and the next 12 shift y; seed 5 gives 5 ^ 0xE6F = 3690. The
    // higher bits act only through the seed argument of PositionRandom01.
    const auto ox = static_cast<double>((seed & 0xFFFu) ^ 0xE6Fu);
    const auto oy = static_cast<double>(((seed >> 12) & 0xFFFu) ^ 0x262u);
    const double r = PositionRandom01(ox + x, oy + y, static_cast<int32_t>(seed));
    SetSeed(r * 2147483639.0 + 1.0);
    // The two lowest seed bits choose how many draws are thrown away, 0 to 3; seed 5 discards one.
    for (uint32_t i = 0; i < (seed & 3u); ++i) {
        Next();
    }
}

// Needs draws below 1, or b + 1 could come out, and a span whose truncated product fits int32.
// With a = 3, b = 5 and a draw of 0.5 the result is 3 + trunc(1.5) = 4.
int32_t RandomIntBetween(kuvo::RandomGenerator& generator, int32_t a, int32_t b)
{
    return a + static_cast<int32_t>(generator.Next() * (static_cast<double>(b) - a + 1.0));
}

uint32_t RandomUint32(kuvo::RandomGenerator& generator)
{
    return static_cast<uint32_t>(generator.Next() * 4294967295.0);
}

namespace {

template <typename MakeDraw> std::string ExpandRanges(const std::string& text, MakeDraw draw)
{
    std::string result = text;
    for (;;) {
        if (result.find('$') == std::string::npos) {
            return result;
        }
        // The search is for "$[", so a lone "$" in front of a range does not stop it: "a$b$[1-1]"
        // becomes "a$b1" before the text is returned.
        const size_t c = result.find("$[");
        const size_t d = c == std::string::npos ? c : result.find(']', c + 2);
        if (d == std::string::npos) {
            return result;
        }
        const std::vector<std::string> parts = kuvo::Split("-", result.substr(c + 2, d - c - 2));
        int32_t n = 0;
        if (parts.size() >= 2) {
            const int32_t low = ReadIntOrZero(parts[0]);
            const int32_t high = ReadIntOrZero(parts[1]);
            n = low + static_cast<int32_t>(draw() * (static_cast<double>(high) - low + 1.0));
        } else {
            logger_error << "Error in parsing, no end in sight"
                         << "\n";
        }
        // The inserted number contains no "$", so each pass removes a range and the loop ends.
        // "tree_$[1-3]" with a draw of 0.5 becomes "tree_2".
        result = result.substr(0, c) + std::to_string(n) + result.substr(d + 1);
    }
}

} // namespace

std::string ExpandRandomRangeMacrosAt(const std::string& text, int32_t x, int32_t y, uint32_t seed)
{
    // Because the generator is rebuilt per range, equal ranges in one text get equal numbers.
    return ExpandRanges(text, [&] {
        PositionSeededRandom generator(static_cast<double>(x), static_cast<double>(y), seed);
        return generator.Next();
    });
}

std::string ExpandRandomRangeMacrosWith(const std::string& text, kuvo::RandomGenerator& generator)
{
    // Only ranges with a "-" consume a draw, so a malformed one does not shift the numbers of
    // those after it.
    return ExpandRanges(text, [&] { return generator.Next(); });
}

} // namespace worldgen
