/*
 * Hashes a seed, a name and a number into generator states, keeps the named ones in a registry
 * behind a mutex, and holds a per-thread pointer to the state in use. Seeding rewrites the
 * registered states in place. Scope objects swap the thread's pointer and put it back, so they
 * must end in the reverse order of their start, on the thread that made them.
 */
#include "utils/random/random_stream.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace kuvo {

namespace {

constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;
constexpr uint32_t kParkMillerModulus = 2147483647u;

uint64_t Mix(uint64_t x)
{
    // The finaliser of SplitMix64: nearby inputs give unrelated outputs.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

struct NamedStreams
{
    std::mutex lock;
    uint32_t seed = 1;
    // Each stream has its own heap object and no entry is removed, which keeps handed-out pointers
    // valid. std::less<> lets find take a string_view without building a string.
    std::map<std::string, std::unique_ptr<RandomStream>, std::less<>> streams;
};

NamedStreams& Named()
{
    // Never deleted, so streams remain usable while other static objects are destroyed at exit.
    static NamedStreams* const named = new NamedStreams();
    return *named;
}

thread_local RandomStream* tCurrent = nullptr;

} // namespace

RandomStream MakeRandomStream(uint32_t seed, std::string_view name, uint64_t number)
{
    uint64_t hash = kFnvOffset;
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * kFnvPrime;
    }
    // The number is mixed before it meets the seed: XORed in raw, seed 1 with number 2 would equal
    // seed 2 with number 1.
    const uint64_t bits = Mix(Mix(hash ^ seed) ^ Mix(number));
    RandomStream stream;
    stream.fast = static_cast<uint32_t>(bits);
    // 1 .. modulus - 1: the states the Park-Miller generator can hold.
    stream.park_miller = static_cast<double>(1u + static_cast<uint32_t>(bits >> 32) % (kParkMillerModulus - 1u));
    return stream;
}

RandomStream* RandomStreamNamed(std::string_view name)
{
    NamedStreams& named = Named();
    std::lock_guard<std::mutex> guard(named.lock);
    auto at = named.streams.find(name);
    if (at == named.streams.end()) {
        auto stream = std::make_unique<RandomStream>(MakeRandomStream(named.seed, name));
        at = named.streams.emplace(std::string(name), std::move(stream)).first;
    }
    return at->second.get();
}

void SeedRandomStreams(uint32_t seed)
{
    NamedStreams& named = Named();
    std::lock_guard<std::mutex> guard(named.lock);
    // Kept for streams made later. The lock does not cover draws, so no other thread may be
    // stepping a named stream during this call.
    named.seed = seed;
    for (auto& [name, stream] : named.streams) {
        *stream = MakeRandomStream(seed, name);
    }
}

uint32_t GetRandomStreamsSeed()
{
    NamedStreams& named = Named();
    std::lock_guard<std::mutex> guard(named.lock);
    return named.seed;
}

RandomStream* CurrentRandomStream()
{
    return tCurrent;
}

ScopedRandomStream::ScopedRandomStream(RandomStream* stream) : mPrevious(tCurrent), mSwitched(stream != nullptr)
{
    if (mSwitched) {
        tCurrent = stream;
    }
}

ScopedRandomStream::~ScopedRandomStream()
{
    if (mSwitched) {
        tCurrent = mPrevious;
    }
}

} // namespace kuvo
