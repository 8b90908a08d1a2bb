/*
 * Turns encoded picture bytes into pixel buffers or 32-bit cell arrays, and pixels back into PNG.
 * A file is read whole by ReadBytes and handed to DecodeImageBytes, which runs ReadImageHeader
 * before any pixels are decoded and then takes an 8-bit or a 16-bit path. Decoded pixels pass to
 * the caller, while the encoded bytes are freed when the reading function returns. LoadImage and
 * SaveImage go through the graphics device when the platform has one and otherwise do the work
 * here.
 */
#include "zoru/image_file.h"

#include "utils/logger/logger.h"
#include "zoru/fileio/file_system.h"
#include "zoru/igraphics.h"
#include "zoru/iplatform.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

// Read afresh at each header check, so a changed value applies from the next picture on.
int IMAGE_MAX_PIXELS = zoru::kDefaultImageMaxPixels;

namespace zoru {

namespace {

// Owns the encoded bytes of one file for the length of a scope. It is passed by reference, since a
// copy would free the same buffer a second time.
struct FileBytes
{
    char* data = nullptr;
    std::uint32_t length = 0;
    ~FileBytes() { std::free(data); }
};

bool ReadBytes(FileSystem& files, const std::string& filename, FileBytes& bytes)
{
    return files.ReadWholeFile(filename, bytes.data, bytes.length) != 0 && bytes.data != nullptr;
}

// Null here sends LoadImage and SaveImage down their own path without a device.
IGraphics* PlatformGraphics()
{
    IPlatform* platform = IPlatform::Instance();
    return platform ? platform->GetGraphics() : nullptr;
}

// The first chunk of a PNG file whose length runs past the file's end, as an offset; 0 when none does
// (or the bytes are no PNG). The codec grows its buffer to a chunk's stated length before it reads it,
// so that a small file naming a chunk of 2 GB would make it take that much.
std::size_t PngChunkPastTheEnd(const unsigned char* bytes, std::size_t length)
{
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Offset 0 can stand for "none" in the result because the first chunk starts at byte 8, after
    // the signature.
    if (length < 8 || std::memcmp(bytes, kSignature, 8) != 0) {
        return 0;
    }
    // Each chunk: its length (big-endian), its type, its data, its CRC.
    for (std::size_t at = 8; at + 8 <= length;) {
        // The bytes are widened before the shift: a top byte of 0x80 or more shifted by 24 would
        // not fit a 32-bit int.
        const std::size_t data = std::size_t{bytes[at]} << 24 | std::size_t{bytes[at + 1]} << 16 |
                                 std::size_t{bytes[at + 2]} << 8 | bytes[at + 3];
        // Written as a subtraction, which cannot go below zero because the loop condition
        // guarantees at + 8 <= length. The four CRC bytes are not counted, so a file cut off
        // inside its last CRC passes this test.
        if (data > length - at - 8) {
            return at;
        }
        // The walk ends at IEND, so bytes appended after the picture are not taken for chunks.
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0) {
            return 0;
        }
        // Twelve bytes surround the data: 4 of length, 4 of type and 4 of CRC. An IHDR chunk at
        // byte 8 with 13 data bytes puts the next chunk at 8 + 12 + 13 = 33.
        at += 12 + data;
    }
    return 0;
}

struct ImageHeader
{
    int width = 0;
    int height = 0;
    int channels = 0;
};

// The picture's size from its header; false (logged when the header is one the codec knows) when the
// picture is not one to decode: no known header, a chunk past the file's end, no pixels, or more than
// the cap.
bool ReadImageHeader(const void* bytes, std::size_t length, const std::string& filename, ImageHeader& header)
{
    // This has to come first: the codec takes its length as an int, and the casts below and in
    // DecodeImageBytes rely on the value fitting.
    if (length > static_cast<std::size_t>(INT_MAX)) {
        logger_error << "Image " << filename << " - the file is " << length
                     << " bytes, more than the image reader takes; not loaded\n";
        return false;
    }
    if (!stbi_info_from_memory(static_cast<const stbi_uc*>(bytes), static_cast<int>(length), &header.width,
                               &header.height, &header.channels)) {
        return false;
    }
    if (const std::size_t chunk = PngChunkPastTheEnd(static_cast<const unsigned char*>(bytes), length)) {
        logger_error << "Image " << filename << " - the chunk at byte " << chunk << " runs past the file's "
                     << length << " bytes; not loaded\n";
        return false;
    }
    if (header.width <= 0 || header.height <= 0) {
        logger_error << "Image " << filename << " - " << header.width << " x " << header.height
                     << " pixels holds no picture; not loaded\n";
        return false;
    }
    const std::int64_t cap = IMAGE_MAX_PIXELS > 0 ? IMAGE_MAX_PIXELS : kDefaultImageMaxPixels;
    // Multiplied in 64 bits, since 65536 x 65536 is 2^32 and would not fit an int. A picture
    // exactly at the cap is accepted: 8192 x 8192 gives 67108864, equal to the default.
    const std::int64_t pixels = static_cast<std::int64_t>(header.width) * header.height;
    if (pixels <= cap) {
        return true;
    }
    logger_error << "Image " << filename << " - " << header.width << " x " << header.height
                 << " pixels is more than " << cap << " pixels (IMAGE_MAX_PIXELS); not loaded\n";
    return false;
}

// A 16-bit image brought to 8 bits by rounding each sample (v / 257, to the nearest), as the image tools
// do; the decoder's own conversion drops the low byte, one step dark for many samples.
stbi_uc* LoadSixteenBitRounded(const void* bytes, std::size_t length, int* width, int* height, int* channels,
                               int requested_channels)
{
    stbi_us* wide = stbi_load_16_from_memory(static_cast<const stbi_uc*>(bytes), static_cast<int>(length), width,
                                             height, channels, requested_channels);
    if (!wide) {
        return nullptr;
    }
    // The codec reports the file's own channel count even when it converted to another. An RGB
    // file requested with 4 channels sets *channels to 3 while the buffer holds 4 samples per
    // pixel, so the requested count decides unless it is 0.
    const std::size_t count = static_cast<std::size_t>(*width) * static_cast<std::size_t>(*height) *
                              static_cast<std::size_t>(requested_channels != 0 ? requested_channels : *channels);
    // Taken from malloc because callers release the result with std::free. If it fails, the loop
    // is skipped, the wide buffer is still freed and null is returned.
    auto* narrow = static_cast<stbi_uc*>(std::malloc(count));
    for (std::size_t i = 0; narrow && i < count; ++i) {
        // Adding 128, half of 257, rounds to the nearest: 255 gives 383 / 257 = 1, where dropping
        // the low byte would give 0. The top value 65535 gives 65663 / 257 = 255, so the result
        // always fits a byte.
        narrow[i] = static_cast<stbi_uc>((static_cast<unsigned>(wide[i]) + 128u) / 257u);
    }
    stbi_image_free(wide);
    return narrow;
}

} // namespace

