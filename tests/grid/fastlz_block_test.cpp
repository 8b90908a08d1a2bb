/*
 * Checks the FastLZ block codec from both sides. Hand-written blocks pin the decoder to the format
 * without involving the encoder, encoder output is then read back through the same decoder, and
 * damaged blocks must be refused. The decoder is told the expected output size, so a block that
 * yields fewer or more bytes fails too.
 */
#include "grid/files/fastlz_block.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (const int v : values) {
        out.push_back(static_cast<char>(v));
    }
    return out;
}

std::string Decoded(const std::string& block, std::size_t size)
{
    std::string out;
    // The marker differs from every expected output here, so a refusal shows up as a readable
    // mismatch.
    return grid::FastLzDecompress(block.data(), block.size(), size, out) ? out : "<refused>";
}

std::string Noise(std::size_t size, uint32_t seed)
{
    // The standard fixes the output of mt19937, so a seed gives the same bytes on every platform.
    std::mt19937 random(seed);
    std::string out(size, '\0');
    for (char& c : out) {
        c = static_cast<char>(random());
    }
    return out;
}

// 256 literal z's in runs of 32.
std::string ZRuns()
{
    std::string out;
    for (int i = 0; i < 8; ++i) {
        // A control byte below 32 announces that many literals plus one, so 31 is the longest run.
        out += static_cast<char>(31) + std::string(32, 'z');
    }
    return out;
}

// Blocks written out by hand from the format: a reader of it gets these bytes, whoever encoded them.
TEST(FastLzBlock, HandWrittenBlocksOfBothLevelsDecode)
{
    const std::string repeated_tail = "abcdefgh" + std::string(8200, 'x');
    // A match control holds length minus 2 in its top three bits, and 7 there adds further length
    // bytes: 7 + 2 + 255 = 264 copies after one literal gives 265. Distances are stored minus one:
    // (1 << 5) | 1, 0 means 256 + 1 = 257 back, which lands on the q.
    const struct
    {
        const char* label;
        std::string block;
        std::string expected;
    } cases[] = {
        {"level 1 literals", Bytes({2, 'a', 'b', 'c'}), "abc"},
        {"level 1 short match, overlapping", Bytes({2, 'a', 'b', 'c', 4 << 5, 2}), "abcabcabc"},
        {"level 1 long match", Bytes({0, 'a', 7 << 5, 255, 0}), std::string(265, 'a')},
        {"level 1 distance from the high bits", Bytes({0, 'q'}) + ZRuns() + Bytes({(1 << 5) | 1, 0}),
         "q" + std::string(256, 'z') + "qzz"},
        {"level 2 length run of 255s", Bytes({0x20, 'a', 7 << 5, 255, 1, 0}), std::string(266, 'a')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decoded(c.block, c.expected.size()), c.expected) << c.label;
    }
    // Level 2 far match: 8200 bytes of history, then the first eight again from 8200 back (the near
    // field all ones, then 8200 - 8192 = 8 as a 16-bit big-endian number).
    std::string history = Noise(8200, 7);
    std::string block;
    for (std::size_t i = 0; i < history.size(); i += 25) {
        block += static_cast<char>(24);
        block += history.substr(i, 25);
    }
    // The first control byte also carries the level minus one in its top bits; its low five bits
    // still count 25 literals.
    block[0] = static_cast<char>(block[0] | 0x20);
    block += Bytes({(6 << 5) | 31, 255, 0, 8});
    EXPECT_EQ(Decoded(block, 8208), history + history.substr(0, 8));
}

TEST(FastLzBlock, EncodedBlocksCarryTheirLevelAndComeBackWhole)
{
    // Level 2 starts at exactly 65536 bytes of input.
    const struct
    {
        const char* label;
        std::string input;
        int level;
    } cases[] = {
        {"one byte", "z", 1},
        {"incompressible", Noise(5000, 1), 1},
        {"long runs past the level 1 match limit",
         std::string(3000, '\0') + Noise(40, 2) + std::string(700, 'a'), 1},
        {"just below 64 KiB", std::string(65535, 'k'), 1},
        {"64 KiB", std::string(65536, 'k'), 2},
        {"repeats beyond the near distance",
         [] {
             const std::string piece = Noise(20000, 3);
             return piece + Noise(50000, 4) + piece + std::string(300000, '\1');
         }(),
         2},
    };
    for (const auto& c : cases) {
        const std::string block = grid::FastLzCompress(c.input);
        ASSERT_FALSE(block.empty()) << c.label;
        EXPECT_EQ((static_cast<uint8_t>(block[0]) >> 5) + 1, c.level) << c.label;
        EXPECT_EQ(Decoded(block, c.input.size()), c.input) << c.label;
        // The worst case is all literals, one control byte per 32: 5000 bytes may grow to 5157.
        EXPECT_LE(block.size(), c.input.size() + c.input.size() / 32 + 1) << c.label;
    }
    // Only level 2 length runs get this small; level 1 spends three bytes per 264 copied, over 700
    // here.
    EXPECT_LT(grid::FastLzCompress(std::string(65536, 'k')).size(), 300u);
    const std::string far = grid::FastLzCompress([] {
        const std::string piece = Noise(20000, 3);
        return piece + Noise(50000, 4) + piece;
    }());
    EXPECT_LT(far.size(), 75000u) << "the repeat 70000 back is matched, not stored again (92812 bytes)";
}

TEST(FastLzBlock, DamagedBlocksAreRefusedAndLeaveNothing)
{
    const struct
    {
        const char* label;
        std::string block;
        std::size_t size;
    } cases[] = {
        {"empty block for data", "", 3},
        {"level 3 marker", Bytes({0x40, 'a'}), 1},
        {"literal run past the end", Bytes({5, 'a', 'b'}), 6},
        {"match before the output's start", Bytes({0, 'a', 2 << 5, 5}), 5},
        {"match past the size", Bytes({0, 'a', 7 << 5, 200, 0}), 20},
        {"cut inside a match", Bytes({0, 'a', 7 << 5}), 12},
        {"cut inside a far distance", Bytes({0x20, 'a', (1 << 5) | 31, 255, 0}), 4},
        {"shorter than the size", Bytes({2, 'a', 'b', 'c'}), 4},
    };
    for (const auto& c : cases) {
        // Old content shows that a refusal clears the output, including partly decoded bytes.
        std::string out = "old";
        EXPECT_FALSE(grid::FastLzDecompress(c.block.data(), c.block.size(), c.size, out)) << c.label;
        EXPECT_TRUE(out.empty()) << c.label;
    }
}

} // namespace
