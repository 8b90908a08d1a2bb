#include "utils/kuvo_assert.h"

#include <gtest/gtest.h>
#include <unistd.h>

TEST(KuvoAssert, PrintsExpressionFileAndLineToStdoutThenStops)
{
    // The message goes to standard output; death tests read standard error, so join them.
    EXPECT_DEATH(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            KUVO_ASSERT(1 + 1 == 3);
        },
        "Assert failed: \\(1 \\+ 1 == 3\\) in .*assert_test.cpp at line [0-9]+");
}

TEST(KuvoAssert, PassingCheckDoesNothing)
{
    int calls = 0;
    KUVO_ASSERT(++calls == 1);
    EXPECT_EQ(calls, 1);
}
