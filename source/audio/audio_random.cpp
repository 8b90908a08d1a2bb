/*
 * Turns one mutex-guarded generator, seeded with 48271 on first use, into floats and integers
 * within a caller's range.
 */
#include "audio/audio_random.h"

#include "utils/random/random.h"

#include <mutex>

namespace {

std::mutex gAudioRandomMutex;

double Draw()
{
    static kuvo::RandomGenerator generator = [] {
        kuvo::RandomGenerator seeded;
        seeded.SetSeed(48271.0);
        return seeded;
    }();
    const std::lock_guard<std::mutex> lock(gAudioRandomMutex);
    return generator.Next();
}

} // namespace

float AudioRandomFloat(float low, float high)
{
    if (high < low) {
        return low;
    }
    return low + static_cast<float>(Draw()) * (high - low);
}

int32_t AudioRandomInRange(int32_t low, int32_t high)
{
    if (high < low) {
        return low;
    }
    // The 64-bit span holds even the full int32 range, and % span folds a draw of 1.0 back to low:
    // for 2..4, 3 % 3 gives 2.
    const int64_t span = static_cast<int64_t>(high) - low + 1;
    return static_cast<int32_t>(low + static_cast<int64_t>(Draw() * static_cast<double>(span)) % span);
}
