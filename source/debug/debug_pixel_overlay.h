#pragma once
// DebugPixelOverlay: a developer's scratch layer of the camera's size, one int per screen cell. Any
// thread may store a value for a world pixel (one lock serialises them); the values start at 0 again
// in every platform frame. The texture of the layer's size is made with the buffer for a later
// drawer; storing never fills or draws it. The texture lives in the graphics device (GPU) and the
// buffer here (CPU).

#include <cstdint>
#include <mutex>
#include <vector>

namespace zoru {
class IGraphics;
class ITexture;
} // namespace zoru

// Where the layer lies: the camera rectangle's corner (world pixels) and its size taken as whole pixels,
// in the platform frame of the call.
struct DebugPixelView
{
    float x = 0.0f;
    float y = 0.0f;
    int32_t width = 0;
    int32_t height = 0;
    int32_t platform_frame = 0;
};

class DebugPixelOverlay
{
public:
    // Stores the value at the world point inside the view; a point outside it is left out. The first call
    // sizes the layer to the view (and makes its texture when a device is given).
    void SetPixel(zoru::IGraphics* graphics, const DebugPixelView& view, float x, float y, int32_t value);
    // The value stored in this frame at the layer's column and row; 0 outside the layer.
    int32_t GetPixel(int32_t column, int32_t row) const;
    zoru::ITexture* GetTexture() const { return mTexture; }

private:
    mutable std::mutex mMutex;
    zoru::ITexture* mTexture = nullptr;
    std::vector<int32_t> mBuffer; // width x height values and one spare
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mClearedFrame = -1;
    bool mMade = false;
};

// The process's one overlay.
DebugPixelOverlay& GetDebugPixelOverlay();
