/*
 * Compares MD5 digests, written as lowercase hex, with fixed expected values. The table tests hand
 * their rows to one helper, which puts each input through three call forms and wants the same text
 * from each. The other tests call the library directly, to pin down the length argument of the
 * pointer form and the reading of high bytes.
 */
#include "utils/crypto/md5.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct DigestCase
{
    // Carries its own length, so an input with NUL bytes in it is hashed whole; a plain char
    // pointer would end at the first NUL.
    std::string input;
    const char* digest;
};

void ExpectDigests(const DigestCase* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        // A failure is labelled with the input's length, since the input itself may be a million
        // characters or hold NULs.
        SCOPED_TRACE("input of " + std::to_string(cases[i].input.size()) + " bytes");
        EXPECT_EQ(md5(cases[i].input), cases[i].digest);
        EXPECT_EQ(MD5HexString(cases[i].input), cases[i].digest);
        EXPECT_EQ(md5(cases[i].input.data(), static_cast<uint32_t>(cases[i].input.size())), cases[i].digest);
    }
}

} // namespace

TEST(Md5, MatchesRfc1321Suite)
{
    const DigestCase cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    ExpectDigests(cases, std::size(cases));
}

// Lengths around the point where the bit count no longer fits the last block, and whole blocks.
TEST(Md5, HandlesPaddingBoundaries)
{
    // A 64-byte block must also hold one padding byte and the 8-byte bit count. So 55 bytes still
    // fit one block (55 + 1 + 8 = 64), while 56 need a second; 119 and 120 are the same step one
    // block later.
    const DigestCase cases[] = {
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(57, 'a'), "652b906d60af96844ebd21b674f35e93"},
        {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
        {std::string(119, 'a'), "8a7bd0732ed6a28ce75f6dabc90e1613"},
        {std::string(120, 'a'), "5f61c0ccad4cac44c75ff505e1f1e537"},
        {std::string(128, 'a'), "e510683b3f5ffe4093d021808bc6ff70"},
        {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
    };
    ExpectDigests(cases, std::size(cases));
}

TEST(Md5, HashesEmbeddedNulBytesOverFullLength)
{
    // The explicit length 3 is needed: built from the literal alone, the string would stop at the
    // NUL and hold just "a".
    const DigestCase cases[] = {
        {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
        {std::string(3, '\0'), "693e9af84d3dfcc71e640e005bdc5e2e"},
    };
    ExpectDigests(cases, std::size(cases));
}

TEST(Md5, PointerFormReadsExactlyLengthBytes)
{
    const char text[] = "abcdef";
    EXPECT_EQ(md5(text, 3), "900150983cd24fb0d6963f7d28e17f72");
    // With length 0 the result is the digest of empty input, although the pointer leads to text.
    EXPECT_EQ(md5(text, 0), "d41d8cd98f00b204e9800998ecf8427e");
}

// Every byte value once, so bytes at and above 0x80 are read unsigned.
TEST(Md5, HashesAllByteValues)
{
    std::string bytes(256, '\0');
    for (int i = 0; i < 256; ++i) {
        bytes[i] = static_cast<char>(i);
    }
    EXPECT_EQ(md5(bytes), "e2c865db4162bed963bfaa9ef6ac18f0");
}
