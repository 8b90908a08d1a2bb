/*
 * Keeps the size, UV and pending-upload bookkeeping of OpenGL textures and prepares pixel buffers
 * on the CPU; it makes no OpenGL calls itself. Three sizes meet here: the data size, the real size
 * that stored UVs are measured against, and the external size reported to callers through a scale.
 * A texture waiting for its upload is also listed by its device, so destroying or swapping one has
 * to update that list.
 */
#include "zoru/desktop/texture_opengl.h"

#include "utils/kuvo_assert.h"
#include "zoru/desktop/graphics_opengl.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <epoxy/gl.h>
#include <utility>

namespace zoru {

// [SECTION] TextureOpenGL

TextureOpenGL::~TextureOpenGL()
{
    // The list refers to this object itself; left there, the deferred upload would reach a
    // destroyed texture.
    if (pending_in) {
        pending_in->ForgetPendingTexture(this);
    }
}

// Undoes external_scale_x: data 128 wide with a scale of 2 reports 64. The cast drops any
// fraction.
int TextureOpenGL::GetWidth()
{
    return static_cast<int>(static_cast<float>(width) / external_scale_x);
}

int TextureOpenGL::GetHeight()
{
    return static_cast<int>(static_cast<float>(height) / external_scale_y);
}

// Takes shares of the data size and stores shares of the real size. With width 100 and real_width
// 128, x1 = 1 becomes 100 / 128 = 0.78125, so sampling ends at the picture's edge.
void TextureOpenGL::SetUVCoords(float x0, float y0, float x1, float y1)
{
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float rw = static_cast<float>(real_width);
    const float rh = static_cast<float>(real_height);
    uv_x0 = x0 * w / rw;
    uv_y0 = y0 * h / rh;
    uv_x1 = x1 * w / rw;
    uv_y1 = y1 * h / rh;
}

void TextureOpenGL::GetUVCoords(kuvo::math::CVector2<float>* out_min, kuvo::math::CVector2<float>* out_max)
{
    *out_min = kuvo::math::CVector2<float>(uv_x0, uv_y0);
    *out_max = kuvo::math::CVector2<float>(uv_x1, uv_y1);
}

// Keeps a ratio, not the size itself, so a later change of width or height also changes what
// GetWidth and GetHeight report. Neither w nor h may be 0.
void TextureOpenGL::SetExternalSize(int w, int h)
{
    external_scale_x = static_cast<float>(width) / static_cast<float>(w);
    external_scale_y = static_cast<float>(height) / static_cast<float>(h);
}

void TextureOpenGL::DeleteRawPixelData()
{
    std::free(raw_pixel_data);
    // A repeated call then frees null, which does nothing.
    raw_pixel_data = nullptr;
}

void TextureOpenGL::SwapContents(ITexture* iother)
{
    auto* other = dynamic_cast<TextureOpenGL*>(iother);
    KUVO_ASSERT(other);
    ITexture::SwapContents(other);
    std::swap(filtering_mode, other->filtering_mode);
    std::swap(wrapping_mode, other->wrapping_mode);
    std::swap(format, other->format);
    std::swap(gl_texture, other->gl_texture);
    std::swap(store_raw_pixel_data, other->store_raw_pixel_data);
    std::swap(pending_in, other->pending_in);
    // The pending list names objects, so it must follow the contents it will upload.
    if (pending_in) {
        pending_in->SwapPendingTextures(this, other);
    } else if (other->pending_in) {
        other->pending_in->SwapPendingTextures(this, other);
    }
}

// [SECTION] Pixel helpers

std::uint32_t NextPowerOfTwo(std::uint32_t n)
{
    // Subtracting 1 first keeps a power of two unchanged. The shifts copy the top bit into all
    // lower ones: 100 gives 99 (0x63), filled to 0x7F, plus 1 is 128. Above 2^31 the sum wraps to
    // 0.
    std::uint32_t v = n - 1;
    v |= v >> 16;
    v |= v >> 8;
    v |= v >> 4;
    v |= v >> 2;
    v |= v >> 1;
    return v + 1;
}

// The new size must be at least the old one in both directions, or the copies overrun the buffer.
// Null when the allocation fails; otherwise the caller owns the result and releases it with free.
std::uint8_t* PadToPowerOfTwo(const std::uint8_t* pixels, int width, int height, int new_width,
                              int new_height, int bytes_per_pixel)
{
    const std::size_t row_bytes = static_cast<std::size_t>(new_width) * bytes_per_pixel;
    auto* result = static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(new_height), row_bytes));
    if (!result) {
        return nullptr;
    }
    const std::size_t source_row = static_cast<std::size_t>(width) * bytes_per_pixel;
    // Rows go one by one because their lengths differ: 3 RGBA pixels padded to 4 copy 12 bytes
    // into each 16-byte row.
    for (int y = 0; y < height; ++y) {
        std::memcpy(result + y * row_bytes, pixels + y * source_row, source_row);
    }
    return result;
}

// Reads a fourth byte per pixel as alpha, so the pixels must be RGBA.
void FixAlphaChannel(std::uint8_t* pixels, int width, int height, int bytes_per_pixel)
{
    if (width < 2 || height < 2) {
        return;
    }
    const auto at = [&](int row, int column) {
        return pixels + (static_cast<std::size_t>(row) * width + column) * bytes_per_pixel;
    };
    for (int i = 0; i < height; ++i) {
        for (int j = 0; j < width; ++j) {
            std::uint8_t* pixel = at(i, j);
            if (pixel[3] != 0) {
                continue;
            }
            int r = 0;
            int g = 0;
            int b = 0;
            int count = 0;
            for (int row = std::max(i - 1, 0); row <= std::min(i + 1, height - 1); ++row) {
                for (int column = std::max(j - 1, 0); column <= std::min(j + 1, width - 1); ++column) {
                    const std::uint8_t* near = at(row, column);
                    // Alpha is never written, so pixels already filled in are still skipped here
                    // and colours do not spread beyond one pixel, even though the work is done in
                    // place.
                    if (near[3] == 0) {
                        continue;
                    }
                    r += near[0];
                    g += near[1];
                    b += near[2];
                    ++count;
                }
            }
            if (count > 0) {
                pixel[0] = static_cast<std::uint8_t>(r / count);
                pixel[1] = static_cast<std::uint8_t>(g / count);
                pixel[2] = static_cast<std::uint8_t>(b / count);
            }
        }
    }
}

int BytesPerPixel(TEXTURE_FORMAT format)
{
    switch (format) {
    case TEXTURE_FORMAT::RGBA:
        return 4;
    case TEXTURE_FORMAT::LUMINANCE:
        return 1;
    }
    KUVO_ASSERT(false && "Invalid enum value");
    return 4;
}

unsigned int ToGLFormat(TEXTURE_FORMAT format)
{
    switch (format) {
    case TEXTURE_FORMAT::RGBA:
        return GL_RGBA;
    case TEXTURE_FORMAT::LUMINANCE:
        return GL_LUMINANCE;
    }
    KUVO_ASSERT(false && "Invalid enum value");
    return GL_RGBA;
}

int ToGLFilter(TEXTURE_FILTERING_MODE mode)
{
    return mode == TEXTURE_FILTERING_MODE::LINEAR ? GL_LINEAR : GL_NEAREST;
}

} // namespace zoru
