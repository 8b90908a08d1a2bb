#pragma once
// kuvo::PrefetchLine: asks for the cache line of p to be loaded. The compiler's dead-code pass may drop
// its prefetch builtin from a loop whose loads it can see (it did from the bodies' whole-cell moves, which
// then never prefetched); an instruction written out stays.

namespace kuvo {

inline void PrefetchLine(const void* p)
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(p)));
#else
    __builtin_prefetch(p);
#endif
}

} // namespace kuvo
