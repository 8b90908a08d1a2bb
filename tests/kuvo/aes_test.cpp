/*
 * Checks AES-128 against published vectors, and counter mode also against the openssl tool. Most
 * tests build a context from a key and an iv, transform a buffer in place, then compare both the
 * buffer and the iv left behind. That iv is the state carried between calls: CBC leaves the last
 * ciphertext block in it, counter mode the next unused counter. A test that goes back over the
 * same data therefore has to set the iv again first. The openssl comparison also switches a global
 * flag to reach the table code, and puts it back.
 */
#include "support/real_tools.h"
#include "utils/crypto/aes.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Takes two digits per byte. The bound i + 1 < size ignores an odd last digit, so "abc" gives the
// single byte 0xab. Empty text gives no bytes, and a pair such as "zz" makes std::stoul throw.
Bytes FromHex(const std::string& hex)
{
    Bytes bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// Takes a snapshot as a vector, so the iv can be compared with EXPECT_EQ and printed on a
// mismatch.
Bytes IvOf(const AESContext& ctx)
{
    return Bytes(ctx.iv, ctx.iv + kAESBlockSize);
}

Bytes Xor(const Bytes& a, const Bytes& b)
{
    // The result has the length of a, so b must be at least as long.
    Bytes result(a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        result[i] = a[i] ^ b[i];
    }
    return result;
}

// NIST SP 800-38A, appendix F: the AES-128 examples share this key and plaintext.
const Bytes kNistKey = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
// Four blocks, 64 bytes. Tests that index into it or split it must stay within that length.
const Bytes kNistPlain = FromHex("6bc1bee22e409f96e93d7e117393172a"
                                 "ae2d8a571e03ac9c9eb76fac45af8e51"
                                 "30c81c46a35ce411e5fbc1191a0a52ef"
                                 "f69f2445df4f9b17ad2b417be66c3710");
const Bytes kNistCbcIv = FromHex("000102030405060708090a0b0c0d0e0f");
// Each block depends on the one before it. The last 16 bytes are also the iv expected after the
// whole text has been processed.
const Bytes kNistCbcCipher = FromHex("7649abac8119b246cee98e9b12e9197d"
                                     "5086cb9b507219ee95db113a917678b2"
                                     "73bed6b8e3c1743b7116e69e22229516"
                                     "3ff1caa1681fac09120eca307586e1a7");
const Bytes kNistCounter = FromHex("f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff");
const Bytes kNistCtrCipher = FromHex("874d6191b620e3261bef6864990db6ce"
                                     "9806f66b7970fdff8617187bb9fffdff"
                                     "5ae4df3edbd5d35e5b4f09020db03eab"
                                     "1e031dda2fbe03d1792170a0f3009cee");

// The counter value `steps` blocks after the example's initial counter, which ends in ...fdfeff: the
// first step carries into byte 14.
Bytes NistCounterPlus(uint8_t steps)
{
    Bytes counter = kNistCounter;
    // Valid for steps from 1 up: one step turns ...fdfeff into ...fdff00, so byte 15 is steps - 1,
    // and four steps end in ff03. Zero steps would give ffff, which is not the starting counter.
    counter[14] = 0xff;
    counter[15] = static_cast<uint8_t>(steps - 1);
    return counter;
}

// Only the data pointers are passed on and the vector sizes are lost, so key and iv must both hold
// at least 16 bytes.
AESContext MakeContext(const Bytes& key, const Bytes& iv)
{
    AESContext ctx;
    AESInitContextIV(ctx, key.data(), iv.data());
    return ctx;
}

} // namespace

// [SECTION] Block cipher and key expansion

TEST(AesBlock, MatchesFips197AppendixC1)
{
    const Bytes key = FromHex("000102030405060708090a0b0c0d0e0f");
    const Bytes plain = FromHex("00112233445566778899aabbccddeeff");
    const Bytes cipher = FromHex("69c4e0d86a7b0430d8cdb78070b4c55a");
    AESContext ctx;
    AESInitContext(ctx, key.data());

    // The block functions overwrite their argument, so they work on a copy and plain stays
    // available for the last comparison.
    Bytes block = plain;
    AESEncryptBlockECB(ctx, block.data());
    EXPECT_EQ(block, cipher);
    AESDecryptBlockECB(ctx, block.data());
    EXPECT_EQ(block, plain);
}

