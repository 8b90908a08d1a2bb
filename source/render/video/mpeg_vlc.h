#pragma once
// The variable-length code tables of MPEG-1 video, as binary trees walked one bit at a time (the first
// eight bits at once through a lookup of the same walk). Each table is built once from its code
// strings; a code that is missing from a table reads as "no value".

#include "render/video/mpeg_buffer.h"

#include <cstdint>
#include <vector>

namespace render::mpeg {

constexpr int kVlcNone = -0x7fffffff;

struct VlcCode
{
    const char* bits; // '0' and '1'
    int value;
};

class VlcTable
{
public:
    explicit VlcTable(const std::vector<VlcCode>& codes);
    // The value of the next code; kVlcNone when the bits match no code.
    int Read(MpegBuffer& buffer) const;
    // False when two codes of the table collide (one is the prefix of another).
    bool IsPrefixFree() const { return mPrefixFree; }

private:
    struct Node
    {
        int child[2] = {-1, -1};
        int value = kVlcNone;
    };
    // The walk of every first kVlcLookupBits bits: the node it ends on (a value, one to walk on from,
    // or -1 for bits that match no code) and how many bits it took.
    struct Lookup
    {
        int node = 0;
        int used = 0;
    };
    static constexpr int kVlcLookupBits = 8;

    void BuildLookup();

    std::vector<Node> mNodes;
    std::vector<Lookup> mLookup;
    bool mPrefixFree = true;
};

// Values of the macroblock type tables: these bits or'ed together.
constexpr int kMbQuant = 0x10;
constexpr int kMbForward = 0x08;
constexpr int kMbBackward = 0x04;
constexpr int kMbPattern = 0x02;
constexpr int kMbIntra = 0x01;
constexpr int kMbStuffing = -1;
constexpr int kMbEscape = -2;
// The coefficient tables' values: run << 8 | level; end of block and escape are special.
constexpr int kCoeffEndOfBlock = 0xFFFF;
constexpr int kCoeffEscape = 0xFFFE;

const VlcTable& MacroblockAddressIncrement();
const VlcTable& MacroblockTypeI();
const VlcTable& MacroblockTypeP();
const VlcTable& MacroblockTypeB();
const VlcTable& CodedBlockPattern();
const VlcTable& MotionCode();
const VlcTable& DctSizeLuminance();
const VlcTable& DctSizeChrominance();
const VlcTable& DctCoefficient();

} // namespace render::mpeg
