#include "utils/crypto/aes.h"

#include "utils/logger/logger.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TOLVEK_AES_NI 1
#endif

namespace {

constexpr int kAesRounds = 10;
constexpr int kScheduleWords = 4 * (kAesRounds + 1);

using ByteTable = std::array<uint8_t, 256>;
using WordTable = std::array<uint32_t, 256>;

// [SECTION] Finite field GF(2^8) and the tables derived from it, all built at compile time

constexpr uint8_t XTime(uint8_t x)
{
    return static_cast<uint8_t>((x << 1) ^ ((x & 0x80) != 0 ? 0x1B : 0x00));
}

constexpr uint8_t GfMultiply(uint8_t a, uint8_t b)
{
    uint8_t product = 0;
    for (; b != 0; b >>= 1) {
        if ((b & 1) != 0) {
            product ^= a;
        }
        a = XTime(a);
    }
    return product;
}

// x^254 is the multiplicative inverse of x; it maps 0 to 0, as the S-box needs.
constexpr uint8_t GfInverse(uint8_t x)
{
    uint8_t result = 1;
    for (int exponent = 254; exponent != 0; exponent >>= 1) {
        if ((exponent & 1) != 0) {
            result = GfMultiply(result, x);
        }
        x = GfMultiply(x, x);
    }
    return result;
}

constexpr uint8_t RotateLeft8(uint8_t x, int n)
{
    return static_cast<uint8_t>((x << n) | (x >> (8 - n)));
}

// The inverse in GF(2^8) followed by the affine transformation of FIPS-197.
constexpr ByteTable MakeSBox()
{
    ByteTable box{};
    for (int i = 0; i < 256; ++i) {
        const uint8_t inverse = GfInverse(static_cast<uint8_t>(i));
        box[i] = inverse ^ RotateLeft8(inverse, 1) ^ RotateLeft8(inverse, 2) ^ RotateLeft8(inverse, 3) ^
                 RotateLeft8(inverse, 4) ^ 0x63;
    }
    return box;
}

constexpr ByteTable MakeInverseSBox(const ByteTable& box)
{
    ByteTable inverse{};
    for (int i = 0; i < 256; ++i) {
        inverse[box[i]] = static_cast<uint8_t>(i);
    }
    return inverse;
}

constexpr ByteTable MakeMultiplyTable(uint8_t factor)
{
    ByteTable table{};
    for (int i = 0; i < 256; ++i) {
        table[i] = GfMultiply(static_cast<uint8_t>(i), factor);
    }
    return table;
}

constexpr uint32_t RotateRight32(uint32_t x, int n)
{
    return n == 0 ? x : (x >> n) | (x << (32 - n));
}

// One round's byte substitution and column mixing for a byte that lands in row `row` of its column:
// the column it contributes, as a big-endian word (row 0 in the top byte).
constexpr WordTable MakeRoundTable(const ByteTable& box, int row)
{
    WordTable table{};
    for (int i = 0; i < 256; ++i) {
        const uint8_t s = box[i];
        const uint32_t column = (uint32_t{GfMultiply(s, 2)} << 24) | (uint32_t{s} << 16) |
                                (uint32_t{s} << 8) | uint32_t{GfMultiply(s, 3)};
        table[i] = RotateRight32(column, 8 * row);
    }
    return table;
}

constexpr ByteTable kSBox = MakeSBox();
constexpr ByteTable kInverseSBox = MakeInverseSBox(kSBox);
constexpr std::array<WordTable, 4> kRoundTables = {MakeRoundTable(kSBox, 0), MakeRoundTable(kSBox, 1),
                                                   MakeRoundTable(kSBox, 2), MakeRoundTable(kSBox, 3)};
constexpr ByteTable kMultiply9 = MakeMultiplyTable(9);
constexpr ByteTable kMultiply11 = MakeMultiplyTable(11);
constexpr ByteTable kMultiply13 = MakeMultiplyTable(13);
constexpr ByteTable kMultiply14 = MakeMultiplyTable(14);

// [SECTION] Block cipher

uint32_t LoadBigEndian(const uint8_t* bytes)
{
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
           uint32_t{bytes[3]};
}

void StoreBigEndian(uint32_t word, uint8_t* bytes)
{
    bytes[0] = static_cast<uint8_t>(word >> 24);
    bytes[1] = static_cast<uint8_t>(word >> 16);
    bytes[2] = static_cast<uint8_t>(word >> 8);
    bytes[3] = static_cast<uint8_t>(word);
}

// The round keys as big-endian column words, loaded once per call so the block loop works on words.
struct KeySchedule
{
    uint32_t words[kScheduleWords];
};

KeySchedule LoadSchedule(const AESContext& ctx)
{
    KeySchedule schedule;
    for (int i = 0; i < kScheduleWords; ++i) {
        schedule.words[i] = LoadBigEndian(ctx.round_keys + 4 * i);
    }
    return schedule;
}

uint32_t SubstituteWord(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    return (uint32_t{kSBox[a >> 24]} << 24) | (uint32_t{kSBox[(b >> 16) & 0xFF]} << 16) |
           (uint32_t{kSBox[(c >> 8) & 0xFF]} << 8) | uint32_t{kSBox[d & 0xFF]};
}

uint32_t MixWord(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    return kRoundTables[0][a >> 24] ^ kRoundTables[1][(b >> 16) & 0xFF] ^ kRoundTables[2][(c >> 8) & 0xFF] ^
           kRoundTables[3][d & 0xFF];
}

// Each column word is one state column; the row shift picks row r from column c + r.
void EncryptBlock(const KeySchedule& schedule, const uint8_t* in, uint8_t* out)
{
    const uint32_t* key = schedule.words;
    uint32_t s0 = LoadBigEndian(in) ^ key[0];
    uint32_t s1 = LoadBigEndian(in + 4) ^ key[1];
    uint32_t s2 = LoadBigEndian(in + 8) ^ key[2];
    uint32_t s3 = LoadBigEndian(in + 12) ^ key[3];
    for (int round = 1; round < kAesRounds; ++round) {
        key += 4;
        const uint32_t t0 = MixWord(s0, s1, s2, s3) ^ key[0];
        const uint32_t t1 = MixWord(s1, s2, s3, s0) ^ key[1];
        const uint32_t t2 = MixWord(s2, s3, s0, s1) ^ key[2];
        const uint32_t t3 = MixWord(s3, s0, s1, s2) ^ key[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    key += 4;
    StoreBigEndian(SubstituteWord(s0, s1, s2, s3) ^ key[0], out);
    StoreBigEndian(SubstituteWord(s1, s2, s3, s0) ^ key[1], out + 4);
    StoreBigEndian(SubstituteWord(s2, s3, s0, s1) ^ key[2], out + 8);
    StoreBigEndian(SubstituteWord(s3, s0, s1, s2) ^ key[3], out + 12);
}

void AddRoundKey(uint8_t* state, const uint8_t* round_key)
{
    for (uint32_t i = 0; i < kAESBlockSize; ++i) {
        state[i] ^= round_key[i];
    }
}

// Byte at row r, column c sits at index r + 4c; the inverse shift moves row r right by r columns.
void InverseShiftAndSubstitute(uint8_t* state)
{
    uint8_t shifted[kAESBlockSize];
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            shifted[row + 4 * ((column + row) % 4)] = kInverseSBox[state[row + 4 * column]];
        }
    }
    std::memcpy(state, shifted, kAESBlockSize);
}

void InverseMixColumns(uint8_t* state)
{
    for (int column = 0; column < 4; ++column) {
        uint8_t* c = state + 4 * column;
        const uint8_t a0 = c[0], a1 = c[1], a2 = c[2], a3 = c[3];
        c[0] = kMultiply14[a0] ^ kMultiply11[a1] ^ kMultiply13[a2] ^ kMultiply9[a3];
        c[1] = kMultiply9[a0] ^ kMultiply14[a1] ^ kMultiply11[a2] ^ kMultiply13[a3];
        c[2] = kMultiply13[a0] ^ kMultiply9[a1] ^ kMultiply14[a2] ^ kMultiply11[a3];
        c[3] = kMultiply11[a0] ^ kMultiply13[a1] ^ kMultiply9[a2] ^ kMultiply14[a3];
    }
}

// The inverse cipher of FIPS-197, round keys in reverse order. Bytewise: nothing in the program
// deciphers blocks, counter mode only ever enciphers.
void DecryptBlock(const AESContext& ctx, uint8_t* state)
{
    AddRoundKey(state, ctx.round_keys + kAesRounds * kAESBlockSize);
    for (int round = kAesRounds - 1; round > 0; --round) {
        InverseShiftAndSubstitute(state);
        AddRoundKey(state, ctx.round_keys + round * kAESBlockSize);
        InverseMixColumns(state);
    }
    InverseShiftAndSubstitute(state);
    AddRoundKey(state, ctx.round_keys);
}

void XorBlock(uint8_t* target, const uint8_t* source, uint32_t length)
{
    for (uint32_t i = 0; i < length; ++i) {
        target[i] ^= source[i];
    }
}

// Adds one to the block read as a 128-bit big-endian number; all bytes 255 wrap to all zeros.
void IncrementCounter(uint8_t* counter)
{
    for (int i = kAESBlockSize - 1; i >= 0; --i) {
        if (++counter[i] != 0) {
            return;
        }
    }
}

// [SECTION] Counter mode on the processor's AES instructions
// Eight counter blocks at a time through the ten rounds, so that the instructions' latency overlaps;
// the same cipher as EncryptBlock, byte for byte. Used when the processor has them.

#if TOLVEK_AES_NI
bool HasAesInstructions()
{
    static const bool has = __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse4.1");
    return has;
}

constexpr uint32_t kAesNiBatch = 8;

// The counter block for `high`, `low` as bytes in big-endian order.
__attribute__((target("aes,sse4.1"))) __m128i CounterBlock(uint64_t high, uint64_t low)
{
    const __m128i swap = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    return _mm_shuffle_epi8(_mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low)), swap);
}

