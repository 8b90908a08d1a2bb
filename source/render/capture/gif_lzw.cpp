// The GIF writer's LZW coder: variable-width codes from 9 to 12 bits, least significant bit first,
// a string table hashed into 5003 slots, a clear code and a restart when code 4096 is reached.
#include "render/capture/gif_writer.h"

namespace render {

namespace {

constexpr int kGifClearCode = 256;
constexpr int kGifEndCode = 257;
constexpr int kGifFirstFreeCode = 258;
constexpr int kGifMaxCodes = 4096;
constexpr int kGifMaxWidth = 12;
constexpr int kGifHashSlots = 5003;
constexpr int kGifSubBlock = 255;

class GifBitPacker
{
public:
    explicit GifBitPacker(std::vector<std::uint8_t>& out) : mOut(out) {}

    void Put(int code, int width)
    {
        mBits |= static_cast<std::uint32_t>(code) << mCount;
        mCount += width;
        while (mCount >= 8) {
            PutByte(static_cast<std::uint8_t>(mBits & 0xFF));
            mBits >>= 8;
            mCount -= 8;
        }
    }
    // The bits still held, then the pending sub-block.
    void Finish()
    {
        if (mCount > 0) {
            PutByte(static_cast<std::uint8_t>(mBits & 0xFF));
        }
        FlushBlock();
    }

private:
    void PutByte(std::uint8_t byte)
    {
        mBlock[mBlockSize++] = byte;
        if (mBlockSize == kGifSubBlock) {
            FlushBlock();
        }
    }
    void FlushBlock()
    {
        if (mBlockSize == 0) {
            return;
        }
        mOut.push_back(static_cast<std::uint8_t>(mBlockSize));
        mOut.insert(mOut.end(), mBlock, mBlock + mBlockSize);
        mBlockSize = 0;
    }

    std::vector<std::uint8_t>& mOut;
    std::uint32_t mBits = 0;
    int mCount = 0;
    std::uint8_t mBlock[kGifSubBlock] = {};
    int mBlockSize = 0;
};

struct GifStringTable
{
    int keys[kGifHashSlots];
    int codes[kGifHashSlots];

    void Clear()
    {
        for (int& key : keys) {
            key = -1;
        }
    }
    // The slot holding the key, or the empty slot where it belongs.
    int Find(int prefix, int byte) const
    {
        const int key = prefix + kGifMaxCodes * byte;
        int slot = (prefix ^ (byte << 4)) % kGifHashSlots;
        while (keys[slot] != -1 && keys[slot] != key) {
            slot = slot + 1 == kGifHashSlots ? 0 : slot + 1;
        }
        return slot;
    }
};

} // namespace

std::vector<std::uint8_t> GifLzwEncode(const std::uint8_t* indices, int count)
{
    std::vector<std::uint8_t> out;
    GifBitPacker bits(out);
    static thread_local GifStringTable table;
    table.Clear();
    int width = 9;
    int next_code = kGifFirstFreeCode;
    bits.Put(kGifClearCode, width);
    if (count <= 0) {
        bits.Put(kGifEndCode, width);
        bits.Finish();
        return out;
    }
    // Widening follows the decoder, which grows its codes once its table reaches 2^width entries.
    auto widen = [&] {
        if (next_code > (1 << width) - 1 && width < kGifMaxWidth) {
            width += 1;
        }
    };
    int prefix = indices[0];
    for (int i = 1; i < count; ++i) {
        const int byte = indices[i];
        const int slot = table.Find(prefix, byte);
        if (table.keys[slot] != -1) {
            prefix = table.codes[slot];
            continue;
        }
        bits.Put(prefix, width);
        if (next_code == kGifMaxCodes) {
            bits.Put(kGifClearCode, width);
            table.Clear();
            width = 9;
            next_code = kGifFirstFreeCode;
        } else {
            widen();
            table.keys[slot] = prefix + kGifMaxCodes * byte;
            table.codes[slot] = next_code++;
        }
        prefix = byte;
    }
    bits.Put(prefix, width);
    widen();
    bits.Put(kGifEndCode, width);
    bits.Put(0, width);
    bits.Finish();
    return out;
}

} // namespace render