TEST(AesBlock, ExpandsKeyAsFips197AppendixA1)
{
    AESContext ctx;
    AESInitContext(ctx, kNistKey.data());
    // AES-128 uses eleven round keys of 16 bytes, 176 bytes in all. The first is the key itself,
    // the second starts at byte 16 and the last at byte 160.
    const Bytes first(ctx.round_keys, ctx.round_keys + 16);
    const Bytes second(ctx.round_keys + 16, ctx.round_keys + 32);
    const Bytes last(ctx.round_keys + 160, ctx.round_keys + 176);
    EXPECT_EQ(first, kNistKey);
    EXPECT_EQ(second, FromHex("a0fafe1788542cb123a339392a6c7605"));
    EXPECT_EQ(last, FromHex("d014f9a8c9ee2589e13f0cc8b6630ca6"));
}

TEST(AesBlock, MatchesNistEcbExamples)
{
    const Bytes cipher = FromHex("3ad77bb40d7a3660a89ecaf32466ef97"
                                 "f5d3d58503b9699de785895a96fdbaaf"
                                 "43b1cd7f598ece23881b00e3ed030688"
                                 "7b0c785e27e8ad3f8223207104725dd4");
    AESContext ctx;
    AESInitContext(ctx, kNistKey.data());
    Bytes buffer = kNistPlain;
    // ECB has no chaining: a block depends on the key and its own 16 bytes, so the key-only setup
    // is enough and blocks are handled one by one.
    for (size_t offset = 0; offset < buffer.size(); offset += kAESBlockSize) {
        AESEncryptBlockECB(ctx, buffer.data() + offset);
    }
    EXPECT_EQ(buffer, cipher);
    for (size_t offset = 0; offset < buffer.size(); offset += kAESBlockSize) {
        AESDecryptBlockECB(ctx, buffer.data() + offset);
    }
    EXPECT_EQ(buffer, kNistPlain);
}

// Pass phrases longer than 16 bytes are cut to their first 16; AESInitContext keeps the iv.
TEST(AesBlock, InitReadsFirstSixteenBytesAndKeyOnlyFormKeepsIv)
{
    const std::string key_phrase = "a pass phrase much longer than sixteen bytes";
    const std::string iv_phrase = "another long phrase for the counter";
    AESContext from_phrases;
    AESInitContextIV(from_phrases, key_phrase.data(), iv_phrase.data());
    AESContext from_prefixes;
    AESInitContextIV(from_prefixes, key_phrase.substr(0, 16).data(), iv_phrase.substr(0, 16).data());
    // Comparing the whole object covers round keys and iv at once. Padding bytes, if AESContext
    // ever gained some, would be compared too.
    EXPECT_EQ(std::memcmp(&from_phrases, &from_prefixes, sizeof(AESContext)), 0);

    // Setting a new key on a context in use must replace the round keys and nothing else; the iv
    // phrase has to survive.
    AESInitContext(from_phrases, kNistKey.data());
    EXPECT_EQ(std::memcmp(from_phrases.iv, iv_phrase.data(), kAESBlockSize), 0);
    AESSetIV(from_phrases, kNistCounter.data());
    EXPECT_EQ(IvOf(from_phrases), kNistCounter);
    AESContext reference;
    AESInitContext(reference, kNistKey.data());
    // Just the round keys are compared, because reference was never given an iv. Equality here
    // also shows that AESSetIV did not touch them.
    EXPECT_EQ(std::memcmp(from_phrases.round_keys, reference.round_keys, sizeof(reference.round_keys)), 0);
}

// [SECTION] Chaining mode

TEST(AesCbc, MatchesNistExampleAndContinuesChainAcrossCalls)
{
    AESContext ctx = MakeContext(kNistKey, kNistCbcIv);
    Bytes buffer = kNistPlain;
    // The second call has to start from the ciphertext block that the first one left in the iv. If
    // the chain restarted, bytes 16 to 63 would not match the example.
    AESEncryptBufferCBC(ctx, buffer.data(), 16);
    AESEncryptBufferCBC(ctx, buffer.data() + 16, 48);
    EXPECT_EQ(buffer, kNistCbcCipher);
    EXPECT_EQ(IvOf(ctx), Bytes(kNistCbcCipher.end() - 16, kNistCbcCipher.end()));

    // Encryption has moved the iv on, so the starting value is put back before decrypting. The
    // split is now 48 + 16, which puts the call boundary elsewhere.
    AESSetIV(ctx, kNistCbcIv.data());
    AESDecryptBufferCBC(ctx, buffer.data(), 48);
    AESDecryptBufferCBC(ctx, buffer.data() + 48, 16);
    EXPECT_EQ(buffer, kNistPlain);
    // Decryption overwrites the ciphertext in place, yet must leave the last ciphertext block in
    // the iv. That block has to be saved before its plaintext is written.
    EXPECT_EQ(IvOf(ctx), Bytes(kNistCbcCipher.end() - 16, kNistCbcCipher.end()));
}

