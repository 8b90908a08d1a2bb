#pragma once
// grid::LargePageAllocator: a std::vector allocator whose large arrays start on a large page (2 MiB)
// and ask the system to back their whole large pages with large ones. A chunk's slot array is one large
// page: the write-back of a body and the cell rules step from row to row of it, a small page apart, and
// with small pages nearly every row misses the address translation cache. The cell pool takes its blocks
// here too. Small arrays come from the heap as usual.

#include <cstddef>
#include <new>

namespace grid {

inline constexpr std::size_t kLargePageBytes = 2 * 1024 * 1024;

// Storage of `bytes` bytes; only a request: without large pages it works the same.
void* AllocateOnLargePages(std::size_t bytes);
// Returns storage from AllocateOnLargePages of the same size.
void FreeOnLargePages(void* storage, std::size_t bytes);

template <typename T> struct LargePageAllocator
{
    using value_type = T;

    LargePageAllocator() = default;
    template <typename U> LargePageAllocator(const LargePageAllocator<U>&) {}

    T* allocate(std::size_t n) { return static_cast<T*>(AllocateOnLargePages(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { FreeOnLargePages(p, n * sizeof(T)); }

    template <typename U> bool operator==(const LargePageAllocator<U>&) const { return true; }
    template <typename U> bool operator!=(const LargePageAllocator<U>&) const { return false; }
};

} // namespace grid
