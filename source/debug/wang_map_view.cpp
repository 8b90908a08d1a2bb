#include "debug/wang_map_view.h"

#include "zoru/igraphics.h"
#include "zoru/iplatform.h"
#include "zoru/itexture.h"

#include <algorithm>

namespace {

constexpr float kWorldPixelsPerMapPixel = 10.0f;

} // namespace

WangMapView::~WangMapView()
{
    Unload();
}

void WangMapView::Unload()
{
    // Through the platform's device, asked only for a texture to release: a view without one may
    // outlive the platform at exit.
    zoru::IPlatform* platform = mTexture ? zoru::IPlatform::Instance() : nullptr;
    zoru::IGraphics* graphics = platform ? platform->GetGraphics() : nullptr;
    if (graphics) {
        graphics->ReleaseTexture(mTexture);
    }
    mTexture = nullptr;
    mTried = false;
}

DebugVec2 WangMapView::MapOrigin(const DebugVec2& camera_corner, const DebugVec2& wang_offset) const
{
    // The map pixel under the camera's corner, which the sprite's pivot puts at the screen's origin.
    const DebugVec2 pivot((wang_offset.x + camera_corner.x + 0.5f) / kWorldPixelsPerMapPixel + 0.5f,
                          (wang_offset.y + camera_corner.y + 0.5f) / kWorldPixelsPerMapPixel + 0.5f);
    return pivot * -mScale;
}

void WangMapView::Draw(zoru::IGraphics* graphics, const DebugVec2& camera_corner,
                       const DebugVec2& wang_offset, float screen_scale, float alpha)
{
    if (!graphics) {
        return;
    }
    if (!mTexture) {
        // One try per showing: a missing image is not asked for every frame.
        if (mTried) {
            return;
        }
        mTried = true;
        mTexture = graphics->LoadTexture(kWangMapImage);
        if (!mTexture) {
            return;
        }
        graphics->SetTextureFilteringMode(mTexture, zoru::TEXTURE_FILTERING_MODE::NEAREST);
        mScale = screen_scale * kWorldPixelsPerMapPixel;
    }
    const DebugVec2 origin = MapOrigin(camera_corner, wang_offset);
    graphics->DrawTexturedRect(mTexture, origin.x, origin.y,
                               static_cast<float>(mTexture->GetWidth()) * mScale,
                               static_cast<float>(mTexture->GetHeight()) * mScale,
                               GraphicsColor(1.0f, 1.0f, 1.0f, std::clamp(alpha, 0.0f, 1.0f)), 0.0f);
}
