/*
 * Serves bits from a byte vector through one cursor, mBit. Read, Peek, Skip and the start-code
 * searches ask Has first, which may run the load callback once. Both LoadFromFile and Append drop
 * the whole bytes behind the cursor before adding more, so a position or data pointer taken before
 * a Has call may be stale after it.
 */
#include "render/video/mpeg_buffer.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace render::mpeg {

namespace {
// A file-backed buffer's whole window, and an appendable buffer's first capacity.
constexpr std::size_t kMpegInitialCapacity = 128 * 1024;
} // namespace

MpegBuffer::MpegBuffer(const std::uint8_t* bytes, std::size_t length)
    : mBytes(bytes, bytes + length), mMode(Mode::kFixed)
{
}

MpegBuffer::MpegBuffer(std::FILE* file, bool close_when_done)
    : mMode(Mode::kFile), mFile(file), mCloseFile(close_when_done)
{
    // The reserved capacity is the window: LoadFromFile fills it but does not grow it, so asking
    // Has for more bits than it can hold fails.
    mBytes.reserve(kMpegInitialCapacity);
    mLoad = [](MpegBuffer& buffer) { buffer.LoadFromFile(); };
}

MpegBuffer::~MpegBuffer()
{
    if (mFile && mCloseFile) {
        std::fclose(mFile);
    }
}

void MpegBuffer::LoadFromFile()
{
    DiscardReadBytes();
    const std::size_t held = mBytes.size();
    const std::size_t capacity = mBytes.capacity();
    if (!mFile || held >= capacity) {
        return;
    }
    mBytes.resize(capacity);
    const std::size_t got = std::fread(mBytes.data() + held, 1, capacity - held, mFile);
    mBytes.resize(held + got);
}

bool MpegBuffer::Append(const std::uint8_t* bytes, std::size_t length)
{
    if (mMode == Mode::kFixed) {
        return false;
    }
    DiscardReadBytes();
    if (mBytes.capacity() < kMpegInitialCapacity) {
        mBytes.reserve(kMpegInitialCapacity);
    }
    std::size_t capacity = mBytes.capacity();
    // Doubles until the new bytes fit: with 131072 bytes of capacity, 100000 held and 40000 to
    // add, the 31072 free are too few and the capacity becomes 262144.
    while (capacity - mBytes.size() < length) {
        capacity *= 2;
    }
    mBytes.reserve(capacity);
    mBytes.insert(mBytes.end(), bytes, bytes + length);
    return true;
}

void MpegBuffer::Rewind()
{
    // fseek also clears the end-of-file mark, so reading works again after the file ran out. A
    // fixed buffer keeps its bytes below, as nothing could refill them.
    if (mFile) {
        std::fseek(mFile, 0, SEEK_SET);
    }
    mBit = 0;
    if (mMode != Mode::kFixed) {
        mBytes.clear();
    }
}

void MpegBuffer::DiscardReadBytes()
{
    // Only whole bytes go: a cursor at bit 19 removes 2 bytes and becomes bit 3, still on the same
    // data.
    const std::size_t read = mBit >> 3;
    if (read == 0) {
        return;
    }
    if (read >= mBytes.size()) {
        mBytes.clear();
        mBit = 0;
        return;
    }
    mBytes.erase(mBytes.begin(), mBytes.begin() + static_cast<std::ptrdiff_t>(read));
    mBit -= read * 8;
}

bool MpegBuffer::Has(std::size_t bits)
{
    if (Available() >= bits) {
        return true;
    }
    if (mLoad) {
        mLoad(*this);
    }
    return Available() >= bits;
}

std::uint32_t MpegBuffer::Read(int bits)
{
    if (bits <= 0 || !Has(static_cast<std::size_t>(bits))) {
        return 0;
    }
    // The fast path needs 8 bytes from the cursor's byte on; nearer the end, the loop below
    // gathers the value piece by piece. Reading 5 bits at offset 6 takes the last 2 bits of one
    // byte, then the top 3 of the next.
    if (bits <= 32 && (mBit >> 3) + 8 <= mBytes.size()) {
        const std::uint32_t value = static_cast<std::uint32_t>(PeekWord() >> (64 - bits));
        mBit += static_cast<std::size_t>(bits);
        return value;
    }
    std::uint32_t value = 0;
    for (int left = bits; left > 0;) {
        const std::uint8_t byte = mBytes[mBit >> 3];
        const int offset = static_cast<int>(mBit & 7);
        const int take = std::min(8 - offset, left);
        value = (value << take) | ((byte >> (8 - offset - take)) & ((1u << take) - 1));
        mBit += static_cast<std::size_t>(take);
        left -= take;
    }
    return value;
}

std::uint64_t MpegBuffer::PeekWord() const
{
    std::uint64_t word = 0;
    std::memcpy(&word, mBytes.data() + (mBit >> 3), sizeof(word));
    if constexpr (std::endian::native == std::endian::little) {
        word = __builtin_bswap64(word);
    }
    return word << (mBit & 7);
}

std::uint32_t MpegBuffer::Peek(int bits)
{
    if (bits <= 0 || !Has(static_cast<std::size_t>(bits))) {
        return 0;
    }
    // Saved only after Has, whose load may compact the bytes and shift the cursor; an earlier
    // value would restore the wrong place.
    const std::size_t at = mBit;
    const std::uint32_t value = Read(bits);
    mBit = at;
    return value;
}

void MpegBuffer::Skip(std::size_t bits)
{
    if (Has(bits)) {
        mBit += bits;
    }
}

int MpegBuffer::SkipBytes(std::uint8_t value)
{
    Align();
    int skipped = 0;
    while (Has(8) && mBytes[mBit >> 3] == value) {
        mBit += 8;
        skipped += 1;
    }
    return skipped;
}

int MpegBuffer::NextStartCode()
{
    Align();
    while (Has(5 * 8)) {
        const std::size_t at = mBit >> 3;
        if (mBytes[at] == 0 && mBytes[at + 1] == 0 && mBytes[at + 2] == 1) {
            mBit = (at + 4) * 8;
            return mBytes[at + 3];
        }
        mBit += 8;
    }
    mBit = mBytes.size() * 8;
    return -1;
}

int MpegBuffer::FindStartCode(int code)
{
    for (;;) {
        const int found = NextStartCode();
        if (found == code || found == -1) {
            return found;
        }
    }
}

bool MpegBuffer::NoStartCode()
{
    // A slice's macroblocks run up to the byte-aligned 00 00 01 of the next start code, or to the zero
    // bytes a stream may put before it (no macroblock holds 24 zero bits); a stream with fewer than 5
    // bytes left ends the slice.
    if (!Has(5 * 8)) {
        return false;
    }
    // Rounds up without moving the cursor: bit 13 gives byte 2. The 40 bits checked above cover up
    // to 7 bits of rounding plus the three bytes tested.
    const std::size_t at = (mBit + 7) >> 3;
    return !(mBytes[at] == 0 && mBytes[at + 1] == 0 && mBytes[at + 2] <= 1);
}

} // namespace render::mpeg