TEST(AesCbc, ThirtyTwoBytesLeaveSecondCipherBlockInIv)
{
    AESContext ctx = MakeContext(kNistKey, kNistCbcIv);
    Bytes buffer(kNistPlain.begin(), kNistPlain.begin() + 32);
    AESEncryptBufferCBC(ctx, buffer.data(), 32);
    // With two blocks in one call, an iv updated from the first block, or not at all, would show
    // up here.
    EXPECT_EQ(IvOf(ctx), Bytes(kNistCbcCipher.begin() + 16, kNistCbcCipher.begin() + 32));

    AESSetIV(ctx, kNistCbcIv.data());
    AESDecryptBufferCBC(ctx, buffer.data(), 32);
    EXPECT_EQ(buffer, Bytes(kNistPlain.begin(), kNistPlain.begin() + 32));
}

// Zero bytes change nothing; a partial block is refused whole, so no plain tail is left behind.
TEST(AesCbc, EmptyOrPartialBlockLengthChangesNothing)
{
    // The lengths are nothing, less than a block, and a block count that is not whole. 17 and 63
    // do contain full blocks, but these must not be processed either.
    for (uint32_t length : {0u, 1u, 15u, 17u, 63u}) {
        SCOPED_TRACE(length);
        AESContext ctx = MakeContext(kNistKey, kNistCbcIv);
        Bytes buffer = kNistPlain;
        AESEncryptBufferCBC(ctx, buffer.data(), length);
        EXPECT_EQ(buffer, kNistPlain);
        EXPECT_EQ(IvOf(ctx), kNistCbcIv);
        AESDecryptBufferCBC(ctx, buffer.data(), length);
        EXPECT_EQ(buffer, kNistPlain);
        EXPECT_EQ(IvOf(ctx), kNistCbcIv);
    }
}

// [SECTION] Counter mode

TEST(AesCtr, MatchesNistExampleAndLeavesNextCounter)
{
    AESContext ctx = MakeContext(kNistKey, kNistCounter);
    Bytes buffer = kNistPlain;
    AESCryptBufferCTR(ctx, buffer.data(), static_cast<uint32_t>(buffer.size()));
    EXPECT_EQ(buffer, kNistCtrCipher);
    // The four blocks use the counters ending in feff, ff00, ff01 and ff02, so the one left for
    // the next call ends in ff03.
    EXPECT_EQ(IvOf(ctx), NistCounterPlus(4));

    // The same function decrypts, since XOR with the same keystream undoes itself. That needs the
    // starting counter back.
    AESSetIV(ctx, kNistCounter.data());
    AESCryptBufferCTR(ctx, buffer.data(), static_cast<uint32_t>(buffer.size()));
    EXPECT_EQ(buffer, kNistPlain);
}

