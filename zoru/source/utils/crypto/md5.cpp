/*
 * Computes an MD5 digest in one call and returns it as hexadecimal text. The public functions all
 * end in Digest, which keeps the whole state in a local, so nothing survives between calls. Update
 * feeds the input through Transform in 64-byte blocks and holds back the remainder. Finish pads by
 * calling Update again, so it must come last and run once per state.
 */
#include "utils/crypto/md5.h"

#include <cstring>
#include <iomanip>
#include <sstream>

namespace {

constexpr uint32_t kMd5BlockSize = 64;
constexpr uint32_t kMd5LengthOffset = 56; // where the bit count goes in the last block
constexpr uint32_t kMd5DigestSize = 16;

// The state of one digest computation; it lives only for one call.
struct Md5State
{
    uint32_t chain[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    uint32_t bit_count[2] = {0, 0}; // message length in bits, low word first
    uint8_t buffer[kMd5BlockSize] = {};
};

// T[i] = floor(2^32 * |sin(i + 1)|), the sine-derived constants.
constexpr uint32_t kSineTable[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Left rotation amounts, four per round, repeating within a round.
constexpr int kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// n must stay between 1 and 31, since a shift by 32 is undefined; kShifts holds 4 to 23.
uint32_t RotateLeft(uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

// Built byte by byte, so the result depends neither on the host's byte order nor on alignment: 01
// 02 00 00 gives 0x201.
uint32_t LoadLittleEndian(const uint8_t* bytes)
{
    return uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) |
           (uint32_t{bytes[3]} << 24);
}

void StoreLittleEndian(uint32_t word, uint8_t* bytes)
{
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(word >> (8 * i));
    }
}

// The round function and the message word of step `step` (0 to 63).
uint32_t MixAndPick(int step, uint32_t b, uint32_t c, uint32_t d, const uint32_t* words)
{
    switch (step / 16) {
    case 0:
        return ((b & c) | (~b & d)) + words[step];
    case 1:
        // Each round visits all sixteen words in its own order: step 16 takes word 1, step 17 word
        // (5 * 17 + 1) % 16 = 6.
        return ((b & d) | (c & ~d)) + words[(5 * step + 1) % 16];
    case 2:
        return (b ^ c ^ d) + words[(3 * step + 5) % 16];
    default:
        return (c ^ (b | ~d)) + words[(7 * step) % 16];
    }
}

void Transform(uint32_t* chain, const uint8_t* block)
{
    uint32_t words[16];
    for (int i = 0; i < 16; ++i) {
        words[i] = LoadLittleEndian(block + 4 * i);
    }
    uint32_t a = chain[0], b = chain[1], c = chain[2], d = chain[3];
    for (int step = 0; step < 64; ++step) {
        // The sum has to read all four words before they shift along; b still holds its old value
        // when the rotated sum is added to it.
        const uint32_t sum = a + MixAndPick(step, b, c, d, words) + kSineTable[step];
        a = d;
        d = c;
        c = b;
        b += RotateLeft(sum, kShifts[step / 16][step % 4]);
    }
    chain[0] += a;
    chain[1] += b;
    chain[2] += c;
    chain[3] += d;
}

// Whole blocks are transformed straight from the input; a remainder waits in the buffer.
void Update(Md5State& state, const uint8_t* data, size_t length)
{
    // Read before the count grows: these are the bytes left over from earlier calls, e.g. after 70
    // bytes the count is 560 bits, and 560 / 8 % 64 = 6.
    const uint32_t buffered = (state.bit_count[0] >> 3) % kMd5BlockSize;
    const uint64_t added_bits = static_cast<uint64_t>(length) << 3;
    const uint32_t old_low = state.bit_count[0];
    state.bit_count[0] += static_cast<uint32_t>(added_bits);
    // Unsigned addition wraps, so a low word smaller than before means a carry into the high word.
    state.bit_count[1] += static_cast<uint32_t>(added_bits >> 32) + (state.bit_count[0] < old_low ? 1 : 0);

    size_t consumed = 0;
    if (buffered > 0) {
        const size_t fill = kMd5BlockSize - buffered;
        if (length < fill) {
            std::memcpy(state.buffer + buffered, data, length);
            return;
        }
        std::memcpy(state.buffer + buffered, data, fill);
        Transform(state.chain, state.buffer);
        consumed = fill;
    }
    for (; consumed + kMd5BlockSize <= length; consumed += kMd5BlockSize) {
        Transform(state.chain, data + consumed);
    }
    if (consumed < length) {
        std::memcpy(state.buffer, data + consumed, length - consumed);
    }
}

// Pads with 0x80 and zeros up to 56 bytes modulo 64, appends the bit count little-endian and writes
// the chaining words out little-endian.
void Finish(Md5State& state, uint8_t* digest)
{
    // Saved now because the padding below goes through Update, which adds its own bits to the
    // count.
    uint8_t length_bytes[8];
    StoreLittleEndian(state.bit_count[0], length_bytes);
    StoreLittleEndian(state.bit_count[1], length_bytes + 4);

    const uint32_t buffered = (state.bit_count[0] >> 3) % kMd5BlockSize;
    // Between 1 and 64 bytes, so the 0x80 always has room: 3 buffered bytes take 53, while 56 take
    // 64 and spill into another block.
    const uint32_t padding = buffered < kMd5LengthOffset ? kMd5LengthOffset - buffered
                                                         : kMd5BlockSize + kMd5LengthOffset - buffered;
    uint8_t pad[kMd5BlockSize] = {0x80};
    Update(state, pad, padding);
    // Eight bytes on top of 56 complete the block, so this call runs the last Transform.
    Update(state, length_bytes, sizeof(length_bytes));

    for (int i = 0; i < 4; ++i) {
        StoreLittleEndian(state.chain[i], digest + 4 * i);
    }
}

std::string Digest(const void* data, size_t length)
{
    Md5State state;
    Update(state, static_cast<const uint8_t*>(data), length);
    uint8_t digest[kMd5DigestSize];
    Finish(state, digest);

    std::ostringstream text;
    text << std::hex << std::setfill('0');
    for (uint8_t byte : digest) {
        // The cast keeps the byte from printing as a character, and the width is set again each
        // time because one output uses it up.
        text << std::setw(2) << static_cast<unsigned>(byte);
    }
    return text.str();
}

} // namespace

std::string md5(const std::string& text)
{
    return Digest(text.data(), text.size());
}

std::string md5(const void* data, uint32_t length)
{
    return Digest(data, length);
}

std::string MD5HexString(const std::string& text)
{
    return md5(text);
}
