#pragma once
// zoru::ITexture and zoru::ITexture3d: the pictures the graphics device draws with. The device creates
// them (IGraphics::CreateTexture, LoadTexture, CloneTexture, LoadTexture3d) and the caller owns the
// object: it releases the OpenGL texture with IGraphics::DestroyTexture (GPU), the kept pixels with
// DeleteRawPixelData (CPU), then deletes the object. IGraphics::ReleaseTexture does all three.

#include "utils/math/vector2.h"

#include <cstdint>
#include <string>

namespace zoru {

class ITexture
{
public:
    ITexture() = default;
    ITexture(const ITexture&) = delete;
    ITexture& operator=(const ITexture&) = delete;
    // Releases the file name only; kept pixels go with DeleteRawPixelData.
    virtual ~ITexture() = default;

    // The external size: data size divided by the external scale, truncated.
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    // The size of the picture's pixel data.
    virtual int GetDataWidth() = 0;
    virtual int GetDataHeight() = 0;

    // A rectangle in 0..1 of the picture; stored in 0..1 of the uploaded (possibly padded) data.
    virtual void SetUVCoords(float x0, float y0, float x1, float y1);
    virtual void GetUVCoords(kuvo::math::CVector2<float>* out_min, kuvo::math::CVector2<float>* out_max);
    // The size callers measure texture coordinates in; the scale is data size / external size.
    virtual void SetExternalSize(int w, int h);
    virtual float GetExternalScaleX();
    virtual float GetExternalScaleY();

    // Empty unless the texture was loaded from a file.
    virtual std::string GetFilename() = 0;
    // The kept pixel buffer (CPU, C heap) or null; rows from the top, no padding between rows.
    virtual std::uint8_t* GetRawPixelData() = 0;
    virtual void DeleteRawPixelData() = 0;
    // Exchanges everything the two objects hold (picture, sizes, UVs, pixels, file name) while both keep
    // their addresses; the texture cache moves a reloaded picture into the object sprites point to.
    virtual void SwapContents(ITexture* other);
    // The filtering mode the texture was last given (1 linear, 2 nearest); 0 when none is known.
    virtual int GetFilteringMode() { return 0; }

    int width = 0;
    int height = 0;
    float uv_x0 = 0.0f;
    float uv_y0 = 0.0f;
    float uv_x1 = 0.0f;
    float uv_y1 = 0.0f;
    float external_scale_x = 1.0f;
    float external_scale_y = 1.0f;
    int real_width = 0;
    int real_height = 0;
    std::uint8_t* raw_pixel_data = nullptr;
    std::string filename;
};

// A cube of texels made from a square picture whose width is a cube number (512 x 512 -> 64^3).
class ITexture3d
{
public:
    virtual ~ITexture3d() = default;
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    virtual int GetDepth() = 0;
    virtual std::string GetFilename() = 0;
};

} // namespace zoru
