#pragma once
// The program's random numbers.
// - FastRand: one global 15-bit linear congruential generator behind the everyday range functions
//   (RandomInRange, RandomFloat, RandomChance ...). Unsynchronised: main thread only.
// - kuvo::RandomGenerator: a seedable Park-Miller minimal-standard generator whose state is a double, for
//   sequences that must follow from a seed. GlobalRandom steps one global instance of the same kind.
// - GetThreadRandom: one kuvo::RandomGenerator per thread, for worker threads.
// All global generators are seeded from the clock during static initialisation and again by
// SeedEngineRandom. While a random stream is current on a thread (random_stream.h), FastRand and
// GlobalRandom step that stream instead of the global state.

#include "utils/math/aabb.h"
#include "utils/math/value_range.h"
#include "utils/math/vector2.h"

#include <cstdint>

namespace kuvo {

class RandomGenerator
{
public:
    // State = x, then one draw whose result is dropped. x must not be 0.
    void SetSeed(double x);

    // One Park-Miller step (state × 16807 mod 2^31 - 1); returns the new state × 4.656612875e-10, a value
    // strictly between 0 and 1. A state of 0 stops the program with an assertion.
    double Next();

    // low + truncate(Next() × (high − low + 1)): low .. high, both included, for high ≥ low.
    int32_t RandomInt(int32_t low, int32_t high);

    // An integer in 1 .. 2147483646 after the first draw.
    double GetState() const { return mState; }

private:
    double mState = 0.0;
};

} // namespace kuvo

// [SECTION] Seeding

// FastRand's state = seed XOR 12, and every named random stream starts anew from the seed
// (random_stream.h), so that whatever seeds the engine's generators repeats every stream's draws too.
void SetFastRandSeed(int seed);

// The global Park-Miller state = x; nothing is drawn. x must not be 0.
void SetGlobalRandomSeed(double x);

// Writes "Setting random seed: <seed>\n" to standard output, then seeds the C library's generator, the
// global Park-Miller generator and FastRand with it. The seed is passed on unchanged: 0 would stop the
// program at the next global Park-Miller draw.
void SeedEngineRandom(int seed);

// [SECTION] FastRand and its range functions

// 0..32767: state = state × 214013 + 2531011 (wrapping), result = bits 16-30 of the new state.
int FastRand();

// The first two RandomFloat draws of an unseeded FastRand, (0 .. 1024, 0 .. 512), worked out on a state
// of its own: always (1.1875362, 120.61305). The stand-alone tools start their pointer there; the game's
// generators are left as they are, so no seeded world moves.
kuvo::math::CVector2<float> UnseededStartPosition();

// low .. high, both included; high below low gives low without a draw.
int RandomInRange(int low, int high);

// Between a and b in either order; a itself (without a draw) when they are equal.
int RandomBetween(int a, int b);

// True with the given chance in percent: 0 or less never, 100 or more always. Always one draw.
bool RandomChance(int percent);

// low .. high, both reachable, in float arithmetic; one draw also when low equals high.
float RandomFloat(float low, float high);

// The same in double arithmetic.
double RandomDouble(double low, double high);

// RandomFloat with the smaller bound first.
float RandomFloatBetween(float a, float b);

int RandomFromValueRangeInt(const ValueRangeInt& range);
float RandomFromValueRange(const ValueRange& range);

// x is drawn first, then y.
kuvo::math::CVector2<float> RandomPointInAABB(const types::aabb& box);

// [SECTION] Park-Miller generators

// One step of the global Park-Miller generator.
double GlobalRandom();

// Calls GlobalRandom, for algorithms that take a generator object.
struct GlobalRandomFunc
{
    double operator()() const { return GlobalRandom(); }
};

// The calling thread's generator, seeded with 2357.12479035 on the thread's first call, so every thread
// starts the same sequence. It lives as long as its thread.
kuvo::RandomGenerator* GetThreadRandom();
