#pragma once
// The running world's generator as the movement rules draw from it.

#include "grid/core/grid_random.h"
#include "grid/core/igrid_world.h"

#include <array>
#include <cstdint>

namespace grid {

// n steps of seed * a + c are seed * a^n + c * (a^(n-1) + ... + 1), wrapping: RuleDraws::Skip's table.
constexpr int32_t kMaxRandomSkip = 8;
struct RandomSkip
{
    uint32_t mul;
    uint32_t add;
};
constexpr std::array<RandomSkip, kMaxRandomSkip + 1> MakeRandomSkips()
{
    std::array<RandomSkip, kMaxRandomSkip + 1> skips{};
    skips[0] = {1u, 0u};
    for (int32_t n = 1; n <= kMaxRandomSkip; ++n) {
        skips[n] = {skips[n - 1].mul * kRandomMultiplier,
                    skips[n - 1].add * kRandomMultiplier + kRandomIncrement};
    }
    return skips;
}
inline constexpr std::array<RandomSkip, kMaxRandomSkip + 1> kRandomSkips = MakeRandomSkips();

// The world's generator state held in a register over one rule. The rules store bytes (infos, flags,
// counters) between their draws, and any of those may alias the world's state: drawn from the world,
// every draw would load the state again and wait for the last draw's store. Each draw here writes the
// state through, so the world's is current for whatever reads it; nothing that a rule calls while it
// holds one draws from the world (its reach, its dirty marks and the cells it takes back do not).
// Stands in for the world where the rules pass it on.
class RuleDraws
{
public:
    [[gnu::always_inline]] explicit RuleDraws(IGridWorld* world) : mWorld(world), mSeed(world->seed) {}
    RuleDraws(const RuleDraws&) = delete;
    RuleDraws& operator=(const RuleDraws&) = delete;

    [[gnu::always_inline]] IGridWorld* operator->() const { return mWorld; }
    [[gnu::always_inline]] operator IGridWorld*() const { return mWorld; }

    // The world's Step, RandomPercent, RandomRange and RandomFloat.
    [[gnu::always_inline]] int32_t Step()
    {
        const int32_t r = RandomStepSeed(mSeed);
        mWorld->seed = mSeed;
        return r;
    }
    [[gnu::always_inline]] int32_t Percent() { return Step() % 101; }
    [[gnu::always_inline]] int32_t Range(int32_t a, int32_t b)
    {
        const int32_t r = RandomRange(mSeed, a, b);
        mWorld->seed = mSeed;
        return r;
    }
    [[gnu::always_inline]] float Float(float a, float b)
    {
        const float r = RandomFloat(mSeed, a, b);
        mWorld->seed = mSeed;
        return r;
    }
    // The state after the last draw.
    [[gnu::always_inline]] uint32_t Seed() const { return mSeed; }
    // The state `n` steps on (0 <= n <= kMaxRandomSkip) in one multiply and add: for a run of draws whose
    // values the rule has shown cannot matter, which need not be drawn one after the other.
    [[gnu::always_inline]] void Skip(int32_t n)
    {
        mSeed = mSeed * kRandomSkips[n].mul + kRandomSkips[n].add;
        mWorld->seed = mSeed;
    }

private:
    IGridWorld* mWorld;
    uint32_t mSeed;
};

} // namespace grid