// Whole blocks only; returns how many it transformed, advancing the counter by as many.
__attribute__((target("aes,sse4.1"))) uint32_t
CryptBlocksCTRWithAesInstructions(AESContext& ctx, uint8_t* bytes, uint32_t blocks)
{
    __m128i keys[kAESRoundKeyCount];
    for (uint32_t i = 0; i < kAESRoundKeyCount; ++i) {
        keys[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ctx.round_keys + i * kAESBlockSize));
    }
    uint64_t high = 0;
    uint64_t low = 0;
    for (int i = 0; i < 8; ++i) {
        high = high << 8 | ctx.iv[i];
        low = low << 8 | ctx.iv[8 + i];
    }
    uint32_t done = 0;
    for (; done < blocks; done += kAesNiBatch) {
        const uint32_t batch = std::min(kAesNiBatch, blocks - done);
        __m128i state[kAesNiBatch];
        for (uint32_t b = 0; b < batch; ++b) {
            state[b] = _mm_xor_si128(CounterBlock(high, low), keys[0]);
            high += ++low == 0 ? 1 : 0;
        }
        for (uint32_t round = 1; round < kAesRounds; ++round) {
            for (uint32_t b = 0; b < batch; ++b) {
                state[b] = _mm_aesenc_si128(state[b], keys[round]);
            }
        }
        for (uint32_t b = 0; b < batch; ++b) {
            auto* at = reinterpret_cast<__m128i*>(bytes + (done + b) * kAESBlockSize);
            const __m128i keystream = _mm_aesenclast_si128(state[b], keys[kAesRounds]);
            _mm_storeu_si128(at, _mm_xor_si128(_mm_loadu_si128(at), keystream));
        }
    }
    for (int i = 7; i >= 0; --i) {
        ctx.iv[i] = static_cast<uint8_t>(high);
        ctx.iv[8 + i] = static_cast<uint8_t>(low);
        high >>= 8;
        low >>= 8;
    }
    return blocks;
}
#endif

