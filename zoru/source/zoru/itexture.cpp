/*
 * Gives the texture base class its asserting defaults for UV and external size operations, and the
 * one full implementation, SwapContents.
 */
#include "zoru/itexture.h"

#include "utils/kuvo_assert.h"

#include <utility>

namespace zoru {

void ITexture::SetUVCoords(float x0, float y0, float x1, float y1)
{
    KUVO_ASSERT(false);
}

void ITexture::GetUVCoords(kuvo::math::CVector2<float>* out_min, kuvo::math::CVector2<float>* out_max)
{
    KUVO_ASSERT(false);
}

void ITexture::SetExternalSize(int w, int h)
{
    KUVO_ASSERT(false);
}

float ITexture::GetExternalScaleX()
{
    KUVO_ASSERT(false);
    return 1.0f;
}

float ITexture::GetExternalScaleY()
{
    KUVO_ASSERT(false);
    return 1.0f;
}

void ITexture::SwapContents(ITexture* other)
{
    // Each field declared in ITexture is swapped, so a new one must be added here; state that a
    // derived class adds is not covered.
    KUVO_ASSERT(other);
    std::swap(width, other->width);
    std::swap(height, other->height);
    std::swap(uv_x0, other->uv_x0);
    std::swap(uv_y0, other->uv_y0);
    std::swap(uv_x1, other->uv_x1);
    std::swap(uv_y1, other->uv_y1);
    std::swap(external_scale_x, other->external_scale_x);
    std::swap(external_scale_y, other->external_scale_y);
    std::swap(real_width, other->real_width);
    std::swap(real_height, other->real_height);
    // Ownership of the kept pixels moves with the pointer; no pixel is copied.
    std::swap(raw_pixel_data, other->raw_pixel_data);
    std::swap(filename, other->filename);
}

} // namespace zoru