bool IsImageWithinSizeCap(const void* bytes, std::size_t length, const std::string& filename)
{
    ImageHeader header;
    return ReadImageHeader(bytes, length, filename, header);
}

bool ReadImageSize(const void* bytes, std::size_t length, const std::string& filename, int* out_width,
                   int* out_height)
{
    ImageHeader header;
    if (!ReadImageHeader(bytes, length, filename, header)) {
        return false;
    }
    *out_width = header.width;
    *out_height = header.height;
    return true;
}

std::uint8_t* DecodeImageBytes(const void* bytes, std::size_t length, const std::string& filename,
                               int* out_width, int* out_height, int* out_channels_in_file,
                               int requested_channels)
{
    ImageHeader header;
    if (!ReadImageHeader(bytes, length, filename, header)) {
        return nullptr;
    }
    int channels = 0;
    // out_width and out_height must not be null: the codec writes them and the comparison below
    // reads them.
    stbi_uc* pixels =
        stbi_is_16_bit_from_memory(static_cast<const stbi_uc*>(bytes), static_cast<int>(length))
            ? LoadSixteenBitRounded(bytes, length, out_width, out_height, &channels, requested_channels)
            : stbi_load_from_memory(static_cast<const stbi_uc*>(bytes), static_cast<int>(length), out_width,
                                    out_height, &channels, requested_channels);
    // The header was read as one format and the pixels as another: the checked size says nothing.
    if (pixels && (*out_width != header.width || *out_height != header.height)) {
        logger_error << "Image " << filename
                     << " - its pixels are not the picture its header names; not loaded\n";
        // The output sizes have already been written by now, so a caller must judge success by the
        // returned pointer alone.
        stbi_image_free(pixels);
        return nullptr;
    }
    // This is the count stored in the file, which may differ from the channels per pixel in the
    // returned buffer.
    if (out_channels_in_file) {
        *out_channels_in_file = channels;
    }
    return pixels;
}

FileSystem* GetImageFileSystem()
{
    IPlatform* platform = IPlatform::Instance();
    if (platform && platform->GetFileSystem()) {
        return platform->GetFileSystem();
    }
    return GetFileSystemSingleton();
}

