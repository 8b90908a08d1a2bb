/*
 * Maps world points to cells of a buffer stored row by row. The first store creates the buffer,
 * and the first store of a newer frame zeroes it. SetPixel and GetPixel take the same mutex, so a
 * reader never sees a half-finished clear; GetPixel expects layer cells, not world points.
 */
#include "debug/debug_pixel_overlay.h"

#include "zoru/graphics_types.h"
#include "zoru/igraphics.h"

#include <algorithm>

void DebugPixelOverlay::SetPixel(zoru::IGraphics* graphics, const DebugPixelView& view, float x, float y,
                                 int32_t value)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    if (!mMade) {
        mMade = true;
        mWidth = std::max(view.width, 0);
        mHeight = std::max(view.height, 0);
        mBuffer.assign(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight) + 1, 0);
        if (graphics && mWidth > 0 && mHeight > 0) {
            mTexture = graphics->CreateTexture(mWidth, mHeight, zoru::TEXTURE_FORMAT::RGBA);
        }
    }
    if (view.platform_frame > mClearedFrame) {
        mClearedFrame = view.platform_frame;
        std::fill(mBuffer.begin(), mBuffer.end(), 0);
    }
    const float at_x = x - view.x;
    const float at_y = y - view.y;
    // Written as a negated inside test so that NaN, which fails every comparison, is turned away
    // before the casts.
    if (!(at_x >= 0.0f && at_y >= 0.0f && at_x < static_cast<float>(mWidth) &&
          at_y < static_cast<float>(mHeight))) {
        return;
    }
    // Truncation equals rounding down here, as negatives are gone: view.x 100.5 and x 103.0 give
    // column 2.
    const auto column = static_cast<int32_t>(at_x);
    const auto row = static_cast<int32_t>(at_y);
    mBuffer[static_cast<size_t>(row) * static_cast<size_t>(mWidth) + static_cast<size_t>(column)] = value;
}

int32_t DebugPixelOverlay::GetPixel(int32_t column, int32_t row) const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    if (column < 0 || row < 0 || column >= mWidth || row >= mHeight) {
        return 0;
    }
    return mBuffer[static_cast<size_t>(row) * static_cast<size_t>(mWidth) + static_cast<size_t>(column)];
}

DebugPixelOverlay& GetDebugPixelOverlay()
{
    static DebugPixelOverlay overlay;
    return overlay;
}
