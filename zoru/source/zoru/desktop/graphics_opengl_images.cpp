// GraphicsOpenGL: image files (no OpenGL work: loading jobs use these too) and screen captures.

#include "utils/kuvo_assert.h"
#include "zoru/desktop/graphics_opengl.h"
#include "zoru/fileio/file_system.h"
#include "zoru/image_file.h"

#include <cstring>
#include <epoxy/gl.h>
#include <iostream>
#include <utility>

namespace zoru {

// [SECTION] Image files

std::uint8_t* GraphicsOpenGL::ImageLoad(const char* filename, int* out_width, int* out_height,
                                        int* out_channels, int requested_channels)
{
    KUVO_ASSERT(out_width);
    KUVO_ASSERT(out_height);
    KUVO_ASSERT(filename);
    int file_channels = 0;
    std::uint8_t* pixels = DecodeImageFile(*GetImageFileSystem(), filename, out_width, out_height,
                                           &file_channels, requested_channels);
    // On failure out_channels is left unwritten, so callers must test the pointer before using the
    // count.
    if (!pixels) {
        return nullptr;
    }
    // Zero for requested_channels keeps the file's own count: a 3-channel file reports 3 when
    // loaded with 0, and 4 when loaded with 4.
    const int channels = requested_channels != 0 ? requested_channels : file_channels;
    if (!out_channels) {
        return pixels;
    }
    // Callers that ask for the channel count take 4-channel pixels as 32-bit A R G B values.
    if (channels == 4) {
        // Swapping bytes 0 and 2 turns R, G, B, A into B, G, R, A, which a little-endian machine
        // reads as 0xAARRGGBB. Without out_channels the function has already returned the decoded
        // order.
        const std::size_t count = static_cast<std::size_t>(*out_width) * *out_height;
        for (std::size_t i = 0; i < count; ++i) {
            std::swap(pixels[i * 4], pixels[i * 4 + 2]);
        }
    }
    *out_channels = channels;
    return pixels;
}

int GraphicsOpenGL::ImageSave(const char* filename, int width, int height, int channels,
                              const std::uint8_t* pixels, int stride)
{
    // The PNG is built wholly in memory first, so an encoding failure returns 0 before the file is
    // touched.
    const std::vector<std::uint8_t> png = EncodePng(width, height, channels, pixels, stride);
    if (png.empty()) {
        return 0;
    }
    const int written = GetImageFileSystem()->WriteWholeFile(filename, png.data(),
                                                             static_cast<std::uint32_t>(png.size()), 1, 1);
    if (!written) {
        std::cout << "Error ImageSave() - couldn't write to file: " << filename << "\n";
        return 0;
    }
    return 1;
}

// [SECTION] Screen captures

int GraphicsOpenGL::ReadScreenPixels(std::uint8_t* out_pixels, int max_size)
{
    const int pixels_size = static_cast<int>(viewport_height) * static_cast<int>(viewport_width) * 3;
    KUVO_ASSERT(max_size >= pixels_size);
    // A null buffer turns the call into a size query: a 640 by 480 viewport gives 640 * 480 * 3 =
    // 921600 bytes.
    if (!out_pixels) {
        return pixels_size;
    }
    // OpenGL's default alignment of 4 would pad rows: 641 pixels take 1923 bytes but would be
    // written as 1924, shifting later rows and overrunning the size worked out above.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(static_cast<GLint>(viewport_x), static_cast<GLint>(viewport_y),
                 static_cast<GLsizei>(viewport_width), static_cast<GLsizei>(viewport_height), GL_RGB,
                 GL_UNSIGNED_BYTE, out_pixels);
    return pixels_size;
}

bool GraphicsOpenGL::SaveScreenshot(const std::string& filename, int x, int y, int w, int h)
{
    const int vw = static_cast<int>(viewport_width);
    const int vh = static_cast<int>(viewport_height);
    const std::size_t row_bytes = static_cast<std::size_t>(vw) * 3;
    const std::size_t size = row_bytes * vh;
    // The buffer only grows and is kept between captures, so it may be larger than this image; the
    // code below goes by size, not by the vector's length.
    if (capture_buffer.size() < size) {
        capture_buffer.resize(size);
    }
    ReadScreenPixels(capture_buffer.data(), static_cast<int>(size));
    // OpenGL gives rows from the bottom; the file wants the top row first.
    std::vector<std::uint8_t> row(row_bytes);
    // Rows are swapped in pairs from the outside in. With 5 rows, 0 and 4 swap, then 1 and 3, and
    // row 2 stays.
    for (int top = 0, bottom = vh - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = capture_buffer.data() + top * row_bytes;
        std::uint8_t* b = capture_buffer.data() + bottom * row_bytes;
        std::memcpy(row.data(), a, row_bytes);
        std::memcpy(a, b, row_bytes);
        std::memcpy(b, row.data(), row_bytes);
    }

    const std::uint8_t* pixels = capture_buffer.data();
    std::vector<std::uint8_t> crop;
    int out_w = w;
    int out_h = h;
    if (x != 0 || y != 0 || w != vw || h != vh) {
        const GraphicsVec2 internal = GetInternalSize();
        // The rectangle is given in internal units and scaled to viewport pixels: with a viewport
        // 1920 wide and an internal width of 1280, x = 100 becomes 150.
        const int cx = static_cast<int>(viewport_width / internal.x * static_cast<float>(x));
        const int cy = static_cast<int>(viewport_height / internal.y * static_cast<float>(y));
        out_w = static_cast<int>(viewport_width / internal.x * static_cast<float>(w));
        out_h = static_cast<int>(viewport_height / internal.y * static_cast<float>(h));
        const std::size_t out_row = static_cast<std::size_t>(out_w) * 3;
        crop.assign(out_row * out_h, 0);
        for (int r = 0; r < out_h; ++r) {
            // Rows are already flipped, so cy counts from the top. Once a row starts past the
            // captured data the loop ends, and the remaining output rows keep the zeros from
            // assign, which is black.
            const std::size_t start = (static_cast<std::size_t>(cy + r) * vw + cx) * 3;
            if (start >= size) {
                break;
            }
            const std::size_t count = std::min(out_row, size - start);
            std::memcpy(crop.data() + r * out_row, capture_buffer.data() + start, count);
        }
        pixels = crop.data();
    }
    if (ImageSave(filename.c_str(), out_w, out_h, 3, pixels, out_w * 3) == 0) {
        std::cout << "Error SaveScreenshot() - couldn't write to file: " << filename << "\n";
        return false;
    }
    return true;
}

bool GraphicsOpenGL::SaveScreenshot(const std::string& filename)
{
    // Passing the exact viewport size skips the crop and its scaling in the other overload.
    return SaveScreenshot(filename, 0, 0, static_cast<int>(viewport_width),
                          static_cast<int>(viewport_height));
}

} // namespace zoru