TEST(AesCtr, SameCallTwiceRestoresOddLengthInput)
{
    // 1001 is 62 * 16 + 9, so the buffer ends with 9 bytes of an unfinished block.
    Bytes original(1001);
    for (size_t i = 0; i < original.size(); ++i) {
        original[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    Bytes buffer = original;
    AESContext ctx = MakeContext(kNistKey, kNistCounter);
    AESCryptBufferCTR(ctx, buffer.data(), static_cast<uint32_t>(buffer.size()));
    // Without this check, a function that did nothing would pass the round trip below.
    EXPECT_NE(buffer, original);
    AESSetIV(ctx, kNistCounter.data());
    AESCryptBufferCTR(ctx, buffer.data(), static_cast<uint32_t>(buffer.size()));
    EXPECT_EQ(buffer, original);
}

// Splits at multiples of 16 continue the single stream exactly.
TEST(AesCtr, CallsSplitOnBlockBoundariesMatchOneCall)
{
    for (uint32_t split : {16u, 32u, 48u}) {
        SCOPED_TRACE(split);
        AESContext ctx = MakeContext(kNistKey, kNistCounter);
        Bytes buffer = kNistPlain;
        AESCryptBufferCTR(ctx, buffer.data(), split);
        AESCryptBufferCTR(ctx, buffer.data() + split, 64 - split);
        EXPECT_EQ(buffer, kNistCtrCipher);
        EXPECT_EQ(IvOf(ctx), NistCounterPlus(4));
    }
}

// A call that ends inside a block drops the rest of that keystream block: the next call starts at the
// next counter value. The keystream blocks are the example's ciphertext XOR plaintext.
TEST(AesCtr, CallEndingInsideBlockDropsRestOfKeystream)
{
    const Bytes keystream = Xor(kNistCtrCipher, kNistPlain);
    struct SplitCase
    {
        // The sum of first and second is the buffer length. counter_steps counts the blocks begun
        // by both calls, each rounded up on its own: 17 + 15 uses 2 + 1 = 3 counters, although 32
        // bytes would fit in two.
        uint32_t first;
        uint32_t second;
        uint8_t counter_steps;
    };
    for (const SplitCase split :
         {SplitCase{10, 10, 2}, SplitCase{10, 38, 4}, SplitCase{17, 15, 3}, SplitCase{1, 47, 4}}) {
        SCOPED_TRACE(std::to_string(split.first) + " + " + std::to_string(split.second));
        AESContext ctx = MakeContext(kNistKey, kNistCounter);
        Bytes buffer(kNistPlain.begin(), kNistPlain.begin() + split.first + split.second);
        AESCryptBufferCTR(ctx, buffer.data(), split.first);
        AESCryptBufferCTR(ctx, buffer.data() + split.first, split.second);

        // Rounds first up to a whole block: 10 gives 16, 17 gives 32.
        const uint32_t second_start = (split.first + 15) / 16 * 16; // keystream of the next counter
        for (uint32_t i = 0; i < buffer.size(); ++i) {
            // For 10 + 10, byte 12 belongs to the second call and uses keystream byte 16 + 2 = 18.
            // The table's splits keep this index below the 64 known keystream bytes; a longer case
            // would read past them.
            const uint32_t stream_index = i < split.first ? i : second_start + (i - split.first);
            ASSERT_EQ(buffer[i], kNistPlain[i] ^ keystream[stream_index]) << "byte " << i;
        }
        EXPECT_EQ(IvOf(ctx), NistCounterPlus(split.counter_steps));
    }
}

TEST(AesCtr, TwentyBytesInOneCallDifferFromTwoCallsOfTen)
{
    Bytes whole(20, 0x5a);
    Bytes split = whole;
    AESContext one_call = MakeContext(kNistKey, kNistCounter);
    AESCryptBufferCTR(one_call, whole.data(), 20);
    AESContext two_calls = MakeContext(kNistKey, kNistCounter);
    AESCryptBufferCTR(two_calls, split.data(), 10);
    AESCryptBufferCTR(two_calls, split.data() + 10, 10);

    // Both buffers take bytes 0 to 9 from the first counter's keystream. After that, the single
    // call goes on with keystream byte 10, while the second call of ten starts at byte 16.
    EXPECT_TRUE(std::equal(whole.begin(), whole.begin() + 10, split.begin()));
    EXPECT_FALSE(std::equal(whole.begin() + 10, whole.end(), split.begin() + 10));
    // Both ways use up two counters, so an equal iv does not prove that the same keystream was
    // applied.
    EXPECT_EQ(IvOf(one_call), IvOf(two_calls));
}

// The counter is one 128-bit big-endian number: carries cross every byte, including the middle.
TEST(AesCtr, IncrementsCounterAsBigEndian128BitNumber)
{
    // Both values are 32 hex digits. A 16-byte call uses exactly one counter, so after is before
    // plus one, modulo 2 to the 128th.
    struct CounterCase
    {
        const char* before;
        const char* after;
    };
    const CounterCase cases[] = {
        {"00000000000000000000000000000000", "00000000000000000000000000000001"},
        {"000000000000000000000000000000ff", "00000000000000000000000000000100"},
        {"00000000000000000000ffffffffffff", "00000000000000000001000000000000"},
        {"0000000000000000ffffffffffffffff", "00000000000000010000000000000000"},
        {"12ffffffffffffffffffffffffffffff", "13000000000000000000000000000000"},
        {"ffffffffffffffffffffffffffffffff", "00000000000000000000000000000000"},
    };
    for (const CounterCase& c : cases) {
        SCOPED_TRACE(c.before);
        AESContext ctx = MakeContext(kNistKey, FromHex(c.before));
        // The output is not checked here, just the counter left in the context.
        Bytes buffer(16);
        AESCryptBufferCTR(ctx, buffer.data(), 16);
        EXPECT_EQ(IvOf(ctx), FromHex(c.after));
    }
}

// 17 bytes use two counter values; from all 255s the second one is all zeros.
TEST(AesCtr, SeventeenBytesUseTwoCountersAcrossWrap)
{
    const Bytes all_ones(16, 0xff);
    const Bytes zeros(16, 0x00);
    AESContext ctx = MakeContext(kNistKey, all_ones);
    Bytes buffer(17, 0x00);
    AESCryptBufferCTR(ctx, buffer.data(), 17);

    // The buffer was all zeros, so counter mode wrote the bare keystream into it. Encrypting the
    // two counter values directly gives the bytes to expect.
    Bytes first = all_ones;
    Bytes second = zeros;
    AESEncryptBlockECB(ctx, first.data());
    AESEncryptBlockECB(ctx, second.data());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), buffer.begin()));
    EXPECT_EQ(buffer[16], second[0]);
    // The counters used were all ones and zero, which leaves one. The two ECB calls above must not
    // have disturbed the iv.
    EXPECT_EQ(IvOf(ctx), FromHex("00000000000000000000000000000001"));
}