bool IsWholeBlocks(uint32_t length)
{
    if (length % kAESBlockSize == 0) {
        return true;
    }
    logger_error << "Error! AES chaining mode needs whole 16-byte blocks, got " << length << " bytes\n";
    return false;
}

} // namespace

// [SECTION] Public interface

bool gAESPortableOnly = false;

bool AESHasProcessorInstructions()
{
#if TOLVEK_AES_NI
    return HasAesInstructions();
#else
    return false;
#endif
}

void AESInitContext(AESContext& ctx, const void* key)
{
    std::memcpy(ctx.round_keys, key, kAESBlockSize);
    uint8_t round_constant = 0x01;
    for (uint32_t i = 4; i < kScheduleWords; ++i) {
        const uint8_t* previous = ctx.round_keys + 4 * (i - 1);
        uint8_t word[4] = {previous[0], previous[1], previous[2], previous[3]};
        if (i % 4 == 0) {
            // RotWord, SubWord, then the round constant on the first byte.
            word[0] = kSBox[previous[1]] ^ round_constant;
            word[1] = kSBox[previous[2]];
            word[2] = kSBox[previous[3]];
            word[3] = kSBox[previous[0]];
            round_constant = XTime(round_constant);
        }
        for (int b = 0; b < 4; ++b) {
            ctx.round_keys[4 * i + b] = ctx.round_keys[4 * (i - 4) + b] ^ word[b];
        }
    }
}

