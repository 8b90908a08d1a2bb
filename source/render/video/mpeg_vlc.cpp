// The tables of the MPEG-1 video standard's annex B: macroblock address increment, macroblock types,
// coded block pattern, motion codes, DC sizes and the run/level coefficient codes (signs follow the
// coefficient codes and the motion codes in the stream and are read by the decoder).
#include "render/video/mpeg_vlc.h"

namespace render::mpeg {

// Inserts the codes into a binary tree and leaves the value on the node where its code ends. Links
// are indexes into mNodes, which stay right when the vector moves its nodes. A clash is only
// recorded; the build goes on.
VlcTable::VlcTable(const std::vector<VlcCode>& codes)
{
    mNodes.emplace_back();
    for (const VlcCode& code : codes) {
        int node = 0;
        for (const char* bit = code.bits; *bit; ++bit) {
            if (*bit == ' ') {
                continue;
            }
            // Going on past a value means a shorter code is a prefix of this one, as with "1"
            // followed by "10"; walks stop at the value, so the longer code is never reached.
            if (mNodes[node].value != kVlcNone) {
                mPrefixFree = false;
            }
            const int side = *bit == '1' ? 1 : 0;
            if (mNodes[node].child[side] < 0) {
                // The size before the append is the new node's index. No reference is held across
                // emplace_back, which may move the nodes.
                mNodes[node].child[side] = static_cast<int>(mNodes.size());
                mNodes.emplace_back();
            }
            node = mNodes[node].child[side];
        }
        // The same clash in the other order: the code ends on a node that has a value (a
        // duplicate, whose later value wins) or children ("1" after "10").
        if (mNodes[node].value != kVlcNone || mNodes[node].child[0] >= 0 || mNodes[node].child[1] >= 0) {
            mPrefixFree = false;
        }
        mNodes[node].value = code.value;
    }
    // The lookup stores the results of finished walks, so it can only be filled once the whole
    // tree is in place.
    BuildLookup();
}

// Runs the walk in advance for the 256 possible first bytes. A code shorter than eight bits fills
// a run of entries: in DctSizeLuminance "100" is reached by the prefixes 0x80 to 0x9F, 32 entries
// with used = 3.
void VlcTable::BuildLookup()
{
    mLookup.resize(std::size_t{1} << kVlcLookupBits);
    for (std::uint32_t prefix = 0; prefix < mLookup.size(); ++prefix) {
        Lookup& entry = mLookup[prefix];
        int node = 0;
        int used = 0;
        // Ends on a value, on a missing child, or after eight bits on an inner node from which
        // Read walks on.
        while (used < kVlcLookupBits && mNodes[node].value == kVlcNone) {
            node = mNodes[node].child[(prefix >> (kVlcLookupBits - 1 - used)) & 1];
            // Counted before the check for a missing child, so that used includes the failing bit,
            // as in Read's bit-by-bit walk.
            ++used;
            if (node < 0) {
                break;
            }
        }
        entry.node = node;
        entry.used = used;
    }
}

// Both routes take the same number of bits, also on failure, where the bit that leads nowhere is
// consumed too. The caller cannot tell from kVlcNone whether the bits matched no code or ran out.
int VlcTable::Read(MpegBuffer& buffer) const
{
    // Where the bytes are held, the walk takes its bits from one word: the same bits, no calls per bit.
    if (buffer.HoldsWord()) {
        const std::uint64_t word = buffer.PeekWord();
        // The first bits through the lookup: where their walk ends, or the node it reached.
        const Lookup& first = mLookup[word >> (64 - kVlcLookupBits)];
        if (first.node < 0) {
            buffer.Consume(first.used);
            return kVlcNone;
        }
        int node = first.node;
        // Goes on where the lookup stopped. The longest code in the tables below has 16 bits, far
        // from the limit of 57; a walk that did reach it would have consumed nothing, and the loop
        // at the end would start again from the root.
        for (int used = first.used; used < 57; ++used) {
            // Tested before the next bit is taken, so a code the lookup finished returns at once:
            // "11" in DctCoefficient consumes two bits and gives 1.
            if (mNodes[node].value != kVlcNone) {
                buffer.Consume(used);
                return mNodes[node].value;
            }
            node = mNodes[node].child[(word >> (63 - used)) & 1];
            if (node < 0) {
                buffer.Consume(used + 1);
                return kVlcNone;
            }
        }
    }
    int node = 0;
    while (mNodes[node].value == kVlcNone) {
        if (!buffer.Has(1)) {
            return kVlcNone;
        }
        node = mNodes[node].child[buffer.Read(1)];
        if (node < 0) {
            return kVlcNone;
        }
    }
    return mNodes[node].value;
}

// Values 1 to 33 are increments; stuffing and escape are negative, so they cannot be taken for
// one. In MPEG-1 an escape adds 33 to what follows, so an escape and then "011" stand for 33 + 2 =
// 35.
const VlcTable& MacroblockAddressIncrement()
{
    // Built on the first call, once even if several threads make it together, and shared by later
    // calls. The other table functions here work the same way.
    static const VlcTable table({
        {"1", 1},
        {"011", 2},
        {"010", 3},
        {"0011", 4},
        {"0010", 5},
        {"00011", 6},
        {"00010", 7},
        {"0000111", 8},
        {"0000110", 9},
        {"00001011", 10},
        {"00001010", 11},
        {"00001001", 12},
        {"00001000", 13},
        {"00000111", 14},
        {"00000110", 15},
        {"0000010111", 16},
        {"0000010110", 17},
        {"0000010101", 18},
        {"0000010100", 19},
        {"0000010011", 20},
        {"0000010010", 21},
        {"00000100011", 22},
        {"00000100010", 23},
        {"00000100001", 24},
        {"00000100000", 25},
        {"00000011111", 26},
        {"00000011110", 27},
        {"00000011101", 28},
        {"00000011100", 29},
        {"00000011011", 30},
        {"00000011010", 31},
        {"00000011001", 32},
        {"00000011000", 33},
        {"00000001111", kMbStuffing},
        {"00000001000", kMbEscape},
    });
    return table;
}

const VlcTable& MacroblockTypeI()
{
    static const VlcTable table({{"1", kMbIntra}, {"01", kMbQuant | kMbIntra}});
    return table;
}

// No value here has kMbBackward, as P pictures predict only from an earlier picture. "1" gives
// 0x08 | 0x02 = 0x0A, forward prediction with coded blocks.
const VlcTable& MacroblockTypeP()
{
    static const VlcTable table({
        {"1", kMbForward | kMbPattern},
        {"01", kMbPattern},
        {"001", kMbForward},
        {"00011", kMbIntra},
        {"00010", kMbQuant | kMbForward | kMbPattern},
        {"00001", kMbQuant | kMbPattern},
        {"000001", kMbQuant | kMbIntra},
    });
    return table;
}

// In the first three pairs the code's last bit decides kMbPattern: "010" gives 0x04 and "011"
// gives 0x06. Six zeros match no code.
const VlcTable& MacroblockTypeB()
{
    static const VlcTable table({
        {"10", kMbForward | kMbBackward},
        {"11", kMbForward | kMbBackward | kMbPattern},
        {"010", kMbBackward},
        {"011", kMbBackward | kMbPattern},
        {"0010", kMbForward},
        {"0011", kMbForward | kMbPattern},
        {"00011", kMbIntra},
        {"00010", kMbQuant | kMbForward | kMbBackward | kMbPattern},
        {"000011", kMbQuant | kMbForward | kMbPattern},
        {"000010", kMbQuant | kMbBackward | kMbPattern},
        {"000001", kMbQuant | kMbIntra},
    });
    return table;
}

// The value is a six-bit mask, one bit per block, with the four luminance blocks in the upper
// bits: 60 is 111100, all four and no chrominance. 0 has no code, since a macroblock without coded
// blocks is signalled by a type without kMbPattern.
const VlcTable& CodedBlockPattern()
{
    static const VlcTable table({
        {"111", 60},       {"1101", 4},       {"1100", 8},       {"1011", 16},      {"1010", 32},
        {"10011", 12},     {"10010", 48},     {"10001", 20},     {"10000", 40},     {"01111", 28},
        {"01110", 44},     {"01101", 52},     {"01100", 56},     {"01011", 1},      {"01010", 61},
        {"01001", 2},      {"01000", 62},     {"001111", 24},    {"001110", 36},    {"001101", 3},
        {"001100", 63},    {"0010111", 5},    {"0010110", 9},    {"0010101", 17},   {"0010100", 33},
        {"0010011", 6},    {"0010010", 10},   {"0010001", 18},   {"0010000", 34},   {"00011111", 7},
        {"00011110", 11},  {"00011101", 19},  {"00011100", 35},  {"00011011", 13},  {"00011010", 49},
        {"00011001", 21},  {"00011000", 41},  {"00010111", 14},  {"00010110", 50},  {"00010101", 22},
        {"00010100", 42},  {"00010011", 15},  {"00010010", 51},  {"00010001", 23},  {"00010000", 43},
        {"00001111", 25},  {"00001110", 37},  {"00001101", 26},  {"00001100", 38},  {"00001011", 29},
        {"00001010", 45},  {"00001001", 53},  {"00001000", 57},  {"00000111", 30},  {"00000110", 46},
        {"00000101", 54},  {"00000100", 58},  {"000000111", 31}, {"000000110", 47}, {"000000101", 55},
        {"000000100", 59}, {"000000011", 27}, {"000000010", 39},
    });
    return table;
}

// Magnitudes only: a sign bit follows every code but the one of 0.
const VlcTable& MotionCode()
{
    // 0 is a real result, distinct from kVlcNone. "000011" gives 4 and the sign bit after it makes
    // seven bits in all for +4 or -4.
    static const VlcTable table({
        {"1", 0},
        {"01", 1},
        {"001", 2},
        {"0001", 3},
        {"000011", 4},
        {"0000101", 5},
        {"0000100", 6},
        {"0000011", 7},
        {"000001011", 8},
        {"000001010", 9},
        {"000001001", 10},
        {"0000010001", 11},
        {"0000010000", 12},
        {"0000001111", 13},
        {"0000001110", 14},
        {"0000001101", 15},
        {"0000001100", 16},
    });
    return table;
}

// The value is the number of bits of the DC difference that follow: three after "101", none after
// "100". Seven ones match no code.
const VlcTable& DctSizeLuminance()
{
    static const VlcTable table({{"100", 0},
                                 {"00", 1},
                                 {"01", 2},
                                 {"101", 3},
                                 {"110", 4},
                                 {"1110", 5},
                                 {"11110", 6},
                                 {"111110", 7},
                                 {"1111110", 8}});
    return table;
}

// The two DC tables give the same bits other meanings: "00" is size 0 here and size 1 for
// luminance. Reading with the wrong one can therefore go wrong without a kVlcNone.
const VlcTable& DctSizeChrominance()
{
    static const VlcTable table({{"00", 0},
                                 {"01", 1},
                                 {"10", 2},
                                 {"110", 3},
                                 {"1110", 4},
                                 {"11110", 5},
                                 {"111110", 6},
                                 {"1111110", 7},
                                 {"11111110", 8}});
    return table;
}

namespace {
// RunLevel(1, 2) is 256 + 2 = 258; value >> 8 and value & 0xFF give the pair back. The level must
// stay below 256 or it spills into the run. The largest result in the table is RunLevel(31, 1) =
// 7937, well below the two special values.
constexpr int RunLevel(int run, int level)
{
    return run << 8 | level;
}
} // namespace

// The codes that follow a block's first coefficient ("10" ends the block, "11" is run 0 level 1);
// the first coefficient's "1" is read by the decoder itself.
const VlcTable& DctCoefficient()
{
    // Codes of up to eight bits are finished by the lookup alone; the longest, of 16, take eight
    // more steps. kCoeffEscape marks a pair without a code of its own. No code starts with more
    // than 11 zeros, so a twelfth gives kVlcNone.
    static const VlcTable table({
        {"10", kCoeffEndOfBlock},
        {"11", RunLevel(0, 1)},
        {"011", RunLevel(1, 1)},
        {"0100", RunLevel(0, 2)},
        {"0101", RunLevel(2, 1)},
        {"00101", RunLevel(0, 3)},
        {"00111", RunLevel(3, 1)},
        {"00110", RunLevel(4, 1)},
        {"000110", RunLevel(1, 2)},
        {"000111", RunLevel(5, 1)},
        {"000101", RunLevel(6, 1)},
        {"000100", RunLevel(7, 1)},
        {"0000110", RunLevel(0, 4)},
        {"0000100", RunLevel(2, 2)},
        {"0000111", RunLevel(8, 1)},
        {"0000101", RunLevel(9, 1)},
        {"000001", kCoeffEscape},
        {"00100110", RunLevel(0, 5)},
        {"00100001", RunLevel(0, 6)},
        {"00100101", RunLevel(1, 3)},
        {"00100100", RunLevel(3, 2)},
        {"00100111", RunLevel(10, 1)},
        {"00100011", RunLevel(11, 1)},
        {"00100010", RunLevel(12, 1)},
        {"00100000", RunLevel(13, 1)},
        {"0000001010", RunLevel(0, 7)},
        {"0000001100", RunLevel(1, 4)},
        {"0000001011", RunLevel(2, 3)},
        {"0000001111", RunLevel(4, 2)},
        {"0000001001", RunLevel(5, 2)},
        {"0000001110", RunLevel(14, 1)},
        {"0000001101", RunLevel(15, 1)},
        {"0000001000", RunLevel(16, 1)},
        {"000000011101", RunLevel(0, 8)},
        {"000000011000", RunLevel(0, 9)},
        {"000000010011", RunLevel(0, 10)},
        {"000000010000", RunLevel(0, 11)},
        {"000000011011", RunLevel(1, 5)},
        {"000000010100", RunLevel(2, 4)},
        {"000000011100", RunLevel(3, 3)},
        {"000000010010", RunLevel(4, 3)},
        {"000000011110", RunLevel(6, 2)},
        {"000000010101", RunLevel(7, 2)},
        {"000000010001", RunLevel(8, 2)},
        {"000000011111", RunLevel(17, 1)},
        {"000000011010", RunLevel(18, 1)},
        {"000000011001", RunLevel(19, 1)},
        {"000000010111", RunLevel(20, 1)},
        {"000000010110", RunLevel(21, 1)},
        {"0000000011010", RunLevel(0, 12)},
        {"0000000011001", RunLevel(0, 13)},
        {"0000000011000", RunLevel(0, 14)},
        {"0000000010111", RunLevel(0, 15)},
        {"0000000010110", RunLevel(1, 6)},
        {"0000000010101", RunLevel(1, 7)},
        {"0000000010100", RunLevel(2, 5)},
        {"0000000010011", RunLevel(3, 4)},
        {"0000000010010", RunLevel(5, 3)},
        {"0000000010001", RunLevel(9, 2)},
        {"0000000010000", RunLevel(10, 2)},
        {"0000000011111", RunLevel(22, 1)},
        {"0000000011110", RunLevel(23, 1)},
        {"0000000011101", RunLevel(24, 1)},
        {"0000000011100", RunLevel(25, 1)},
        {"0000000011011", RunLevel(26, 1)},
        {"00000000011111", RunLevel(0, 16)},
        {"00000000011110", RunLevel(0, 17)},
        {"00000000011101", RunLevel(0, 18)},
        {"00000000011100", RunLevel(0, 19)},
        {"00000000011011", RunLevel(0, 20)},
        {"00000000011010", RunLevel(0, 21)},
        {"00000000011001", RunLevel(0, 22)},
        {"00000000011000", RunLevel(0, 23)},
        {"00000000010111", RunLevel(0, 24)},
        {"00000000010110", RunLevel(0, 25)},
        {"00000000010101", RunLevel(0, 26)},
        {"00000000010100", RunLevel(0, 27)},
        {"00000000010011", RunLevel(0, 28)},
        {"00000000010010", RunLevel(0, 29)},
        {"00000000010001", RunLevel(0, 30)},
        {"00000000010000", RunLevel(0, 31)},
        {"000000000011000", RunLevel(0, 32)},
        {"000000000010111", RunLevel(0, 33)},
        {"000000000010110", RunLevel(0, 34)},
        {"000000000010101", RunLevel(0, 35)},
        {"000000000010100", RunLevel(0, 36)},
        {"000000000010011", RunLevel(0, 37)},
        {"000000000010010", RunLevel(0, 38)},
        {"000000000010001", RunLevel(0, 39)},
        {"000000000010000", RunLevel(0, 40)},
        {"000000000011111", RunLevel(1, 8)},
        {"000000000011110", RunLevel(1, 9)},
        {"000000000011101", RunLevel(1, 10)},
        {"000000000011100", RunLevel(1, 11)},
        {"000000000011011", RunLevel(1, 12)},
        {"000000000011010", RunLevel(1, 13)},
        {"000000000011001", RunLevel(1, 14)},
        {"0000000000010011", RunLevel(1, 15)},
        {"0000000000010010", RunLevel(1, 16)},
        {"0000000000010001", RunLevel(1, 17)},
        {"0000000000010000", RunLevel(1, 18)},
        {"0000000000010100", RunLevel(6, 3)},
        {"0000000000011010", RunLevel(11, 2)},
        {"0000000000011001", RunLevel(12, 2)},
        {"0000000000011000", RunLevel(13, 2)},
        {"0000000000010111", RunLevel(14, 2)},
        {"0000000000010110", RunLevel(15, 2)},
        {"0000000000010101", RunLevel(16, 2)},
        {"0000000000011111", RunLevel(27, 1)},
        {"0000000000011110", RunLevel(28, 1)},
        {"0000000000011101", RunLevel(29, 1)},
        {"0000000000011100", RunLevel(30, 1)},
        {"0000000000011011", RunLevel(31, 1)},
    });
    return table;
}

} // namespace render::mpeg
