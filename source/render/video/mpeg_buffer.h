#pragma once
// MpegBuffer: the MPEG-1 decoder's bit reader, most significant bit first, over bytes held in memory.
// A buffer is file-backed (a window of 128 KiB that its load refills from the file, so that a movie is
// never held whole), fixed (a whole stream) or appendable (an elementary stream that the demultiplexer
// fills packet by packet through the load callback when a reader wants more bits than it holds).
// Reads past the end give 0 and never touch memory outside the bytes held. Single-threaded.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

namespace render::mpeg {

class MpegBuffer
{
public:
    MpegBuffer() = default;
    // A fixed buffer over a copy of the bytes; never refilled.
    MpegBuffer(const std::uint8_t* bytes, std::size_t length);
    // A file-backed buffer reading the open file from where it stands; closes it at the end when asked.
    MpegBuffer(std::FILE* file, bool close_when_done);
    MpegBuffer(const MpegBuffer&) = delete;
    MpegBuffer& operator=(const MpegBuffer&) = delete;
    ~MpegBuffer();

    // Called once by Has when the bits asked for are not there (appendable buffers only).
    void SetLoadCallback(std::function<void(MpegBuffer&)> load) { mLoad = std::move(load); }
    // Appends to an appendable buffer (compacting the bytes already read); refused for a fixed one.
    bool Append(const std::uint8_t* bytes, std::size_t length);
    void Rewind();

    bool Has(std::size_t bits);
    std::uint32_t Read(int bits);
    // The next bits without moving the cursor (0 when they are not there).
    std::uint32_t Peek(int bits);
    void Skip(std::size_t bits);
    void Align() { mBit = (mBit + 7) & ~std::size_t{7}; }
    // Aligns, then skips bytes equal to `value`; how many.
    int SkipBytes(std::uint8_t value);
    // The next start code's last byte with the cursor after it, or -1 at the end of the data.
    int NextStartCode();
    int FindStartCode(int code);
    // True unless the next byte-aligned bytes are 00 00 01, or 00 00 00 as zero bytes stand before a
    // start code (ends a slice); false with fewer than 5 bytes left.
    bool NoStartCode();
    // Bits still unread.
    std::size_t Available() const { return mBytes.size() * 8 - mBit; }
    // Whether 57 bits or more can be had at once from the bytes held (no load): then PeekWord holds
    // them in its top bits and Consume moves past bits already looked at.
    bool HoldsWord() const { return (mBit >> 3) + 8 <= mBytes.size(); }
    std::uint64_t PeekWord() const;
    void Consume(int bits) { mBit += static_cast<std::size_t>(bits); }
    std::size_t Capacity() const { return mBytes.capacity(); }
    // The byte offset of the cursor (aligned).
    std::size_t BytePosition() const { return mBit >> 3; }
    const std::uint8_t* Data() const { return mBytes.data(); }
    std::size_t Size() const { return mBytes.size(); }
    bool IsFixed() const { return mMode == Mode::kFixed; }

private:
    enum class Mode { kFile, kFixed, kAppendable };

    void DiscardReadBytes();
    // The file-backed buffer's load: the bytes read make room for as many of the file's as fit.
    void LoadFromFile();

    std::vector<std::uint8_t> mBytes;
    std::size_t mBit = 0;
    Mode mMode = Mode::kAppendable;
    std::FILE* mFile = nullptr;
    bool mCloseFile = false;
    std::function<void(MpegBuffer&)> mLoad;
};

} // namespace render::mpeg
