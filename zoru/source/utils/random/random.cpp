#include "utils/random/random.h"

#include "utils/kuvo_assert.h"
#include "utils/random/random_stream.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr int32_t kParkMillerModulus = 2147483647;
constexpr int32_t kParkMillerQuotient = 127773; // modulus div 16807
constexpr int32_t kParkMillerRemainder = 2836;  // modulus mod 16807
constexpr double kParkMillerScale = 4.656612875e-10;

// Relaxed loads and stores: the same unsynchronised generator (callers on other threads may lose or repeat
// a step), without a data race.
std::atomic<int32_t> gFastRandState{0};
double gGlobalRandomState = 0.0;

int FastRandStep(uint32_t& state)
{
    // Unsigned arithmetic gives the 32-bit wrap-around without signed overflow.
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

// The state's integer part. A state beyond the int range (a seed read as an unsigned 32-bit number) wraps
// modulo 2^32, as a 32-bit integer would, instead of an undefined conversion.
int32_t StateToInt(double state)
{
    const double whole = std::trunc(state);
    if (whole >= -2147483648.0 && whole < 2147483648.0) {
        return static_cast<int32_t>(whole);
    }
    if (!std::isfinite(whole)) {
        return 0;
    }
    double wrapped = std::fmod(whole, 4294967296.0);
    if (wrapped < 0.0) {
        wrapped += 4294967296.0;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(wrapped));
}

// One Park-Miller step on a state, shared by every generator of that kind.
double ParkMillerStep(double& state)
{
    // Schrage's method: 16807 × s mod (2^31 - 1) without leaving 32 bits.
    int32_t s = StateToInt(state);
    s = 16807 * (s % kParkMillerQuotient) - kParkMillerRemainder * (s / kParkMillerQuotient);
    if (s <= 0) {
        s += kParkMillerModulus;
    }
    state = s;
    return s * kParkMillerScale;
}

// Seeds every global generator from the clock before main runs.
struct ClockSeeding
{
    ClockSeeding()
    {
        const time_t now = std::time(nullptr);
        std::srand(static_cast<unsigned>(now));
        SetGlobalRandomSeed(static_cast<double>(now));
        SetFastRandSeed(static_cast<int>(now));
    }
};
const ClockSeeding gClockSeeding;

} // namespace

namespace kuvo {

void RandomGenerator::SetSeed(double x)
{
    mState = x;
    Next();
}

double RandomGenerator::Next()
{
    const double seed = mState;
    KUVO_ASSERT(seed);
    return ParkMillerStep(mState);
}

int32_t RandomGenerator::RandomInt(int32_t low, int32_t high)
{
    const double span = static_cast<double>(high) - static_cast<double>(low) + 1.0;
    return low + static_cast<int32_t>(Next() * span);
}

} // namespace kuvo

void SetFastRandSeed(int seed)
{
    gFastRandState.store(seed ^ 12, std::memory_order_relaxed);
    kuvo::SeedRandomStreams(static_cast<uint32_t>(seed));
}

void SetGlobalRandomSeed(double x)
{
    gGlobalRandomState = x;
}

void SeedEngineRandom(int seed)
{
    std::printf("Setting random seed: %d\n", seed);
    std::srand(static_cast<unsigned>(seed));
    SetGlobalRandomSeed(seed);
    SetFastRandSeed(seed);
}

int FastRand()
{
    if (kuvo::RandomStream* stream = kuvo::CurrentRandomStream()) {
        return FastRandStep(stream->fast);
    }
    uint32_t state = static_cast<uint32_t>(gFastRandState.load(std::memory_order_relaxed));
    const int value = FastRandStep(state);
    gFastRandState.store(static_cast<int32_t>(state), std::memory_order_relaxed);
    return value;
}

kuvo::math::CVector2<float> UnseededStartPosition()
{
    uint32_t state = 0;
    const float x = static_cast<float>(FastRandStep(state)) / 32767.0f * 1024.0f;
    const float y = static_cast<float>(FastRandStep(state)) / 32767.0f * 512.0f;
    return {x, y};
}

int RandomInRange(int low, int high)
{
    // Bounds from data may come the wrong way round; an empty or negative span must never divide.
    if (high < low) {
        return low;
    }
    const int64_t span = static_cast<int64_t>(high) - low + 1;
    return static_cast<int>(low + FastRand() % span);
}

int RandomBetween(int a, int b)
{
    if (a == b) {
        return a;
    }
    if (b < a) {
        return RandomInRange(b, a);
    }
    return RandomInRange(a, b);
}

bool RandomChance(int percent)
{
    const int roll = RandomInRange(1, 100);
    return percent >= roll;
}

float RandomFloat(float low, float high)
{
    return static_cast<float>(FastRand()) / 32767.0f * (high - low) + low;
}

double RandomDouble(double low, double high)
{
    return static_cast<double>(FastRand()) / 32767.0 * (high - low) + low;
}

float RandomFloatBetween(float a, float b)
{
    if (a > b) {
        return RandomFloat(b, a);
    }
    return RandomFloat(a, b);
}

int RandomFromValueRangeInt(const ValueRangeInt& range)
{
    return RandomBetween(range.min, range.max);
}

float RandomFromValueRange(const ValueRange& range)
{
    return RandomFloatBetween(range.min, range.max);
}

kuvo::math::CVector2<float> RandomPointInAABB(const types::aabb& box)
{
    const float x = RandomFloatBetween(box.min_x, box.max_x);
    const float y = RandomFloatBetween(box.min_y, box.max_y);
    return kuvo::math::CVector2<float>(x, y);
}

double GlobalRandom()
{
    if (kuvo::RandomStream* stream = kuvo::CurrentRandomStream()) {
        return ParkMillerStep(stream->park_miller);
    }
    const double seed = gGlobalRandomState;
    KUVO_ASSERT(seed);
    return ParkMillerStep(gGlobalRandomState);
}

kuvo::RandomGenerator* GetThreadRandom()
{
    thread_local kuvo::RandomGenerator generator = [] {
        kuvo::RandomGenerator seeded;
        seeded.SetSeed(2357.12479035);
        return seeded;
    }();
    return &generator;
}
