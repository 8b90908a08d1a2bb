#include "grid/cells/rule_draws.h"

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

} // namespace