std::uint8_t* DecodeImageFile(FileSystem& files, const std::string& filename, int* out_width, int* out_height,
                              int* out_channels_in_file, int requested_channels)
{
    // The encoded bytes are freed on return; the decoded pixels are a separate buffer and outlive
    // them.
    FileBytes bytes;
    if (!ReadBytes(files, filename, bytes)) {
        return nullptr;
    }
    return DecodeImageBytes(bytes.data, bytes.length, filename, out_width, out_height, out_channels_in_file,
                            requested_channels);
}

std::uint8_t* DecodeTextureImageFile(FileSystem& files, const std::string& filename, int* out_width,
                                     int* out_height, int* out_channels)
{
    FileBytes bytes;
    if (!ReadBytes(files, filename, bytes)) {
        return nullptr;
    }
    ImageHeader header;
    stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data), static_cast<int>(bytes.length),
                          &header.width, &header.height, &header.channels);
    // The channel count must be known before decoding, because it is the request passed on. A grey
    // file with alpha has 2 channels and so takes 4, which keeps its alpha.
    const int channels = header.channels == 1 ? 1 : 4;
    std::uint8_t* pixels =
        DecodeImageBytes(bytes.data, bytes.length, filename, out_width, out_height, nullptr, channels);
    *out_channels = channels;
    // out_channels is set to 1 or 4 even when the result is null.
    return pixels;
}

std::vector<std::uint8_t> EncodePng(int width, int height, int channels, const std::uint8_t* pixels,
                                    int stride)
{
    std::vector<std::uint8_t> result;
    // The lambda captures nothing so that it converts to the plain function pointer the PNG writer
    // takes; the vector travels through the context pointer instead.
    const auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!pixels || width <= 0 || height <= 0 ||
        !stbi_write_png_to_func(append, &result, width, height, channels, pixels, stride)) {
        // Drops whatever was appended before a failure, so an empty vector reliably means that
        // there is no PNG.
        result.clear();
    }
    return result;
}

bool LoadImage(const std::string& filename, kuvo::CArray2D<std::uint32_t>& image, bool with_alpha)
{
    int width = 0;
    int height = 0;
    std::uint8_t* pixels = nullptr;
    // Both branches ask for 4 channels, and the buffer of either is released with std::free below,
    // so ImageLoad has to return C heap memory too.
    if (IGraphics* graphics = PlatformGraphics()) {
        pixels = graphics->ImageLoad(filename.c_str(), &width, &height, nullptr, 4);
    } else {
        pixels = DecodeImageFile(*GetImageFileSystem(), filename, &width, &height, nullptr, 4);
    }
    if (!pixels) {
        logger_error << "GetTexture - Couldn't load file: " << filename << "\n";
        logger_error << "LoadImage() - Failed to load image: " << filename << "\n";
        return false;
    }
    // Resized only after the load succeeded, which is what leaves the caller's image untouched on
    // failure.
    image.SetSize(width, height);
    std::uint32_t* cells = image.GetData();
    const int count = width * height;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* p = pixels + static_cast<std::size_t>(i) * 4;
        // The bytes 0x11, 0x22, 0x33, 0xFF become 0xFF112233 with alpha and 0x00112233 without.
        const std::uint32_t rgb = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
        cells[i] = with_alpha ? (std::uint32_t{p[3]} << 24) | rgb : rgb;
    }
    std::free(pixels);
    return true;
}

bool SaveImage(const std::string& filename, const kuvo::CArray2D<std::uint32_t>& image, bool with_alpha)
{
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    const int channels = with_alpha ? 4 : 3;
    // Negative sizes are clamped to 0, so they give an empty buffer instead of a huge unsigned
    // count.
    const std::size_t count = static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0);
    std::vector<std::uint8_t> bytes(count * channels);
    const std::uint32_t* cells = image.GetData();
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* p = bytes.data() + i * channels;
        // The reverse of LoadImage's packing: 0xFF112233 gives 0x11, 0x22, 0x33 and, with alpha,
        // 0xFF. The casts keep just the low byte of each shifted value.
        p[0] = static_cast<std::uint8_t>(cells[i] >> 16);
        p[1] = static_cast<std::uint8_t>(cells[i] >> 8);
        p[2] = static_cast<std::uint8_t>(cells[i]);
        if (with_alpha) {
            p[3] = static_cast<std::uint8_t>(cells[i] >> 24);
        }
    }
    if (IGraphics* graphics = PlatformGraphics()) {
        return graphics->ImageSave(filename.c_str(), width, height, channels, bytes.data(),
                                   width * channels) != 0;
    }
    return stbi_write_png(filename.c_str(), width, height, channels, bytes.data(), width * channels) != 0;
}

} // namespace zoru
