#pragma once
// The 32-bit random state that every cell rule draws from. Each world object (the world and every
// update area) carries its own, so concurrently updated areas never share a generator.
// One step: seed = seed * 214013 + 2531011 (wrapping), r = (seed >> 16) & 0x7FFF.

#include "utils/random/random_stream.h"

#include <cstdint>
#include <string_view>

// A stream of the engine generators for one step of the cell world's own work (its update, its
// scheduling, an area it makes), from the streams' seed, the step's name and a number (the frame, the
// area's key): what anything else drew before, in this frame or an earlier one, moves none of its draws.
kuvo::RandomStream CellWorldStream(std::string_view step, uint64_t number);

namespace grid {

// The step's constants.
constexpr uint32_t kRandomMultiplier = 214013u;
constexpr uint32_t kRandomIncrement = 2531011u;

// The same steps over a bare state that is not part of a world object; each draws one step. Forced
// inline: the cell rules draw several times per cell update, and the unity build's large units would
// otherwise call it.
[[gnu::always_inline]] inline int32_t RandomStepSeed(uint32_t& seed)
{
    seed = seed * kRandomMultiplier + kRandomIncrement;
    return static_cast<int32_t>((seed >> 16) & 0x7FFFu);
}
inline int32_t RandomUpTo(uint32_t& seed, int32_t n)
{
    return RandomStepSeed(seed) % (n + 1);
}
inline int32_t RandomRange(uint32_t& seed, int32_t a, int32_t b)
{
    return a + RandomStepSeed(seed) % (b - a + 1);
}
inline float RandomFloat(uint32_t& seed, float a, float b)
{
    return a + (static_cast<float>(RandomStepSeed(seed)) / 32767.0f) * (b - a);
}

class GridRandomUtility
{
public:
    // Seeded with the platform's random seed XOR 12.
    GridRandomUtility();
    explicit GridRandomUtility(uint32_t seed) : seed(seed) {}
    virtual ~GridRandomUtility() = default;

    // One step; r in 0..32767.
    int32_t Step() { return RandomStepSeed(seed); }
    int32_t RandomPercent() { return Step() % 101; }
    int32_t RandomRange(int32_t a, int32_t b) { return grid::RandomRange(seed, a, b); }
    int32_t RandomUpTo(int32_t n) { return grid::RandomUpTo(seed, n); }
    float RandomFloat(float a, float b) { return grid::RandomFloat(seed, a, b); }
    // Heads or tails: bit 16 of the state after one step (the lowest bit of r).
    int32_t Coin()
    {
        Step();
        return static_cast<int32_t>((seed >> 16) & 1u);
    }
    // By (seed >> 16) & 3: 0 x-1, 1 x+1, 2 y-1, 3 y+1. Inline, as RandomStep3: the rules' reactions
    // and stains pick a neighbour by them on every try.
    void RandomStep4(int32_t& x, int32_t& y)
    {
        Step();
        const uint32_t pick = (seed >> 16) & 3u;
        x += pick == 0 ? -1 : (pick == 1 ? 1 : 0);
        y += pick == 2 ? -1 : (pick == 3 ? 1 : 0);
    }
    // By r mod 3: 0 a-1, 1 a+1, 2 b+1.
    void RandomStep3(int32_t& a, int32_t& b)
    {
        const int32_t pick = Step() % 3;
        a += pick == 0 ? -1 : (pick == 1 ? 1 : 0);
        b += pick == 2 ? 1 : 0;
    }

    uint32_t seed = 0;
};

} // namespace grid
