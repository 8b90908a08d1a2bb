#pragma once
// Invariant checks that stay in release builds: a broken invariant is a bug in our
// own code, so we print where it broke and stop at once rather than run on corrupt state.

namespace kuvo::impl {
[[noreturn]] void AssertFailed(const char* expression, const char* file, int line);
}

#define KUVO_ASSERT(expr)                                                                                    \
    ((expr) ? static_cast<void>(0) : ::kuvo::impl::AssertFailed(#expr, __FILE__, __LINE__))
