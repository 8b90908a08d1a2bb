/*
 * Prints where a check failed and flushes before aborting, because abort may discard buffered
 * output.
 */
#include "utils/kuvo_assert.h"

#include <cstdio>
#include <cstdlib>

namespace kuvo::impl {

void AssertFailed(const char* expression, const char* file, int line)
{
    std::printf("Assert failed: (%s) in %s at line %d\n", expression, file, line);
    std::fflush(stdout);
    std::abort();
}

} // namespace kuvo::impl
