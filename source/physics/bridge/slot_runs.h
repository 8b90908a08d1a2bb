#pragma once
// The loops of a body's whole-cell move over one stretch of a row of slots: a few dozen slots or infos,
// compared, written or copied two slots or eight infos at a time where the baseline vector instructions
// allow. A stretch of four or more slots (eight or more infos) ends with one group that overlaps the one
// before it, so that no stretch needs a loop of single places after the groups.

#include "grid/core/grid_chunk_map.h"
#include "utils/memory/prefetch_line.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace grid {

class ICell;

using kuvo::PrefetchLine;

// Whether the n slots hold the pointers at, at + stride, at + 2 stride, ...
inline bool HoldsStrided(ICell* const* slots, uintptr_t at, intptr_t stride, int32_t n)
{
#if defined(__SSE2__)
    if (n >= 4) {
        const auto want_at = [&](int32_t k) {
            const uintptr_t first = at + static_cast<uintptr_t>(k * stride);
            return _mm_set_epi64x(static_cast<int64_t>(first + static_cast<uintptr_t>(stride)),
                                  static_cast<int64_t>(first));
        };
        const auto differs = [&](int32_t k) {
            const __m128i* p = reinterpret_cast<const __m128i*>(slots + k);
            const __m128i two = _mm_set1_epi64x(2 * static_cast<int64_t>(stride));
            const __m128i want = want_at(k);
            return _mm_or_si128(_mm_xor_si128(_mm_loadu_si128(p), want),
                                _mm_xor_si128(_mm_loadu_si128(p + 1), _mm_add_epi64(want, two)));
        };
        __m128i any = differs(n - 4);
        for (int32_t k = 0; k + 4 <= n; k += 4) {
            any = _mm_or_si128(any, differs(k));
        }
        return _mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) == 0xFFFF;
    }
#endif
    uintptr_t differs = 0;
    for (int32_t k = 0; k < n; ++k) {
        differs |= reinterpret_cast<uintptr_t>(slots[k]) ^ (at + static_cast<uintptr_t>(k * stride));
    }
    return differs == 0;
}

// The n slots take the pointers at, at + stride, at + 2 stride, ...
inline void WriteStrided(ICell** slots, uintptr_t at, intptr_t stride, int32_t n)
{
    int32_t k = 0;
#if defined(__SSE2__)
    __m128i pair =
        _mm_set_epi64x(static_cast<int64_t>(at + static_cast<uintptr_t>(stride)), static_cast<int64_t>(at));
    const __m128i two = _mm_set1_epi64x(2 * static_cast<int64_t>(stride));
    for (; k + 2 <= n; k += 2) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(slots + k), pair);
        pair = _mm_add_epi64(pair, two);
    }
#endif
    for (; k < n; ++k) {
        slots[k] = reinterpret_cast<ICell*>(at + static_cast<uintptr_t>(k * stride));
    }
}

// Copies n infos between arrays that do not overlap; true when one of them names no material.
inline bool CopyInfos(const SlotInfo* from, SlotInfo* to, int32_t n)
{
#if defined(__SSE2__)
    static_assert(sizeof(SlotInfo) == 2, "an info is one 16-bit lane: kind low, material high");
    if (n >= 8) {
        const __m128i material = _mm_set1_epi16(static_cast<int16_t>(0xFF00));
        const __m128i none = _mm_set1_epi16(static_cast<int16_t>(kSlotNoMaterial << 8));
        const auto copy = [&](int32_t k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k), v);
            return _mm_cmpeq_epi16(_mm_and_si128(v, material), none);
        };
        __m128i unnamed = copy(n - 8);
        for (int32_t k = 0; k + 8 <= n; k += 8) {
            unnamed = _mm_or_si128(unnamed, copy(k));
        }
        return _mm_movemask_epi8(unnamed) != 0;
    }
#endif
    bool unnamed = false;
    for (int32_t k = 0; k < n; ++k) {
        const SlotInfo info = from[k];
        unnamed |= info.material == kSlotNoMaterial;
        to[k] = info;
    }
    return unnamed;
}

} // namespace grid