TEST(AesCtr, ZeroLengthChangesNothing)
{
    AESContext ctx = MakeContext(kNistKey, kNistCounter);
    Bytes buffer = kNistPlain;
    AESCryptBufferCTR(ctx, buffer.data(), 0);
    EXPECT_EQ(buffer, kNistPlain);
    EXPECT_EQ(IvOf(ctx), kNistCounter);
}

// Counter mode, on the processor's instructions and on the tables alike, gives what openssl gives for
// buffers of every remainder and counters that carry across their low 64 bits and wrap at the top.
TEST(AesCtr, BothWaysMatchOpensslOnEveryLengthAndCarry)
{
    REAL_TOOL_OR_SKIP("openssl");
    // The process id in the name keeps test processes running at the same time from overwriting
    // each other's input.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("aes_ctr_" + std::to_string(::getpid()))).string();
    const std::string key = "000102030405060708090a0b0c0d0e0f";
    // The second counter fills its low 64 bits after five steps and carries into the upper half on
    // the sixth; the third wraps to zero on its third step. From 127 bytes on, eight blocks or
    // more, a call passes both points.
    const std::string counters[] = {"f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff", "0000000000000000fffffffffffffffa",
                                    "fffffffffffffffffffffffffffffffd"};
    for (const std::string& counter : counters) {
        // The short lengths lie around one block and around eight blocks. 4103 is 256 blocks and 7
        // bytes, and 100000 is exactly 6250 blocks.
        for (uint32_t length : {1u, 15u, 16u, 17u, 127u, 128u, 129u, 4103u, 100000u}) {
            Bytes plain(length);
            for (uint32_t i = 0; i < length; ++i) {
                plain[i] = static_cast<uint8_t>(i * 131 + length);
            }
            // The temporary stream is closed at the end of this statement, so the data is written
            // out before openssl opens the file.
            std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(plain.data()), length);
            const std::string theirs = real_tools::Output("openssl enc -aes-128-ctr -K " + key + " -iv " +
                                                          counter + " -in '" + file + "'");
            // Counter mode adds no padding, so the output is as long as the input. A different
            // length makes the comparisons below pointless, so the test stops.
            ASSERT_EQ(theirs.size(), length);
            // The counter after the call is the one after the last block used.
            Bytes next = FromHex(counter);
            for (uint32_t block = 0; block < (length + 15) / 16; ++block) {
                // All the work is in the condition: add one to the last byte and move left only
                // while a byte wraps to zero. From ...00ff, byte 15 becomes 0, byte 14 becomes 1
                // and the loop ends.
                for (int i = 15; i >= 0 && ++next[static_cast<size_t>(i)] == 0; --i) {
                }
            }
            for (const bool portable : {false, true}) {
                // Set before the context is built, so key setup and encryption run under the same
                // setting.
                gAESPortableOnly = portable;
                AESContext ctx;
                // The vectors from FromHex are temporaries that live until the end of this
                // statement, long enough for the call to read them.
                AESInitContextIV(ctx, FromHex(key).data(), FromHex(counter).data());
                Bytes ours = plain;
                AESCryptBufferCTR(ctx, ours.data(), length);
                // A plain truth check with a short label keeps a mismatch from printing up to
                // 100000 bytes twice.
                EXPECT_TRUE(std::string(ours.begin(), ours.end()) == theirs)
                    << counter << " " << length << (portable ? " tables" : " instructions");
                EXPECT_EQ(IvOf(ctx), next) << counter << " " << length;
            }
            // The flag is global and would otherwise stay set for the tests that run later in this
            // process.
            gAESPortableOnly = false;
        }
    }
    std::filesystem::remove(file);
    // The skip comes last, so the table results have been compared by then; a failure recorded
    // above still counts as a failure.
    if (!AESHasProcessorInstructions()) {
        GTEST_SKIP() << "the processor has no AES instructions: only the tables were checked";
    }
}
