#include "utils/random/random.h"
#include "utils/random/random_stream.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

std::vector<int> Draws(int count)
{
    std::vector<int> draws;
    for (int i = 0; i < count; ++i) {
        draws.push_back(RandomInRange(0, 1000000));
    }
    return draws;
}

} // namespace

TEST(RandomStream, StreamsFollowFromTheSeedAndTheirNameAndNumberAlone)
{
    const kuvo::RandomStream a = kuvo::MakeRandomStream(777, "rain");
    const kuvo::RandomStream again = kuvo::MakeRandomStream(777, "rain");
    EXPECT_EQ(a.fast, again.fast);
    EXPECT_EQ(a.park_miller, again.park_miller);
    for (const kuvo::RandomStream& other :
         {kuvo::MakeRandomStream(778, "rain"), kuvo::MakeRandomStream(777, "raim"),
          kuvo::MakeRandomStream(777, "rain", 1)}) {
        EXPECT_NE(other.fast, a.fast);
        EXPECT_NE(other.park_miller, a.park_miller);
    }
    // Every seed gives a state the Park-Miller generator can step.
    for (uint32_t seed : {0u, 1u, 0xFFFFFFFFu}) {
        const kuvo::RandomStream s = kuvo::MakeRandomStream(seed, "");
        EXPECT_GE(s.park_miller, 1.0);
        EXPECT_LT(s.park_miller, 2147483647.0);
    }
}

TEST(RandomStream, DrawsInsideAScopeStepOnlyItsStreamAndScopesNest)
{
    SetFastRandSeed(42);
    const std::vector<int> plain = Draws(5);
    SetFastRandSeed(42);
    kuvo::RandomStream first = kuvo::MakeRandomStream(1, "first");
    kuvo::RandomStream second = kuvo::MakeRandomStream(1, "second");
    std::vector<int> in_first;
    {
        kuvo::ScopedRandomStream outer(&first);
        in_first = Draws(3);
        {
            kuvo::ScopedRandomStream inner(&second);
            Draws(7);
            EXPECT_EQ(kuvo::CurrentRandomStream(), &second);
            kuvo::ScopedRandomStream none(nullptr); // no stream: the current one stays
            EXPECT_EQ(kuvo::CurrentRandomStream(), &second);
        }
        EXPECT_EQ(kuvo::CurrentRandomStream(), &first);
        GlobalRandom();
    }
    EXPECT_EQ(kuvo::CurrentRandomStream(), nullptr);
    // The default generator never moved: the draws outside go on as if no stream had drawn.
    EXPECT_EQ(Draws(5), plain);
    // The first stream's draws do not depend on what the second drew in between.
    kuvo::RandomStream replay = kuvo::MakeRandomStream(1, "first");
    kuvo::ScopedRandomStream scope(&replay);
    EXPECT_EQ(Draws(3), in_first);
}

TEST(RandomStream, NamedStreamsStartAnewFromEachSeedAndStayPerThread)
{
    kuvo::SeedRandomStreams(99);
    kuvo::RandomStream* weather = kuvo::RandomStreamNamed("weather test");
    EXPECT_EQ(kuvo::RandomStreamNamed("weather test"), weather);
    std::vector<int> first;
    {
        kuvo::ScopedRandomStream scope(weather);
        first = Draws(4);
    }
    kuvo::SeedRandomStreams(99);
    EXPECT_EQ(kuvo::RandomStreamNamed("weather test"), weather); // the same stream, seeded anew
    {
        kuvo::ScopedRandomStream scope(weather);
        EXPECT_EQ(Draws(4), first);
    }
    kuvo::SeedRandomStreams(100);
    {
        kuvo::ScopedRandomStream scope(weather);
        EXPECT_NE(Draws(4), first);
    }
    // A stream made current on one thread is not current on another.
    kuvo::ScopedRandomStream scope(weather);
    kuvo::RandomStream* seen = weather;
    std::thread([&seen] { seen = kuvo::CurrentRandomStream(); }).join();
    EXPECT_EQ(seen, nullptr);
}
