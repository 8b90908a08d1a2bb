#pragma once
// The OpenGL texture objects and the pixel helpers the device's texture operations use.

#include "zoru/graphics_types.h"
#include "zoru/itexture.h"

#include <cstdint>

namespace zoru {

class GraphicsOpenGL;

class TextureOpenGL : public ITexture
{
public:
    TextureOpenGL() = default;
    // A texture still waiting for its deferred upload leaves the device's pending list.
    ~TextureOpenGL() override;

    int GetWidth() override;
    int GetHeight() override;
    int GetDataWidth() override { return width; }
    int GetDataHeight() override { return height; }
    void SetUVCoords(float x0, float y0, float x1, float y1) override;
    void GetUVCoords(kuvo::math::CVector2<float>* out_min, kuvo::math::CVector2<float>* out_max) override;
    void SetExternalSize(int w, int h) override;
    float GetExternalScaleX() override { return external_scale_x; }
    float GetExternalScaleY() override { return external_scale_y; }
    std::string GetFilename() override { return filename; }
    std::uint8_t* GetRawPixelData() override { return raw_pixel_data; }
    // Frees the kept pixels (C heap).
    void DeleteRawPixelData() override;
    void SwapContents(ITexture* other) override;
    int GetFilteringMode() override
    {
        return filtering_mode == 1 || filtering_mode == 2 ? filtering_mode : 0;
    }

    int filtering_mode = 0;
    int wrapping_mode = 0x812F; // GL_CLAMP_TO_EDGE
    TEXTURE_FORMAT format = TEXTURE_FORMAT::RGBA;
    unsigned int gl_texture = 0;
    bool store_raw_pixel_data = false;
    // The device whose pending list holds this texture, while it waits for its upload.
    GraphicsOpenGL* pending_in = nullptr;
};

class Texture3dOpenGL : public ITexture3d
{
public:
    int GetWidth() override { return width; }
    int GetHeight() override { return height; }
    int GetDepth() override { return depth; }
    std::string GetFilename() override { return filename; }

    unsigned int gl_texture = 0;
    int width = 0;
    int height = 0;
    int depth = 0;
    std::string filename;
};

// The smallest power of two >= n (n for a power of two, 0 for 0).
std::uint32_t NextPowerOfTwo(std::uint32_t n);
// A new buffer (C heap) of new_width x new_height pixels: the source in the top-left corner, zeros elsewhere.
std::uint8_t* PadToPowerOfTwo(const std::uint8_t* pixels, int width, int height, int new_width,
                              int new_height, int bytes_per_pixel);
// Gives every fully transparent pixel the mean colour of its non-transparent 3 x 3 neighbours, so that
// filtering does not bleed dark fringes; alpha stays 0. Pictures narrower or lower than 2 are left alone.
void FixAlphaChannel(std::uint8_t* pixels, int width, int height, int bytes_per_pixel);
int BytesPerPixel(TEXTURE_FORMAT format);
unsigned int ToGLFormat(TEXTURE_FORMAT format);
int ToGLFilter(TEXTURE_FILTERING_MODE mode);

} // namespace zoru
