#include "grid/cells/rule_draws.h"
#include "grid/core/grid_random.h"

#include <gtest/gtest.h>

namespace {

// A skip of n must leave the state where n draws would, for every n the rules skip and any state,
// wrap-around included: the world's later draws depend on it.
TEST(RandomSkips, LeaveTheStateWhereAsManySteps)
{
    for (const uint32_t start : {0u, 1u, 12345u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        uint32_t stepped = start;
        for (int32_t n = 0; n <= grid::kMaxRandomSkip; ++n) {
            SCOPED_TRACE(testing::Message() << "start " << start << ", n " << n);
            const grid::RandomSkip& skip = grid::kRandomSkips[static_cast<size_t>(n)];
            EXPECT_EQ(start * skip.mul + skip.add, stepped);
            grid::RandomStepSeed(stepped);
        }
    }
}

// A coin takes one step and reads bit 16 of the new state, so it lands both ways and the draws after
// it follow as after any other single draw.
TEST(GridRandom, ACoinIsTheSeventeenthBitOfTheSteppedState)
{
    int32_t heads = 0;
    for (const uint32_t start : {0u, 1u, 12345u, 0x7FFFFFFFu, 0xFFFFFFFFu, 0x00010000u, 0xCAFEF00Du}) {
        SCOPED_TRACE(start);
        grid::GridRandomUtility coin(start);
        uint32_t stepped = start;
        grid::RandomStepSeed(stepped);
        const int32_t side = coin.Coin();
        EXPECT_EQ(side, static_cast<int32_t>((stepped >> 16) & 1u));
        EXPECT_EQ(coin.seed, stepped);
        heads += side;
    }
    EXPECT_GT(heads, 0);
    EXPECT_LT(heads, 7);
}

} // namespace