void AESInitContextIV(AESContext& ctx, const void* key, const void* iv)
{
    AESInitContext(ctx, key);
    AESSetIV(ctx, iv);
}

void AESSetIV(AESContext& ctx, const void* iv)
{
    std::memcpy(ctx.iv, iv, kAESBlockSize);
}

void AESEncryptBlockECB(const AESContext& ctx, void* block)
{
    auto* bytes = static_cast<uint8_t*>(block);
    EncryptBlock(LoadSchedule(ctx), bytes, bytes);
}

void AESDecryptBlockECB(const AESContext& ctx, void* block)
{
    DecryptBlock(ctx, static_cast<uint8_t*>(block));
}

void AESEncryptBufferCBC(AESContext& ctx, void* buffer, uint32_t length)
{
    if (length == 0 || !IsWholeBlocks(length)) {
        return;
    }
    const KeySchedule schedule = LoadSchedule(ctx);
    auto* block = static_cast<uint8_t*>(buffer);
    for (uint32_t offset = 0; offset < length; offset += kAESBlockSize, block += kAESBlockSize) {
        XorBlock(block, ctx.iv, kAESBlockSize);
        EncryptBlock(schedule, block, block);
        std::memcpy(ctx.iv, block, kAESBlockSize);
    }
}

void AESDecryptBufferCBC(AESContext& ctx, void* buffer, uint32_t length)
{
    if (length == 0 || !IsWholeBlocks(length)) {
        return;
    }
    auto* block = static_cast<uint8_t*>(buffer);
    for (uint32_t offset = 0; offset < length; offset += kAESBlockSize, block += kAESBlockSize) {
        uint8_t ciphertext[kAESBlockSize];
        std::memcpy(ciphertext, block, kAESBlockSize);
        DecryptBlock(ctx, block);
        XorBlock(block, ctx.iv, kAESBlockSize);
        std::memcpy(ctx.iv, ciphertext, kAESBlockSize);
    }
}

void AESCryptBufferCTR(AESContext& ctx, void* buffer, uint32_t length)
{
    if (length == 0) {
        return;
    }
    auto* bytes = static_cast<uint8_t*>(buffer);
#if TOLVEK_AES_NI
    if (HasAesInstructions() && !gAESPortableOnly) {
        const uint32_t whole = CryptBlocksCTRWithAesInstructions(ctx, bytes, length / kAESBlockSize);
        bytes += whole * kAESBlockSize;
        length -= whole * kAESBlockSize;
    }
#endif
    const KeySchedule schedule = LoadSchedule(ctx);
    uint8_t keystream[kAESBlockSize];
    while (length >= kAESBlockSize) {
        EncryptBlock(schedule, ctx.iv, keystream);
        IncrementCounter(ctx.iv);
        XorBlock(bytes, keystream, kAESBlockSize);
        bytes += kAESBlockSize;
        length -= kAESBlockSize;
    }
    if (length > 0) {
        // A partial last block uses the first bytes of its keystream; the rest is dropped.
        EncryptBlock(schedule, ctx.iv, keystream);
        IncrementCounter(ctx.iv);
        XorBlock(bytes, keystream, length);
    }
}
