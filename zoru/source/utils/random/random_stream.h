#pragma once
// Random streams: each system, area and job of the game draws from a generator of its own, so that a
// change of one's draws, or of the data it reads, moves no other's.
//
// A stream holds the state of both engine generators (FastRand and the Park-Miller one, random.h). While a
// ScopedRandomStream holds a stream on a thread, every draw of those generators on that thread steps the
// stream; without one, draws step the program's default generators, as before.
//
// A named stream (RandomStreamNamed) is seeded from the streams' seed and its name; SeedRandomStreams
// seeds every named stream anew (when a world begins, from its seed). An area's or a job's stream is a
// value (MakeRandomStream) seeded from a seed, a name and a number, held by whoever runs the area or job.
//
// A named stream is driven by one thread at a time (its system, its job); the list of named streams has
// a lock of its own.

#include <cstdint>
#include <string_view>

namespace kuvo {

struct RandomStream
{
    uint32_t fast = 0;
    double park_miller = 1.0; // never 0: the Park-Miller generator cannot leave it
};

// A stream from the seed, the name and the number: the same three always give the same stream, and
// streams of different names or numbers start apart.
RandomStream MakeRandomStream(uint32_t seed, std::string_view name, uint64_t number = 0);

// The program's stream of that name, made on first use from the streams' seed. The pointer stays valid
// as long as the program runs.
RandomStream* RandomStreamNamed(std::string_view name);

// Every named stream, those made already and those made later, starts anew from this seed.
void SeedRandomStreams(uint32_t seed);
uint32_t GetRandomStreamsSeed();

// The stream the engine generators step on this thread; null: the default generators.
RandomStream* CurrentRandomStream();

// Makes the stream current on this thread until the scope ends, then puts back the one before. A null
// stream leaves the current one.
class ScopedRandomStream
{
public:
    explicit ScopedRandomStream(RandomStream* stream);
    ~ScopedRandomStream();
    ScopedRandomStream(const ScopedRandomStream&) = delete;
    ScopedRandomStream& operator=(const ScopedRandomStream&) = delete;

private:
    RandomStream* mPrevious;
    bool mSwitched;
};

} // namespace kuvo
