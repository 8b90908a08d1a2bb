#pragma once
// A streaming writer of animated GIF89a files: GifBegin opens the file and writes the header and the
// logical screen, GifWriteFrame (or GifWriteFrameWithPalette) appends one frame from 4-byte pixels (R, G,
// B, ignored; rows top first, no padding), GifEnd writes the trailer and closes the file. Each frame's
// colour table comes from a self-organising colour quantiser; pixels are mapped to it with
// Floyd-Steinberg error diffusion; the image data is LZW coded with the clear-and-restart rule at code
// 4096.
//
// The writer never holds more than one frame. A file that cannot be opened leaves the stream closed
// and every later operation a no-op; GifEnd then reports failure. Not thread-safe.

#include "zoru/fileio/file_stream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace render {

struct GifWriterState
{
    zoru::WriteStream stream;
    std::uint8_t palette[768] = {};
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    // Loop count of the looping extension (0 loops forever, at most 65535); negative: no looping extension.
    std::int32_t repeat = -1;
    // Palette entries the quantiser builds, in [2, 255].
    int colour_count = 0;
    // floor(log2(colour_count)); the tables written hold 2^(code + 1) entries.
    int table_size_code = 0;
    int frame_count = 0;
    // A write failed after the file was opened.
    bool write_failed = false;
};

// Opens the file through the file system (roots resolved, folders made); false, with the message
// "Error: Could not WriteGif to <path>" on standard output, when it cannot be opened or a side is more
// than a GIF holds (65535).
bool GifBegin(GifWriterState& state, const std::string& path, int width, int height, int repeat,
              int colour_count);
// delay in hundredths of a second, held within what a GIF holds (0 to 65535). The first frame's table is the
// global one; later frames carry a table of their own when own_table is set, else they are mapped to the
// palette held.
void GifWriteFrame(GifWriterState& state, const std::uint8_t* pixels, int delay, bool own_table);
// One more frame mapped to the palette held, for frames that share a fixed palette: nothing is quantised,
// no global table or looping extension is written and the frame is not counted. The held palette goes in
// as the frame's local table only when both own_table and write_table are set.
void GifWriteFrameWithPalette(GifWriterState& state, const std::uint8_t* pixels, int delay, bool own_table,
                              bool write_table);
// Writes the trailer and closes; true only when the whole file was written.
bool GifEnd(GifWriterState& state);

// [SECTION] The steps, for tests and benchmarks
// Builds colour_count palette entries (R, G, B) from byte_count bytes of 4-byte pixels.
void GifQuantize(const std::uint8_t* pixels, int byte_count, int sample_factor, std::uint8_t* palette_out,
                 int colour_count);
// Palette indices of the pixels with error diffusion (the pixels are not changed).
std::vector<std::uint8_t> GifMapPixels(const std::uint8_t* pixels, int width, int height,
                                       const std::uint8_t* palette, int colour_count);
// The LZW image data of the indices at minimum code size 8: sub-blocks of at most 255 bytes, each
// after its length, without the code-size byte and the terminator.
std::vector<std::uint8_t> GifLzwEncode(const std::uint8_t* indices, int count);

} // namespace render
