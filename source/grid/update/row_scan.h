#pragma once
// The quick scan of an area's pass over a row: which places it goes by without reading their slot or
// cell, told by their infos alone (SlotInfo), eight places at a time where the baseline vector
// instructions allow.

#include "grid/cells/cell_data.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/core/tile_outline_tracer.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace grid {

// A solid cell whose info names its material has nothing to do on a quick pass (SlotInfo).
[[gnu::always_inline]] inline bool IsQuietSolid(SlotInfo info)
{
    return info.kind == kCellTypeSolid && info.material != kSlotNoMaterial;
}

// The pass reads neither the slot nor the cell of a place whose info (kept in step with the slot) tells
// air, nor of a quiet solid cell except on a full pass: there its update asks its body whether
// reactions are allowed and then draws from the area's generator.
[[gnu::always_inline]] inline bool GoesBy(SlotInfo info, bool full)
{
    return info.kind == kSlotAir || (!full && IsQuietSolid(info));
}

#if defined(__SSE2__)
// Eight places at once: bit pairs (one a place, lowest first) of those the pass goes by and of those
// that hold air, from infos[at] on.
struct GoneByLanes
{
    uint32_t gone = 0;
    uint32_t air = 0;
};
constexpr int32_t kScanLanes = 8;
constexpr uint32_t kEveryScanLane = 0xFFFFu;

[[gnu::always_inline]] inline GoneByLanes GoneByAt(const SlotInfo* infos, int32_t at, bool full)
{
    static_assert(sizeof(SlotInfo) == 2, "an info is one 16-bit lane: kind low, material high");
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(infos + at));
    const __m128i kind = _mm_and_si128(v, _mm_set1_epi16(0x00FF));
    const __m128i air = _mm_cmpeq_epi16(kind, _mm_setzero_si128());
    __m128i gone = air;
    if (!full) {
        const __m128i solid = _mm_cmpeq_epi16(kind, _mm_set1_epi16(kCellTypeSolid));
        const __m128i unnamed =
            _mm_cmpeq_epi16(v, _mm_set1_epi16(static_cast<int16_t>(kCellTypeSolid | (kSlotNoMaterial << 8))));
        gone = _mm_or_si128(air, _mm_andnot_si128(unnamed, solid));
    }
    return {static_cast<uint32_t>(_mm_movemask_epi8(gone)), static_cast<uint32_t>(_mm_movemask_epi8(air))};
}

// The set bits of v, in a few instructions: the baseline instruction set has no count instruction, and the
// builtin calls a library function for it.
[[gnu::always_inline]] inline int32_t BitCount(uint32_t v)
{
    v = v - ((v >> 1) & 0x55555555u);
    v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
    v = (v + (v >> 4)) & 0x0F0F0F0Fu;
    return static_cast<int32_t>((v * 0x01010101u) >> 24);
}

// The places of the lane bits that hold a cell.
[[gnu::always_inline]] inline int32_t CellsIn(uint32_t air, uint32_t lanes)
{
    return BitCount(~air & lanes) / 2;
}
#endif

// The last index of the run from i towards `last` (i included) of a row's places that the pass goes by,
// counting those that hold a cell. No rule runs on the way, so each info is what the pass would meet on
// reaching it. Eight places are looked at a time while eight remain; the place at i goes by.
[[gnu::always_inline]] inline int32_t LastGoneBy(const SlotInfo* infos, int32_t i, int32_t step, int32_t last,
                                                 bool full, int32_t& counted)
{
#if defined(__SSE2__)
    // The places of a block, from i on: lanes 0 to 7 rightwards, lanes 7 down to 0 leftwards.
    while ((last - i) * step + 1 >= kScanLanes) {
        const GoneByLanes lanes = GoneByAt(infos, step > 0 ? i : i - (kScanLanes - 1), full);
        const uint32_t stop = ~lanes.gone & kEveryScanLane;
        if (stop == 0) {
            counted += CellsIn(lanes.air, kEveryScanLane);
            i += kScanLanes * step;
            continue;
        }
        // The places gone by before the first that stops the pass, in its direction.
        const int32_t gone =
            step > 0 ? __builtin_ctz(stop) / 2 : kScanLanes - 1 - (31 - __builtin_clz(stop)) / 2;
        const uint32_t bits = gone == 0  ? 0u
                              : step > 0 ? (1u << (2 * gone)) - 1u
                                         : kEveryScanLane & ~((1u << (2 * (kScanLanes - gone))) - 1u);
        counted += CellsIn(lanes.air, bits);
        return i + (gone - 1) * step;
    }
#endif
    for (;;) {
        // Past the last place (whole blocks reached it), or at one the pass does not go by.
        if ((last - i) * step < 0 || !GoesBy(infos[i], full)) {
            return i - step;
        }
        counted += infos[i].kind == kSlotAir ? 0 : 1;
        if (i == last) {
            return i;
        }
        i += step;
    }
}

// What the terrain pass's writes of no support (WriteTerrainByte) leave over a run of n places it goes by,
// bytes[k] and infos[k] being place k's support byte and info: every byte holds no support; `changed`
// when one did not; of the places whose byte changed, the last in the pass's order that holds a cell (a
// quiet solid one: its info names the material), or -1. Most bytes hold no support already: they are
// looked at together first.
struct ClearedSupport
{
    bool changed = false;
    int32_t named = -1;
};

inline ClearedSupport ClearSupportRun(uint8_t* bytes, const SlotInfo* infos, int32_t n, bool leftwards)
{
    uint8_t any = 0;
    for (int32_t k = 0; k < n; ++k) {
        any |= bytes[k] ^ kSupportNone;
    }
    ClearedSupport out;
    if (any == 0) {
        return out;
    }
    out.changed = true;
    for (int32_t k = 0; k < n; ++k) {
        if (bytes[k] == kSupportNone) {
            continue;
        }
        bytes[k] = kSupportNone;
        if (infos[k].kind != kSlotAir && (out.named < 0 || !leftwards)) {
            out.named = k;
        }
    }
    return out;
}

// Whether the pass reads any of the n places (eight or fewer: a line of slots) from infos[at] on.
inline bool ReadsAny(const SlotInfo* infos, int32_t at, int32_t n, bool full)
{
#if defined(__SSE2__)
    if (n == kScanLanes) {
        return GoneByAt(infos, at, full).gone != kEveryScanLane;
    }
#endif
    for (int32_t k = at; k < at + n; ++k) {
        if (!GoesBy(infos[k], full)) {
            return true;
        }
    }
    return false;
}

} // namespace grid
