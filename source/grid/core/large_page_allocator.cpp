#include "grid/core/large_page_allocator.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace grid {

namespace {

constexpr std::align_val_t kLargePageAlignment{kLargePageBytes};

} // namespace

void* AllocateOnLargePages(std::size_t bytes)
{
    if (bytes < kLargePageBytes) {
        return ::operator new(bytes);
    }
    void* storage = ::operator new(bytes, kLargePageAlignment);
#ifdef __linux__
    // Only the whole large pages: the tail past the last one stays on small pages, so that an array a
    // little over a large page does not take two.
    madvise(storage, bytes / kLargePageBytes * kLargePageBytes, MADV_HUGEPAGE);
#endif
    return storage;
}

void FreeOnLargePages(void* storage, std::size_t bytes)
{
    if (bytes < kLargePageBytes) {
        ::operator delete(storage);
        return;
    }
    ::operator delete(storage, kLargePageAlignment);
}

} // namespace grid
