#pragma once
// Random choices that depend only on a world position and the world seed, the expansion of random
// ranges ("$[lo-hi]") in file names by position, and the seed draws of the world generator.

#include "utils/random/random.h"

#include <cstdint>
#include <string>

namespace worldgen {

// A generator seeded from a position and the world seed: the same place in the same world always
// makes the same choices.
class PositionSeededRandom : public kuvo::RandomGenerator
{
public:
    PositionSeededRandom(double x, double y, uint32_t seed);
};

// a + trunc(draw × (b - a + 1)): a..b.
int32_t RandomIntBetween(kuvo::RandomGenerator& generator, int32_t a, int32_t b);

// One draw as a 32-bit seed: draw × 4294967295, truncated (never 4294967295).
uint32_t RandomUint32(kuvo::RandomGenerator& generator);

// Replaces every "$[lo-hi]" of the text, left to right, by lo + trunc(r × (hi - lo + 1)), r drawn
// from PositionSeededRandom(x, y, seed) freshly for each range. A range without "-" logs
// "Error in parsing, no end in sight" and becomes 0. A "$" that does not begin a complete range ends
// the expansion: the text is returned as it then stands.
std::string ExpandRandomRangeMacrosAt(const std::string& text, int32_t x, int32_t y, uint32_t seed);
// The same with every range drawn from one given generator, in order.
std::string ExpandRandomRangeMacrosWith(const std::string& text, kuvo::RandomGenerator& generator);

} // namespace worldgen
