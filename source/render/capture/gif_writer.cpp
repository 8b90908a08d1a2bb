/*
 * Writes an animated GIF piece by piece through the stream in GifWriterState, which also carries
 * the palette, the table size and a lasting failure flag between calls. GifBegin writes a header
 * that promises a global colour table, but the table itself is written by the first GifWriteFrame,
 * so that call has to come before any other frame. Each frame is mapped to a palette, LZW coded
 * and appended at once. Write errors do not stop the sequence; GifEnd reports them.
 */
#include "render/capture/gif_writer.h"

#include "zoru/fileio/file_system.h"
#include "zoru/iplatform.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace render {

namespace {

// The looping extension holds the count in 16 bits; a larger one loops as often as it can say.
constexpr int kGifMaxRepeat = 65535;
// A GIF holds its sides and its frames' delays in 16 bits.
constexpr int kGifMaxSide = 65535;

void PutGifBytes(GifWriterState& state, const void* bytes, std::size_t count)
{
    // A closed stream makes each write a no-op, which lets the callers write without checking
    // every step.
    if (!state.stream.IsOpen() || count == 0) {
        return;
    }
    if (state.stream.Write(bytes, static_cast<std::uint32_t>(count)) != 1) {
        // The flag is only ever set here, so one failed write still makes GifEnd return false
        // after later writes succeed.
        state.write_failed = true;
    }
}

void PutGifByte(GifWriterState& state, int byte)
{
    const std::uint8_t value = static_cast<std::uint8_t>(byte);
    PutGifBytes(state, &value, 1);
}

void PutGifWord(GifWriterState& state, int word)
{
    // GIF words go low byte first: a width of 640 (0x0280) is written as 0x80, 0x02.
    PutGifByte(state, word & 0xFF);
    PutGifByte(state, (word >> 8) & 0xFF);
}

void PutGifTable(GifWriterState& state, const std::uint8_t* palette)
{
    const int entries = 1 << (state.table_size_code + 1);
    // The format needs a power of two of entries, so the rest is filled with black. With 255
    // colours the table has 256 entries, the last one padding.
    std::vector<std::uint8_t> table(static_cast<std::size_t>(entries) * 3, 0);
    const std::size_t used = static_cast<std::size_t>(std::clamp(state.colour_count, 0, entries)) * 3;
    std::memcpy(table.data(), palette, std::min(used, table.size()));
    PutGifBytes(state, table.data(), table.size());
}

int GifTableSizeCode(int colour_count)
{
    // For 2 colours the code is 1 and the table has 4 entries; for 255 it is 7 and the table has
    // 256. The code must fit in three bits of the flag bytes, which is why GifBegin stops at 255
    // colours: 256 would give 8.
    int code = 0;
    while ((2 << code) <= colour_count) {
        code += 1;
    }
    return code;
}

void PutGifFrame(GifWriterState& state, const std::uint8_t* pixels, int delay, const std::uint8_t* palette,
                 bool local_table)
{
    // The length is passed explicitly because the block ends in a zero byte, which a string length
    // would miss.
    PutGifBytes(state, "\x21\xF9\x04\x00", 4);
    PutGifWord(state, std::clamp(delay, 0, kGifMaxSide));
    PutGifByte(state, 0);
    PutGifByte(state, 0);
    PutGifByte(state, 0x2C);
    PutGifWord(state, 0);
    PutGifWord(state, 0);
    PutGifWord(state, state.width);
    PutGifWord(state, state.height);
    // With the top bit clear a decoder uses the global table, so the palette passed in must then
    // be the one written there.
    PutGifByte(state, local_table ? 0x80 | state.table_size_code : 0);
    if (local_table) {
        PutGifTable(state, palette);
    }
    const std::vector<std::uint8_t> indices =
        GifMapPixels(pixels, state.width, state.height, palette, state.colour_count);
    const std::vector<std::uint8_t> data = GifLzwEncode(indices.data(), static_cast<int>(indices.size()));
    // The minimum code size has to agree with GifLzwEncode, which codes at 8 whatever the size of
    // the palette.
    PutGifByte(state, 8);
    PutGifBytes(state, data.data(), data.size());
    PutGifByte(state, 0);
}

} // namespace

bool GifBegin(GifWriterState& state, const std::string& path, int width, int height, int repeat,
              int colour_count)
{
    state = GifWriterState{};
    // This has to come before the sides are narrowed to 16 bits, where a larger value would wrap.
    if (width > kGifMaxSide || height > kGifMaxSide) {
        std::printf("Error: Could not WriteGif to %s: %d x %d is more than a GIF holds (%d each way)\n",
                    path.c_str(), width, height, kGifMaxSide);
        return false;
    }
    state.width = static_cast<std::uint16_t>(std::max(width, 0));
    state.height = static_cast<std::uint16_t>(std::max(height, 0));
    state.repeat = std::min(repeat, kGifMaxRepeat);
    state.colour_count = std::clamp(colour_count, 2, 255);
    state.table_size_code = GifTableSizeCode(state.colour_count);
    zoru::FileSystem* files = zoru::IPlatform::Instance()->GetFileSystem();
    // A zero or negative side leaves the stream closed and ends in the failure message below,
    // without creating a file.
    if (files && width > 0 && height > 0) {
        state.stream =
            files->Write(path, zoru::write_flags::WRITE | zoru::write_flags::RAW, zoru::LOCATION_WORKING_DIR);
    }
    if (!state.stream.IsOpen()) {
        std::printf("Error: Could not WriteGif to %s\n", path.c_str());
        return false;
    }
    PutGifBytes(state, "GIF89a", 6);
    PutGifWord(state, state.width);
    PutGifWord(state, state.height);
    PutGifByte(state, 0xF0 | state.table_size_code);
    PutGifByte(state, 0);
    PutGifByte(state, 0);
    return true;
}

void GifWriteFrame(GifWriterState& state, const std::uint8_t* pixels, int delay, bool own_table)
{
    if (!state.stream.IsOpen()) {
        return;
    }
    const int byte_count = state.width * state.height * 4;
    const bool first = state.frame_count == 0;
    if (first) {
        GifQuantize(pixels, byte_count, 1, state.palette, state.colour_count);
        // The global table has to follow the logical screen directly, ahead of any extension
        // block.
        PutGifTable(state, state.palette);
        if (state.repeat >= 0) {
            PutGifBytes(state, "\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
            PutGifWord(state, state.repeat);
            PutGifByte(state, 0);
        }
        PutGifFrame(state, pixels, delay, state.palette, false);
    } else if (own_table) {
        // The frame's own palette stays local, so state.palette keeps matching the global table
        // for later frames that carry no table.
        std::uint8_t local[768] = {};
        GifQuantize(pixels, byte_count, 1, local, state.colour_count);
        PutGifFrame(state, pixels, delay, local, true);
    } else {
        PutGifFrame(state, pixels, delay, state.palette, false);
    }
    state.frame_count += 1;
}

void GifWriteFrameWithPalette(GifWriterState& state, const std::uint8_t* pixels, int delay, bool own_table,
                              bool write_table)
{
    if (!state.stream.IsOpen()) {
        return;
    }
    // frame_count stays untouched, so this call never stands in for the first GifWriteFrame.
    PutGifFrame(state, pixels, delay, state.palette, own_table && write_table);
}

bool GifEnd(GifWriterState& state)
{
    if (!state.stream.IsOpen()) {
        return false;
    }
    PutGifByte(state, 0x3B);
    // The close runs even after a failed write, and its own result counts towards success.
    const bool closed = state.stream.Close();
    return closed && !state.write_failed;
}

} // namespace render
