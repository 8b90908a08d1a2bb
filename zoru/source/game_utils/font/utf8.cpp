/*
 * Assembles one code point from up to four bytes with shifts and masks, and gathers the validity
 * checks in one error word instead of returning early.
 */
#include "game_utils/font/utf8.h"

#include <cstdint>

Utf8Decoded DecodeUTF8(std::string_view text, std::size_t position)
{
    static const int kLengths[32] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                     0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 3, 3, 4, 0};
    static const std::uint32_t kMasks[5] = {0x00, 0x7F, 0x1F, 0x0F, 0x07};
    static const int kShifts[5] = {0, 18, 12, 6, 0};
    static const std::uint32_t kMins[5] = {4194304, 0, 128, 2048, 65536};
    static const int kShiftErrors[5] = {0, 6, 4, 2, 0};

    std::uint32_t b[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < 4 && position + i < text.size(); ++i) {
        b[i] = static_cast<unsigned char>(text[position + i]);
    }
    const int length = kLengths[b[0] >> 3];
    // The bits are placed as for a four-byte sequence, then shifted down by the unused part: 0xC3
    // 0xA9 gives 3 << 6 | 0x29 = 233.
    std::uint32_t c = (b[0] & kMasks[length]) << 18;
    c |= (b[1] & 0x3Fu) << 12;
    c |= (b[2] & 0x3Fu) << 6;
    c |= b[3] & 0x3Fu;
    c >>= kShifts[length];

    std::uint32_t error = (c < kMins[length]) ? 64u : 0u;
    error |= ((c >> 11) == 0x1B) ? 128u : 0u;
    error |= (c > 0x10FFFF) ? 256u : 0u;
    error |= (b[1] & 0xC0u) >> 2;
    error |= (b[2] & 0xC0u) >> 4;
    error |= b[3] >> 6;
    // A proper continuation byte starts with bits 10, which this turns to zero; the next shift
    // drops the checks of bytes outside the sequence.
    error ^= 0x2Au;
    error >>= kShiftErrors[length];

    Utf8Decoded result;
    result.code_point = static_cast<int>(c);
    result.next = position + (length == 0 ? 1 : static_cast<std::size_t>(length));
    result.error = error != 0;
    return result;
}
